// Where a full-screen window letters its words: beside the picture on wide
// screens, below a smaller picture on 4:3 ones, and never over it.
#include <gtest/gtest.h>

#include <string>

#include "hosts/window/layout/WordBands.h"

namespace slopewright {
namespace {

struct ScreenCase {
  Scaling scaling;
  int width;
  int height;
  Placement picture;
  Placement now_band;
  Placement keys_band;
  int glyph_scale;
};

// clang-format off
const ScreenCase kScreens[] = {
    // Wide: the picture where it would be anyway, a band at either side.
    {Scaling::kFit,   1366, 768,  {171, 0, 1024, 768},   {8, 8, 155, 752},     {1203, 8, 155, 752},   1},
    {Scaling::kExact, 1920, 1080, {320, 60, 1280, 960},  {8, 8, 304, 1064},    {1608, 8, 304, 1064},  1},
    {Scaling::kFit,   3840, 2160, {480, 0, 2880, 2160},  {16, 16, 448, 2128},  {3376, 16, 448, 2128}, 2},
    // 16:10: narrower than it would be, still larger than above a band.
    {Scaling::kFit,   1280, 800,  {144, 28, 992, 744},   {8, 8, 128, 784},     {1144, 8, 128, 784},   1},
    // 4:3 and 5:4: smaller, above a band of four lines.
    {Scaling::kFit,   1024, 768,  {53, 0, 917, 688},     {61, 696, 446, 64},   {515, 696, 446, 64},   1},
    {Scaling::kFit,   1280, 1024, {11, 0, 1258, 944},    {19, 952, 617, 64},   {644, 952, 617, 64},   1},
    // Exact pixels at 1 x on a 4:3 screen leave room beside.
    {Scaling::kExact, 1024, 768,  {192, 144, 640, 480},  {8, 8, 176, 752},     {840, 8, 176, 752},    1},
    // No room either way at 1 x: the picture alone.
    {Scaling::kExact, 640,  480,  {0, 0, 640, 480},      {0, 0, 0, 0},         {0, 0, 0, 0},          1},
};
// clang-format on

void ExpectPlacement(const Placement& got, const Placement& expected) {
  EXPECT_EQ(got.left, expected.left);
  EXPECT_EQ(got.top, expected.top);
  EXPECT_EQ(got.width, expected.width);
  EXPECT_EQ(got.height, expected.height);
}

bool Overlap(const Placement& a, const Placement& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

TEST(WordBands, BesideOnWideScreensBelowOnSquareOnes) {
  for (const ScreenCase& screen : kScreens) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    const WordBandLayout layout = LayOutWordBands(screen.scaling, screen.width, screen.height);
    {
      SCOPED_TRACE("picture");
      ExpectPlacement(layout.picture, screen.picture);
    }
    {
      SCOPED_TRACE("now");
      ExpectPlacement(layout.now_band, screen.now_band);
    }
    {
      SCOPED_TRACE("keys");
      ExpectPlacement(layout.keys_band, screen.keys_band);
    }
    EXPECT_EQ(layout.glyph_scale, screen.glyph_scale);
  }
}

// Every band on the screen, clear of the picture by a margin, and the
// picture whole inside its area.
TEST(WordBands, BandsNeverTouchThePicture) {
  for (const Scaling scaling : {Scaling::kFit, Scaling::kExact}) {
    for (int width = 640; width <= 4000; width += 97) {
      for (int height = 480; height <= 2400; height += 89) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const WordBandLayout layout = LayOutWordBands(scaling, width, height);
        const Placement& picture = layout.picture;
        const Placement& area = layout.picture_area;
        ASSERT_GE(picture.left, area.left);
        ASSERT_GE(picture.top, area.top);
        ASSERT_LE(picture.left + picture.width, area.left + area.width);
        ASSERT_LE(picture.top + picture.height, area.top + area.height);
        const int margin = 8 * layout.glyph_scale;
        const Placement around{picture.left - margin, picture.top - margin, picture.width + 2 * margin,
                               picture.height + 2 * margin};
        for (const Placement& band : {layout.now_band, layout.keys_band}) {
          if (band.width <= 0 || band.height <= 0) continue;
          ASSERT_FALSE(Overlap(band, around));
          ASSERT_GE(band.left, 0);
          ASSERT_GE(band.top, 0);
          ASSERT_LE(band.left + band.width, width);
          ASSERT_LE(band.top + band.height, height);
        }
      }
    }
  }
}

}  // namespace
}  // namespace slopewright
