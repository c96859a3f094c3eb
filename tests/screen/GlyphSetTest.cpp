// The two glyph sets converted from the console fonts: every code 32-255
// shows something except the blanks, and the tables are indexed by code
// page 437 byte (box drawing and blocks where that code page has them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "screen/BitmapGlyphs.h"

namespace slopewright {
namespace {

template <typename Glyph>
bool Blank(const Glyph& glyph) {
  return std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row == 0; });
}

// Space, the non-breaking space at 255, and code 0.
bool ShouldBeBlank(int code) { return code == 0 || code == 32 || code == 255; }

TEST(GlyphSets, EveryCodeFrom32To255DrawsSomethingButTheBlanks) {
  for (int code = 32; code <= 255; ++code) {
    SCOPED_TRACE(code);
    const auto index = static_cast<std::size_t>(code);
    EXPECT_EQ(Blank(kGlyphs8x8[index]), ShouldBeBlank(code));
    EXPECT_EQ(Blank(kGlyphs8x16[index]), ShouldBeBlank(code));
  }
  EXPECT_TRUE(Blank(kGlyphs8x8[0]));
  EXPECT_TRUE(Blank(kGlyphs8x16[0]));
}

// Rows of a glyph that are all set, and rows that are empty.
template <typename Glyph>
int RowsEqualTo(const Glyph& glyph, std::uint8_t value) {
  return static_cast<int>(std::count(glyph.begin(), glyph.end(), value));
}

template <typename Glyph>
bool AllRowsAlike(const Glyph& glyph) {
  return std::all_of(glyph.begin(), glyph.end(), [&](std::uint8_t row) { return row == glyph[0]; });
}

// Shapes that only the right code page gives at these codes.
template <typename Glyph>
void ExpectCodePage437Shapes(const Glyph& full_block, const Glyph& lower_half, const Glyph& horizontal,
                             const Glyph& vertical, int height) {
  EXPECT_EQ(RowsEqualTo(full_block, 0xFF), height);      // 0xDB
  EXPECT_EQ(RowsEqualTo(lower_half, 0xFF), height / 2);  // 0xDC
  EXPECT_EQ(RowsEqualTo(lower_half, 0x00), height / 2);
  EXPECT_EQ(lower_half[static_cast<std::size_t>(height - 1)], 0xFF);
  EXPECT_GE(RowsEqualTo(horizontal, 0xFF), 1);  // 0xC4: one bar, nothing else
  EXPECT_EQ(RowsEqualTo(horizontal, 0xFF) + RowsEqualTo(horizontal, 0x00), height);
  EXPECT_TRUE(AllRowsAlike(vertical));  // 0xB3: the same column in every row
  EXPECT_NE(vertical[0], 0);
}

// The left half block, 0xDD: the leftmost pixel is the row's top bit.
template <typename Glyph>
void ExpectLeftHalf(const Glyph& left_half) {
  EXPECT_TRUE(AllRowsAlike(left_half));
  EXPECT_EQ(left_half[0] & 0x80, 0x80);
  EXPECT_EQ(left_half[0] & 0x01, 0x00);
}

TEST(GlyphSets, CodePage437ShapesSitAtTheirCodes) {
  {
    SCOPED_TRACE("8 x 8");
    ExpectCodePage437Shapes(kGlyphs8x8[0xDB], kGlyphs8x8[0xDC], kGlyphs8x8[0xC4], kGlyphs8x8[0xB3], 8);
    ExpectLeftHalf(kGlyphs8x8[0xDD]);
  }
  {
    SCOPED_TRACE("8 x 16");
    ExpectCodePage437Shapes(kGlyphs8x16[0xDB], kGlyphs8x16[0xDC], kGlyphs8x16[0xC4], kGlyphs8x16[0xB3], 16);
    ExpectLeftHalf(kGlyphs8x16[0xDD]);
  }
}

// Letters, digits and punctuation are all different from one another in
// both sets (a wrong table offset or a resampling fault merges some).
TEST(GlyphSets, PrintableAsciiGlyphsAreDistinct) {
  for (int a = 33; a < 127; ++a) {
    for (int b = a + 1; b < 127; ++b) {
      EXPECT_NE(kGlyphs8x8[static_cast<std::size_t>(a)], kGlyphs8x8[static_cast<std::size_t>(b)]) << a << " " << b;
      EXPECT_NE(kGlyphs8x16[static_cast<std::size_t>(a)], kGlyphs8x16[static_cast<std::size_t>(b)]) << a << " " << b;
    }
  }
}

}  // namespace
}  // namespace slopewright
