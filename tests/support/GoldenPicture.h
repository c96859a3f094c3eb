// Small golden pictures stored as text under tests/data: a region of the
// screen, one hex digit (the palette index) per pixel, one line per row, so a
// changed pixel shows up in a plain diff. The first line names the region:
// "region X Y WIDTH HEIGHT".
//
// Whole screens are kept as PNG files instead (GoldenScreen.h).
//
// Run the tests with SLOPEWRIGHT_REGENERATE_GOLDENS=1 to rewrite the files,
// text and PNG, from what is drawn now; look at the rewritten file before
// committing it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "screen/Framebuffer.h"

namespace slopewright::testing {

struct Region {
  int x;
  int y;
  int width;
  int height;
};

inline std::string PictureText(const Framebuffer& picture, Region region) {
  std::ostringstream out;
  out << "region " << region.x << ' ' << region.y << ' ' << region.width << ' ' << region.height << '\n';
  for (int y = region.y; y < region.y + region.height; ++y) {
    for (int x = region.x; x < region.x + region.width; ++x) out << "0123456789ABCDEF"[picture.At(x, y) & 0x0F];
    out << '\n';
  }
  return out.str();
}

// Whether this run rewrites the goldens instead of comparing with them.
inline bool RegeneratingGoldens() {
  const char* regenerate = std::getenv("SLOPEWRIGHT_REGENERATE_GOLDENS");
  return regenerate != nullptr && std::string(regenerate) == "1";
}

// Compares the region with tests/data/<name>.txt (or rewrites the file).
inline void ExpectMatchesGolden(const Framebuffer& picture, Region region, const std::string& name) {
  const std::string path = std::string(SLOPEWRIGHT_TEST_DATA_DIR) + "/" + name + ".txt";
  const std::string actual = PictureText(picture, region);
  if (RegeneratingGoldens()) {
    std::ofstream(path, std::ios::binary) << actual;
    GTEST_SKIP() << "rewrote " << path;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no golden " << path << " (run with SLOPEWRIGHT_REGENERATE_GOLDENS=1 to write it)";
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "picture differs from " << path;
}

}  // namespace slopewright::testing
