// Font 0 text on the graphics surface: cells of 8 x size pixels without gaps,
// glyph pixels cut one by one at the screen edge, size scaling, and the
// fallback to font 0 when the stroked font cannot be had.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "screen/BitmapGlyphs.h"
#include "support/GoldenPicture.h"
#include "support/TestDevices.h"

namespace slopewright {
namespace {

using testing::ExpectMatchesGolden;
using testing::TestDevices;

constexpr std::uint8_t kInk = 1;
// The equation text of the typical two-point run: 54 characters.
constexpr std::string_view kEquation = "Y= 3.33333333333485E-0001 X+( 1.66666666666606E+0000 )";
constexpr char kFullBlock = '\xDB';

Framebuffer TextPicture(int x, int y, std::string_view text, int size) {
  TestDevices surface;
  surface.graphics.SetDrawColor(kInk);
  surface.graphics.SetTextFont(TextFont::kBitmap, TextDirection::kHorizontal, size);
  surface.graphics.DrawText(x, y, text);
  return surface.Picture();
}

// Text cut at the edge must be the uncut text, moved, with the off-screen
// part dropped: no wrap-around, no whole cells dropped early.
TEST(BitmapTextAtTheEdge, EquationTextIsCutPixelByPixel) {
  ASSERT_EQ(kEquation.size(), 54u);
  const Framebuffer cut = TextPicture(210, 100, kEquation, 1);
  const Framebuffer whole = TextPicture(0, 300, kEquation, 1);
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x) {
      const bool in_text_rows = y >= 100 && y < 108;
      const std::uint8_t expected = in_text_rows && x >= 210 ? whole.At(x - 210, y + 200) : 0;
      ASSERT_EQ(cut.At(x, y), expected) << x << "," << y;
    }
  }
}

TEST(BitmapTextAtTheEdge, FiftyThreeWholeCellsThenSixColumnsOfTheLast) {
  const std::string text = std::string(53, kFullBlock) + kFullBlock;  // 54 full blocks
  const Framebuffer picture = TextPicture(210, 100, text, 1);
  // 210 + 53 * 8 = 634: the last cell starts 6 pixels before the edge.
  for (int y = 100; y < 108; ++y) {
    for (int x = 210; x < 640; ++x) ASSERT_EQ(picture.At(x, y), kInk) << x << "," << y;
    for (int x = 0; x < 210; ++x) ASSERT_EQ(picture.At(x, y), 0) << x << "," << y;
  }
  const std::vector<std::uint8_t> pixels = picture.Pixels();
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kInk), 430 * 8);
}

struct SizeCase {
  int size;
  int x, y;
};

// clang-format off
const SizeCase kSizes[] = {
    {1, 20, 30},
    {2, 20, 30},
    {3, 5, 200},
    {4, 300, 10},
    {10, 0, 0},
    {2, -5, -3},     // starts off the top-left corner
};
// clang-format on

// At size s every glyph pixel of size 1 becomes an s x s block and the cells
// are 8 * s wide.
TEST(BitmapTextSize, EachPixelBecomesASquareOfTheSize) {
  const std::string text = "Ag\xDB";
  const Framebuffer one = TextPicture(0, 300, text, 1);
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(c.size);
    const Framebuffer scaled = TextPicture(c.x, c.y, text, c.size);
    for (int y = 0; y < Framebuffer::kHeight; ++y) {
      for (int x = 0; x < Framebuffer::kWidth; ++x) {
        const int dx = x - c.x;
        const int dy = y - c.y;
        const bool in_text = dx >= 0 && dy >= 0 && dx < 24 * c.size && dy < 8 * c.size;
        const std::uint8_t expected = in_text ? one.At(dx / c.size, 300 + dy / c.size) : 0;
        ASSERT_EQ(scaled.At(x, y), expected) << x << "," << y;
      }
    }
  }
}

