/*
 * Checks the size and position a new window gets on a display, given its usable area, the frame
 * around the window and the pixel density. Each case is compared with exact numbers, then the
 * window with its frame added back is checked against the usable area.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "hosts/window/layout/WindowFit.h"

namespace slopewright {

// Lets GoogleTest print rectangles readably; it stays outside the unnamed namespace so that
// argument-dependent lookup can find it.
void PrintTo(const UnitRectangle& r, std::ostream* out) {
  *out << r.width << "x" << r.height << " at " << r.x << "," << r.y;
}

namespace {

struct FitCase {
  const char* what;
  UnitRectangle usable;
  FrameBorders frame;
  // Empty leaves the choice of scaling to FitWindow.
  std::optional<Scaling> scaling;
  // At 2, the 1280 x 960 units expected are 2560 x 1920 pixels.
  double pixels_per_unit;
  UnitRectangle window;  // inside the frame
};

constexpr FrameBorders kNoFrame{};
// On 1366 x 768 this leaves 768 - 20 - 5 = 743 rows, hence a width of 990.
constexpr FrameBorders kTitleBar{20, 1, 5, 1};  // a window manager's frame: a title bar, thin sides

// clang-format off
const FitCase kCases[] = {
    {"a laptop screen without a frame",  {0, 0, 1366, 768},  kNoFrame,  std::nullopt,    1, {171, 0, 1024, 768}},
    {"a laptop screen under a title bar", {0, 0, 1366, 768},  kTitleBar, std::nullopt,    1, {188, 20, 990, 743}},
    {"1280 x 800 under a title bar",      {0, 0, 1280, 800},  kTitleBar, std::nullopt,    1, {123, 20, 1033, 775}},
    {"1920 x 1080: 2 x fits with a frame", {0, 0, 1920, 1080}, kTitleBar, std::nullopt,    1, {320, 67, 1280, 960}},
    {"1920 x 1080 fitted by choice",      {0, 0, 1920, 1080}, kTitleBar, Scaling::kFit,   1, {257, 20, 1406, 1055}},
    {"a laptop screen, exact by choice",  {0, 0, 1366, 768},  kTitleBar, Scaling::kExact, 1, {363, 151, 640, 480}},
    {"a panel at the top of the screen",  {0, 32, 1366, 736}, kTitleBar, std::nullopt,    1, {209, 52, 948, 711}},
    {"HiDPI: 2 pixels a unit",            {0, 0, 1920, 1080}, kTitleBar, std::nullopt,    2, {320, 67, 1280, 960}},
    {"a second display to the right",     {1920, 0, 1366, 768}, kTitleBar, std::nullopt,  1, {2108, 20, 990, 743}},
    {"a screen smaller than the picture", {0, 0, 640, 480},   kTitleBar, std::nullopt,    1, {1, 20, 640, 480}},
};
// clang-format on

TEST(WindowFit, TheWholeWindowFrameIncludedFitsTheUsableArea) {
  for (const FitCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const UnitRectangle got = FitWindow(c.usable, c.frame, c.scaling, c.pixels_per_unit);
    EXPECT_EQ(got, c.window);
    // Below 642 x 505 with the title bar, the window keeps 640 x 480 and may overhang, so the
    // bounds are not checked.
    if (c.usable.width >= 640 + c.frame.left + c.frame.right && c.usable.height >= 480 + c.frame.top + c.frame.bottom) {
      EXPECT_GE(got.x - c.frame.left, c.usable.x);
      EXPECT_GE(got.y - c.frame.top, c.usable.y);
      EXPECT_LE(got.x + got.width + c.frame.right, c.usable.x + c.usable.width);
      EXPECT_LE(got.y + got.height + c.frame.bottom, c.usable.y + c.usable.height);
    }
  }
}

}  // namespace
}  // namespace slopewright
