/*
 * Checks which scaling a window size gets, where the picture then lies, and which pixels are
 * drawn. The placement tests compare plain numbers. The drawing tests share a striped picture with
 * known colour edges, draw it into a plain array and work out each expected pixel from the
 * placement. Exact scaling is checked pixel for pixel, while fitted scaling is checked along a
 * single row and, at whole factors, against the exact result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "hosts/window/layout/PictureScaling.h"

namespace slopewright {
namespace {

// The palette a picture's pixel values index; entry 0, black, is also the colour expected around
// the picture.
constexpr std::array<std::uint32_t, 16> kColours{0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct WindowCase {
  int width;
  int height;
  Scaling chosen;
  Placement placement;  // of the chosen scaling
};

// clang-format off
const WindowCase kWindows[] = {
    {640, 480,   Scaling::kExact, {0, 0, 640, 480}},
    {800, 600,   Scaling::kExact, {80, 60, 640, 480}},      // 64 % covered at 1 x
    {1024, 768,  Scaling::kFit,   {0, 0, 1024, 768}},       // 39 % at 1 x
    {1366, 768,  Scaling::kFit,   {171, 0, 1024, 768}},     // 29 % at 1 x
    {1280, 960,  Scaling::kExact, {0, 0, 1280, 960}},
    {1920, 1080, Scaling::kExact, {320, 60, 1280, 960}},    // 59 % at 2 x
    {3840, 2160, Scaling::kExact, {640, 120, 2560, 1920}},
    {700, 1000,  Scaling::kFit,   {0, 237, 700, 525}},      // tall: 44 % at 1 x
};
// clang-format on

TEST(PictureScaling, ExactWhereItFillsMostOfTheWindowElseFit) {
  for (const WindowCase& window : kWindows) {
    SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
    const Scaling chosen = ChooseScaling(window.width, window.height);
    const Placement place = PlacePicture(chosen, window.width, window.height);
    // Only exact or not exact is compared here; the placement checks below tell the rest.
    EXPECT_EQ(chosen == Scaling::kExact, window.chosen == Scaling::kExact);
    EXPECT_EQ(place.left, window.placement.left);
    // Odd leftovers round down: at 700 x 1000 the picture is 525 high, and (1000 - 525) / 2 gives
    // 237.
    EXPECT_EQ(place.top, window.placement.top);
    EXPECT_EQ(place.width, window.placement.width);
    EXPECT_EQ(place.height, window.placement.height);
  }
}

TEST(PictureScaling, FitKeepsFourToThree) {
  for (const auto& [width, height] : {std::pair{1366, 768}, {1000, 1000}, {2000, 700}, {641, 481}}) {
    const Placement place = PlacePicture(Scaling::kFit, width, height);
    // Rounding one side to whole pixels shifts the difference by up to 4. At 2000 x 700 a width of
    // 933 gives 2799 against 2800.
    EXPECT_LE(std::abs(place.width * 3 - place.height * 4), 4) << width << "x" << height;
    // One side must fill the window, or a needlessly small 4:3 picture would pass too.
    EXPECT_TRUE(place.width == width || place.height == height) << width << "x" << height;
  }
}

// A picture whose colour changes at known columns and rows.
Framebuffer Stripes() {
  Framebuffer picture;
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x) {
      // The colour steps by one every 7 columns and every 5 rows, so neighbouring stripes always
      // differ: (20, 11) gives 2 + 2 = 4, and (21, 11) gives 5.
      picture.Plot(x, y, static_cast<std::uint8_t>(((x / 7) + (y / 5)) % 16));
    }
  }
  return picture;
}

std::vector<std::uint32_t> Draw(const Framebuffer& picture, Scaling scaling, int width, int height) {
  // The fill is no palette colour, so a pixel the drawing leaves out is noticed, in the bars as
  // well.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0x123456);
  DrawPicture(picture, scaling, kColours, {pixels.data(), width, height, width});
  return pixels;
}

TEST(PictureScaling, ExactMakesEachPixelASquareWithBlackAround) {
  const Framebuffer picture = Stripes();
  const std::vector<std::uint32_t> pixels = Draw(picture, Scaling::kExact, 1400, 1000);  // 2 x at (60, 20)
  for (int y = 0; y < 1000; ++y) {
    for (int x = 0; x < 1400; ++x) {
      const bool inside = x >= 60 && x < 60 + 1280 && y >= 20 && y < 20 + 960;
      // Halving the offset maps each 2 x 2 block to one picture pixel: (60, 20) and (61, 21) both
      // show (0, 0).
      const std::uint32_t expected = inside ? kColours[picture.At((x - 60) / 2, (y - 20) / 2)] : kColours[0];
      // An ASSERT, so a wrong drawing reports one pixel and not up to 1.4 million.
      ASSERT_EQ(pixels[static_cast<std::size_t>(y) * 1400 + static_cast<std::size_t>(x)], expected)
          << "at " << x << ", " << y;
    }
  }
}

// Sharp bilinear: a window pixel has its picture pixel's colour unless it
// straddles an edge between two picture pixels, and there it lies between
// their colours; an edge blurs over at most one window pixel.
TEST(PictureScaling, FitBlursEdgesOverOnePixelAtMost) {
  const Framebuffer picture = Stripes();
  constexpr int kWindowWidth = 1366;
  constexpr int kWindowHeight = 768;
  // The picture is 1024 wide here, 1.6 window pixels to a picture pixel, so some window pixels
  // must straddle an edge.
  const std::vector<std::uint32_t> pixels = Draw(picture, Scaling::kFit, kWindowWidth, kWindowHeight);
  const Placement place = PlacePicture(Scaling::kFit, kWindowWidth, kWindowHeight);
  int blended_columns = 0;
  for (int x = 0; x < kWindowWidth; ++x) {
    const std::uint32_t pixel = pixels[static_cast<std::size_t>(300) * kWindowWidth + static_cast<std::size_t>(x)];
    if (x < place.left || x >= place.left + place.width) {
      EXPECT_EQ(pixel, kColours[0]) << "bar at " << x;
      continue;
    }
    // The picture pixel under this window pixel's centre, and its neighbours.
    const int at = static_cast<int>((x - place.left + 0.5) * Framebuffer::kWidth / place.width);
    // Row 300 falls on picture row 187. Rows 185 to 189 share one stripe, so blending with the row
    // above or below changes nothing and only column edges show.
    const int row = 300 * Framebuffer::kHeight / place.height;
    const std::uint32_t centre = kColours[picture.At(at, row)];
    if (pixel == centre) continue;
    ++blended_columns;
    // Clamped at both ends, since the first and last picture columns have a neighbour on one side
    // only.
    const std::uint32_t before = kColours[picture.At(std::max(at - 1, 0), row)];
    const std::uint32_t after = kColours[picture.At(std::min(at + 1, Framebuffer::kWidth - 1), row)];
    // Red, green and blue are compared one by one; as whole numbers, a high channel would hide
    // errors in the lower ones.
    for (int shift = 0; shift < 24; shift += 8) {
      const auto channel = [shift](std::uint32_t colour) { return (colour >> shift) & 0xFF; };
      EXPECT_GE(channel(pixel), std::min({channel(before), channel(centre), channel(after)})) << "at " << x;
      EXPECT_LE(channel(pixel), std::max({channel(before), channel(centre), channel(after)})) << "at " << x;
    }
  }
  // 92 colour edges in a row of 640 (one every 7 pixels): at most one blended pixel each.
  EXPECT_GT(blended_columns, 0);
  // 640 / 7 + 1 allows 92 of the 1024 columns; ordinary bilinear scaling would blend far more.
  EXPECT_LE(blended_columns, Framebuffer::kWidth / 7 + 1);
}

// At 2 x and 1 x every edge falls between window pixels, so there is nothing to blend and the two
// scalings must agree in every pixel.
TEST(PictureScaling, FitAtAWholeFactorIsExact) {
  const Framebuffer picture = Stripes();
  EXPECT_EQ(Draw(picture, Scaling::kFit, 1280, 960), Draw(picture, Scaling::kExact, 1280, 960));
  EXPECT_EQ(Draw(picture, Scaling::kFit, 640, 480), Draw(picture, Scaling::kExact, 640, 480));
}

}  // namespace
}  // namespace slopewright
