// The words in a band: wrapped at spaces, cut with "..." where the band
// ends, in the console's glyphs enlarged, and nothing drawn outside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/window/layout/BandText.h"
#include "screen/BitmapGlyphs.h"

namespace slopewright {
namespace {

// Each expected line is its text and its distance from the band's top. A line is 16 high and a new
// part adds a quarter, 4, so "b" after "a" starts at 16 + 4 = 20. With height 40, a third line at
// 32 would end at 48, so the second one is cut to "(2 keys...".
TEST(BandText, PartsWrapAtSpacesAndStopAtTheBandsFoot) {
  struct Case {
    const char* corner;
    std::vector<std::string> parts;
    int columns;
    // In unenlarged glyph rows: 16 holds one line, 15 none.
    int height;
    std::vector<BandLine> lines;
  };
  // clang-format off
  const Case cases[] = {
      {"one line", {"press a key"}, 19, 100, {{"press a key", 0}}},
      {"wraps at spaces", {"the first X coordinate, '1,5', is not a number"}, 19, 100,
       {{"the first X", 0}, {"coordinate, '1,5',", 16}, {"is not a number", 32}}},
      {"a part starts a line, a quarter line down", {"a", "b"}, 19, 100, {{"a", 0}, {"b", 20}}},
      {"a long word is cut across lines", {"/home/someone/Pictures"}, 10, 100,
       {{"/home/some", 0}, {"one/Pictur", 16}, {"es", 32}}},
      {"what does not fit is cut with ...", {"press a key (2 keys left)", "quits"}, 12, 40,
       {{"press a key", 0}, {"(2 keys...", 16}}},
      {"cut in a full line", {"abcdefghij klm"}, 10, 16, {{"abcdefg...", 0}}},
      {"runs of spaces are one", {"  a   b  "}, 19, 100, {{"a b", 0}}},
      {"no room at all", {"a"}, 19, 15, {}},
      {"code page 437, and ? for the rest", {"caf\xC3\xA9 \xE2\x82\xAC"}, 19, 100, {{"caf\x82 ?", 0}}},
      {"an empty part takes no line", {"a", "", "b"}, 19, 100, {{"a", 0}, {"b", 20}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corner);
    EXPECT_EQ(BandLines(c.parts, c.columns, c.height), c.lines);
  }
}

constexpr std::uint32_t kBackground = 0x123456;
constexpr std::uint32_t kInk = 0xFFFFFF;

TEST(BandText, GlyphsAreEnlargedByTheScaleAndStayInTheBand) {
  constexpr int kWidth = 200;
  constexpr int kHeight = 120;
  std::vector<std::uint32_t> pixels(kWidth * kHeight, kBackground);
  // The odd 5 and 7 pixels are too small for another column or line and must stay background.
  const Placement band{10, 20, 3 * 16 + 5, 2 * 32 + 7};  // 3 columns, 2 lines at 2 x
  DrawBandText({"ABCDEFG"}, band, 2, kInk, {pixels.data(), kWidth, kHeight, kWidth});
  // "ABC" then "D...", cut to 3 columns: "DEF" does not fit with its "...".
  const std::vector<BandLine> lines = BandLines({"ABCDEFG"}, 3, band.height / 2);
  ASSERT_EQ(lines.size(), 2u);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      std::uint32_t expected = kBackground;
      const int gx = (x - band.left) / 2;
      const int gy = (y - band.top) / 2;
      // The first two checks are needed because division rounds towards zero: x = 9 gives (9 - 10)
      // / 2 = 0, which would pass for the first column.
      const bool inside = x >= band.left && y >= band.top && gx < 3 * 8 && gy < 32;
      if (inside) {
        const BandLine& line = lines[static_cast<std::size_t>(gy / 16)];
        const std::size_t column = static_cast<std::size_t>(gx / 8);
        if (column < line.bytes.size()) {
          // Bytes above 0x7F, as code page 437 uses, could be negative as plain char and index
          // before the table.
          const Glyph8x16& glyph = kGlyphs8x16[static_cast<unsigned char>(line.bytes[column])];
          // The top bit is the leftmost pixel: gx % 8 = 0 tests 0x80, and 7 tests 0x01.
          if (glyph[static_cast<std::size_t>(gy % 16)] & (0x80u >> (gx % 8))) expected = kInk;
        }
      }
      ASSERT_EQ(pixels[static_cast<std::size_t>(y * kWidth + x)], expected) << "at " << x << ", " << y;
    }
  }
}

TEST(BandText, ABandPastTheRowsIsClipped) {
  constexpr int kWidth = 40;
  constexpr int kHeight = 20;
  // The 64 extra pixels catch writes past the last row without leaving the vector.
  std::vector<std::uint32_t> pixels(kWidth * kHeight + 64, kBackground);
  // Ten glyphs of 8 pixels would run from column 20 to 100, and the band down to row 42, in an
  // image of 40 x 20.
  DrawBandText({"WWWWWWWWWW"}, {20, 10, 80, 32}, 1, kInk, {pixels.data(), kWidth, kHeight, kWidth});
  for (int y = 0; y < kHeight; ++y) {
    // Ink past column 39 would land at the start of the next row, left of the band.
    for (int x = 0; x < 20; ++x) EXPECT_EQ(pixels[static_cast<std::size_t>(y * kWidth + x)], kBackground);
  }
  for (std::size_t i = kWidth * kHeight; i < pixels.size(); ++i) EXPECT_EQ(pixels[i], kBackground);
}

}  // namespace
}  // namespace slopewright
