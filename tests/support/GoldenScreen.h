// Golden pictures of whole screens, kept as PNG files under tests/data (a
// screen as hex text is 300 KB, as a PNG a kilobyte or two). The file is
// read back by the PNG library and each colour turned back into its palette
// index, so the comparison is pixel by pixel whatever wrote the file. A
// picture that differs fails with how many pixels differ, the first of them
// and the rectangle round them, and is written as <name>.actual.png in the
// test's working folder (build/tests under CTest) to be looked at.
//
// With SLOPEWRIGHT_REGENERATE_GOLDENS=1 the file is rewritten from what is
// drawn now (see GoldenPicture.h); look at the new picture before
// committing it.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "files/PngImage.h"
#include "screen/Framebuffer.h"
#include "screen/Palette.h"
#include "support/GoldenPicture.h"

namespace slopewright::testing {

// The palette indices of a 640 x 480 PNG file, row after row, or a reason
// it has none.
struct ScreenFile {
  std::vector<std::uint8_t> indices;
  std::string problem;
};

inline ScreenFile ReadScreenFile(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {{}, image.message};
  if (image.width != Framebuffer::kWidth || image.height != Framebuffer::kHeight) {
    png_image_free(&image);
    return {{}, "it is " + std::to_string(image.width) + " x " + std::to_string(image.height) + ", not 640 x 480"};
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {{}, image.message};
  ScreenFile screen;
  screen.indices.reserve(rgb.size() / 3);
  for (std::size_t at = 0; at < rgb.size(); at += 3) {
    const std::uint32_t colour = (std::uint32_t{rgb[at]} << 16) | (std::uint32_t{rgb[at + 1]} << 8) | rgb[at + 2];
    const auto index = std::find(kPalette.begin(), kPalette.end(), colour);
    if (index == kPalette.end()) {
      const std::size_t pixel = at / 3;
      return {{},
              "pixel " + std::to_string(pixel % Framebuffer::kWidth) + "," +
                  std::to_string(pixel / Framebuffer::kWidth) + " is not a palette colour"};
    }
    screen.indices.push_back(static_cast<std::uint8_t>(index - kPalette.begin()));
  }
  return screen;
}

inline void WritePicturePng(const Framebuffer& picture, const std::string& path) {
  const std::vector<std::uint8_t> png = EncodePng(picture);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// Compares the whole picture with tests/data/<name>.png (or rewrites the file).
inline void ExpectScreenMatchesGolden(const Framebuffer& picture, const std::string& name) {
  const std::string path = std::string(SLOPEWRIGHT_TEST_DATA_DIR) + "/" + name + ".png";
  if (RegeneratingGoldens()) {
    WritePicturePng(picture, path);
    GTEST_SKIP() << "rewrote " << path;
  }
  const ScreenFile golden = ReadScreenFile(path);
  ASSERT_TRUE(golden.problem.empty()) << "cannot read the golden " << path << ": " << golden.problem
                                      << " (run with SLOPEWRIGHT_REGENERATE_GOLDENS=1 to write it)";
  int differing = 0;
  int first_x = 0, first_y = 0, left = Framebuffer::kWidth, top = Framebuffer::kHeight, right = -1, bottom = -1;
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x) {
      const std::uint8_t expected = golden.indices[static_cast<std::size_t>(y * Framebuffer::kWidth + x)];
      if (picture.At(x, y) == expected) continue;
      if (differing++ == 0) {
        first_x = x;
        first_y = y;
      }
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (differing == 0) return;
  const std::string actual = name + ".actual.png";
  WritePicturePng(picture, actual);
  const std::size_t first = static_cast<std::size_t>(first_y * Framebuffer::kWidth + first_x);
  ADD_FAILURE() << differing << " pixels differ from " << path << ", the first at " << first_x << "," << first_y << " ("
                << int{picture.At(first_x, first_y)} << " where the golden has " << int{golden.indices[first]}
                << "), all within " << left << "," << top << " to " << right << "," << bottom
                << " inclusive; the picture is in " << actual;
}

}  // namespace slopewright::testing