// Seeded texts of every size and any bytes, on the screen and across each
// edge, one after another over bars in other colours: the picture, its
// changed mark and its rows known to be one colour must equal setting each
// glyph pixel on its own.
TEST(BitmapTextSize, SeededTextsMatchAPixelByPixelModel) {
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    TestDevices surface;
    Framebuffer model;
    for (int step = 0; step < 40; ++step) {
      const auto colour = static_cast<std::uint8_t>(between(0, 15));
      if (between(0, 4) == 0) {
        const int x = between(0, 600);
        const int y = between(0, 460);
        surface.graphics.SetBarPattern(kSolidFill, colour);
        surface.graphics.FillBar(x, y, x + 40, y + 20);
        model.Fill(x, y, x + 40, y + 20, colour);
        continue;
      }
      const int size = between(0, 3) == 0 ? between(2, 10) : 1;
      std::string text;
      for (int n = between(0, 90); n > 0; --n) text += static_cast<char>(between(0, 255));
      const int x = between(-100, 660);
      const int y = between(-30, 490);
      SCOPED_TRACE(::testing::Message() << "size " << size << " at " << x << "," << y);
      surface.screen.MarkPresented();
      model.MarkPresented();
      surface.graphics.SetDrawColor(colour);
      surface.graphics.SetTextFont(TextFont::kBitmap, TextDirection::kHorizontal, size);
      surface.graphics.DrawText(x, y, text);
      for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph8x8& glyph = kGlyphs8x8[static_cast<std::uint8_t>(text[i])];
        for (int row = 0; row < 8 * size; ++row) {
          for (int column = 0; column < 8 * size; ++column) {
            if (glyph[static_cast<std::size_t>(row / size)] & (0x80 >> (column / size))) {
              model.Plot(x + static_cast<int>(i) * 8 * size + column, y + row, colour);
            }
          }
        }
      }
      ASSERT_EQ(surface.Picture().Pixels(), model.Pixels());
      ASSERT_EQ(surface.Picture().Changed(), model.Changed());
      for (int row = 0; row < Framebuffer::kHeight; ++row) {
        std::uint8_t drawn = 0;
        std::uint8_t expected = 0;
        const bool known = surface.Picture().RowKnown(row, drawn);
        ASSERT_EQ(known, model.RowKnown(row, expected)) << "row " << row;
        if (known) {
          ASSERT_EQ(drawn, expected) << "row " << row;
        }
      }
    }
  }
}

TEST(BitmapTextGolden, SizeTwoCutAtTheRightEdge) {
  TestDevices surface;
  surface.graphics.SetDrawColor(14);
  surface.graphics.SetTextFont(TextFont::kBitmap, TextDirection::kHorizontal, 2);
  surface.graphics.DrawText(604, 4, "Abc");  // 'c' starts at 636: two of its columns show
  ExpectMatchesGolden(surface.Picture(), {600, 0, 40, 24}, "bitmap-text-size-2-right-edge");
}

// The stroked font cannot be had here: the style becomes font 0 at size 1,
// and the next request for it tries the loader again.
TEST(BitmapTextFallback, FontFourUnavailableDrawsFontZeroSizeOne) {
  int attempts = 0;
  TestDevices surface({}, HeadlessHost::Display::kPresent, [&attempts] {
    ++attempts;
    return std::unique_ptr<StrokeFont>();
  });
  surface.graphics.SetDrawColor(kInk);
  surface.graphics.SetTextFont(TextFont::kGothic, TextDirection::kHorizontal, 8);
  surface.graphics.DrawText(0, 300, kEquation);
  EXPECT_EQ(attempts, 1);
  const Framebuffer expected = TextPicture(0, 300, kEquation, 1);
  EXPECT_TRUE(surface.Picture().Pixels() == expected.Pixels());
  surface.graphics.SetTextFont(TextFont::kGothic, TextDirection::kHorizontal, 4);
  EXPECT_EQ(attempts, 2);
}

}  // namespace
}  // namespace slopewright
