// Bars on the graphics surface: exactly the inclusive rectangle, clipped to
// the screen, and only the pattern's set bits painted.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "support/TestDevices.h"

namespace slopewright {
namespace {

using testing::TestDevices;

constexpr std::uint8_t kPaint = 12;

struct BarCase {
  const char* corner;
  int x1, y1, x2, y2;
};

// clang-format off
const BarCase kBars[] = {
    {"Inside",               10, 20, 30, 25},
    {"OnePixel",             5, 5, 5, 5},
    {"OneRow",               0, 479, 639, 479},
    {"CutAtTopLeft",         -50, -50, 3, 2},
    {"CutAtBottomRight",     630, 470, 2000, 2000},
    {"BelowThePlotArea",     0, 201, 1000, 1000},
    {"LargerThanTheScreen",  -1000, -1000, 1000, 1000},
    {"XCornersReversed",     30, 10, 20, 40},
    {"YCornersReversed",     10, 40, 20, 30},
    {"OffTheScreen",         -10, -10, -1, -1},
    {"RightOfTheScreen",     640, 0, 700, 10},
};
// clang-format on

TEST(FillBar, PaintsExactlyTheInclusiveRectangleOnTheScreen) {
  for (const BarCase& bar : kBars) {
    SCOPED_TRACE(bar.corner);
    TestDevices surface;
    surface.graphics.SetBarPattern(kSolidFill, kPaint);
    surface.graphics.FillBar(bar.x1, bar.y1, bar.x2, bar.y2);
    int wrong = 0;
    for (int y = 0; y < Framebuffer::kHeight; ++y) {
      for (int x = 0; x < Framebuffer::kWidth; ++x) {
        const bool inside = bar.x1 <= x && x <= bar.x2 && bar.y1 <= y && y <= bar.y2;
        if ((surface.Picture().At(x, y) == kPaint) != inside) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// The program fills with colour 0 over lines drawn earlier; the bar must
// overwrite them, not merely skip black pixels.
TEST(FillBar, BlackBarCoversEarlierDrawing) {
  TestDevices surface;
  surface.graphics.SetDrawColor(5);
  for (int y = 0; y < 60; ++y) surface.graphics.DrawLine(0, y, 639, y);
  surface.graphics.SetBarPattern(kSolidFill, 0);
  surface.graphics.FillBar(10, 10, 20, 20);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x) {
      const bool inside = x >= 10 && x <= 20 && y >= 10 && y <= 20;
      ASSERT_EQ(surface.Picture().At(x, y), inside ? 0 : 5) << x << "," << y;
    }
  }
}

// Whatever the pattern's alignment, a checkerboard paints half of an even
// rectangle and leaves the other half as it was.
TEST(FillBar, UnsetPatternBitsLeaveThePictureAlone) {
  TestDevices surface;
  surface.graphics.SetBarPattern(kSolidFill, 3);
  surface.graphics.FillBar(0, 0, 639, 479);
  surface.graphics.SetBarPattern({0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, kPaint);
  surface.graphics.FillBar(11, 13, 40, 52);  // 30 x 40
  int painted = 0;
  int kept = 0;
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x) {
      const std::uint8_t pixel = surface.Picture().At(x, y);
      const bool inside = x >= 11 && x <= 40 && y >= 13 && y <= 52;
      if (!inside) {
        ASSERT_EQ(pixel, 3) << x << "," << y;
      } else if (pixel == kPaint) {
        ++painted;
        // Neighbours in a row alternate.
        if (x < 40) {
          EXPECT_EQ(surface.Picture().At(x + 1, y), 3) << x << "," << y;
        }
      } else {
        EXPECT_EQ(pixel, 3);
        ++kept;
      }
    }
  }
  EXPECT_EQ(painted, 600);
  EXPECT_EQ(kept, 600);

  surface.graphics.SetBarPattern({0, 0, 0, 0, 0, 0, 0, 0}, kPaint);
  surface.graphics.FillBar(0, 0, 639, 479);
  const std::vector<std::uint8_t> pixels = surface.Picture().Pixels();
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kPaint), 600);
}

}  // namespace
}  // namespace slopewright
