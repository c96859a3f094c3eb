// Lines on the graphics surface: both ends drawn, the clipping rule with its
// truncation toward zero, the 16-bit extent limit, and lines that miss.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "support/GoldenPicture.h"
#include "support/TestDevices.h"

namespace slopewright {
namespace {

using testing::ExpectMatchesGolden;
using testing::TestDevices;

constexpr std::uint8_t kInk = 12;

struct Segment {
  int x1, y1, x2, y2;
};

std::ostream& operator<<(std::ostream& out, const Segment& s) {
  return out << "(" << s.x1 << ", " << s.y1 << ") - (" << s.x2 << ", " << s.y2 << ")";
}

Framebuffer Drawn(Segment line) {
  TestDevices surface;
  surface.graphics.SetDrawColor(kInk);
  surface.graphics.DrawLine(line.x1, line.y1, line.x2, line.y2);
  return surface.Picture();
}

std::set<std::pair<int, int>> LitPoints(const Framebuffer& picture) {
  std::set<std::pair<int, int>> points;
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x) {
      if (picture.At(x, y) != 0) points.insert({x, y});
    }
  }
  return points;
}

// clang-format off
const Segment kOnScreenLines[] = {
    {5, 5, 5, 5},          // a single point
    {0, 0, 639, 479},      // corner to corner
    {639, 0, 0, 479},
    {10, 10, 17, 13},      // shallow
    {17, 13, 10, 10},      // the same, drawn backwards
    {100, 50, 101, 400},   // steep
    {300, 300, 200, 301},
    {0, 479, 639, 479},    // along the bottom edge
};
// clang-format on

TEST(DrawLineOnScreen, BothEndsDrawnOnePixelPerStepNearTheTrueLine) {
  for (const Segment& line : kOnScreenLines) {
    SCOPED_TRACE(::testing::Message() << line);
    const Framebuffer picture = Drawn(line);
    EXPECT_EQ(picture.At(line.x1, line.y1), kInk);
    EXPECT_EQ(picture.At(line.x2, line.y2), kInk);
    const long long dx = line.x2 - line.x1;
    const long long dy = line.y2 - line.y1;
    const long long major = std::max(std::llabs(dx), std::llabs(dy));
    const auto points = LitPoints(picture);
    EXPECT_EQ(static_cast<long long>(points.size()), major + 1);
    for (const auto& [x, y] : points) {
      // Distance from the true line, measured along the minor axis, at most half a pixel.
      const long long off = std::llabs((y - line.y1) * dx - (x - line.x1) * dy);
      EXPECT_LE(2 * off, major) << x << "," << y;
    }
  }
}

struct ClipCase {
  const char* corner;
  Segment line;
  Segment clipped;  // the ends the clipping rule gives
};

// clang-format off
const ClipCase kClipCases[] = {
    {"LeftEdgeRoundsDown",          {-10, 0, 10, 5},        {0, 2, 10, 5}},     //  2.5 -> 2
    {"LeftEdgeTruncatesTowardZero", {-10, 5, 10, 0},        {0, 3, 10, 0}},     // -2.5 -> -2, not -3
    {"TopEdge",                     {5, -3, 9, 7},          {6, 0, 9, 7}},      //  1.2 -> 1
    {"TopEdgeTruncatesTowardZero",  {9, -3, 5, 7},          {8, 0, 5, 7}},      // -1.2 -> -1, not -2
    {"RightEdge",                   {630, 5, 650, 15},      {630, 5, 639, 10}}, // -5.5 -> -5
    {"BottomEdge",                  {100, 470, 110, 490},   {100, 470, 105, 479}},
    {"BothEndsOff",                 {-10, 100, 650, 110},   {0, 100, 639, 110}},
    {"EndBeyondTwoEdges",           {-10, -10, 30, 10},     {10, 0, 30, 10}},   // x edge first, then y
    {"FarEndsWithin16Bits",         {-30000, -100, 2000, 400}, {0, 368, 639, 379}},
};
// clang-format on

TEST(DrawLineClipping, EndsMoveOntoTheEdgeWithTruncationTowardZero) {
  for (const ClipCase& c : kClipCases) {
    SCOPED_TRACE(c.corner);
    const Framebuffer clipped = Drawn(c.line);
    EXPECT_EQ(LitPoints(clipped), LitPoints(Drawn(c.clipped)));
    EXPECT_EQ(clipped.At(c.clipped.x1, c.clipped.y1), kInk);
    EXPECT_EQ(clipped.At(c.clipped.x2, c.clipped.y2), kInk);
  }
}

struct ExtentCase {
  const char* corner;
  Segment line;
  bool drawn;
};

// clang-format off
const ExtentCase kExtentCases[] = {
    {"Dx32767Draws",                {0, 20, 32767, 20},     true},
    {"DxMinus32768Draws",           {32767, 10, -1, 10},    true},
    {"Dx32768DrawsNothing",         {-1, 10, 32767, 10},    false},
    {"DyMinus32768Draws",           {5, 32767, 5, -1},      true},
    {"Dy32768DrawsNothing",         {5, -1, 5, 32767},      false},
    {"OnScreenEndDxTooLong",        {100, 100, -32768, 100}, false},
    {"OnScreenEndDyTooLong",        {300, 200, 300, -32768}, false},
    {"CrossesTheScreenTooLong",     {-20000, 240, 20000, 240}, false},
};
// clang-format on

TEST(DrawLineExtent, AnExtentOutsideSixteenBitsDrawsNothing) {
  for (const ExtentCase& c : kExtentCases) {
    SCOPED_TRACE(c.corner);
    const auto points = LitPoints(Drawn(c.line));
    if (c.drawn) {
      EXPECT_FALSE(points.empty());
    } else {
      EXPECT_TRUE(points.empty()) << points.size() << " pixels drawn";
    }
  }
}

struct MissCase {
  const char* corner;
  Segment line;
};

// clang-format off
const MissCase kMisses[] = {
    {"BothLeft",                {-5, 0, -1, 479}},
    {"BothRight",               {640, 0, 700, 479}},
    {"BothAbove",               {0, -1, 639, -1}},
    {"BothBelow",               {0, 480, 639, 900}},
    {"BothAboveAndLeft",        {-100, -100, -1, -1}},
    {"PassesTopLeftCorner",     {-10, 5, 5, -10}},     // ends beyond different edges
    {"PassesBottomRightCorner", {630, 490, 650, 470}},
};
// clang-format on

TEST(DrawLineMisses, ALineThatStaysOffTheScreenDrawsNothing) {
  for (const MissCase& c : kMisses) {
    SCOPED_TRACE(c.corner);
    EXPECT_TRUE(LitPoints(Drawn(c.line)).empty());
  }
}

// For lines whose clipping is exact (horizontal, vertical or at 45 degrees),
// the clipped line must light exactly the unclipped line's pixels that lie on
// the screen. One surface serves every case: each line is checked, then
// drawn again in black to erase it.
TEST(DrawLineClipping, ExactLinesKeepTheirOnScreenPixels) {
  const int directions[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
  const int starts[] = {-700, -41, -1, 0, 7, 239, 479, 480, 639, 640, 1201};
  const int lengths[] = {0, 1, 40, 333, 900, 20000};
  TestDevices surface;
  const auto ink_pixels = [&] {
    const std::vector<std::uint8_t> pixels = surface.Picture().Pixels();
    return std::count(pixels.begin(), pixels.end(), kInk);
  };
  int checked = 0;
  for (const auto& direction : directions) {
    for (int start_x : starts) {
      for (int start_y : starts) {
        for (int length : lengths) {
          // Thin the grid of cases to keep the run short.
          if ((start_x + 2 * start_y + 3 * length) % 11 != 0) continue;
          const Segment line{start_x, start_y, start_x + direction[0] * length, start_y + direction[1] * length};
          SCOPED_TRACE(::testing::Message() << line);
          surface.graphics.SetDrawColor(kInk);
          surface.graphics.DrawLine(line.x1, line.y1, line.x2, line.y2);
          long expected = 0;
          for (int i = 0; i <= length; ++i) {
            const int x = start_x + direction[0] * i;
            const int y = start_y + direction[1] * i;
            if (!Framebuffer::Contains(x, y)) continue;
            ++expected;
            ASSERT_EQ(surface.Picture().At(x, y), kInk) << x << "," << y;
          }
          ASSERT_EQ(ink_pixels(), expected);
          surface.graphics.SetDrawColor(0);
          surface.graphics.DrawLine(line.x1, line.y1, line.x2, line.y2);
          ASSERT_EQ(ink_pixels(), 0);
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 300);
}

// Bresenham's line pixel by pixel, the ends already on the screen: the rule
// the surface's row and column runs must reproduce exactly.
void PlotByPixel(std::vector<std::uint8_t>& pixels, Segment s, std::uint8_t colour) {
  const bool x_major = std::abs(s.x2 - s.x1) >= std::abs(s.y2 - s.y1);
  if ((x_major && s.x1 > s.x2) || (!x_major && s.y1 > s.y2)) s = {s.x2, s.y2, s.x1, s.y1};
  const int dx = std::abs(s.x2 - s.x1);
  const int dy = std::abs(s.y2 - s.y1);
  const int step_x = s.x1 <= s.x2 ? 1 : -1;
  const int step_y = s.y1 <= s.y2 ? 1 : -1;
  int x = s.x1;
  int y = s.y1;
  const int major = std::max(dx, dy);
  const int minor = std::min(dx, dy);
  int error = major / 2;
  for (int i = 0; i <= major; ++i) {
    pixels[static_cast<std::size_t>(y * Framebuffer::kWidth + x)] = colour;
    error -= minor;
    const bool step_minor = error < 0;
    if (step_minor) error += major;
    if (x_major) {
      x += step_x;
      if (step_minor) y += step_y;
    } else {
      y += step_y;
      if (step_minor) x += step_x;
    }
  }
}

// The clipping rule written out plainly: the ends an off-screen line is
// drawn between, or nothing when it misses the screen.
std::optional<Segment> ClippedByRule(Segment s) {
  const long long dx = static_cast<long long>(s.x2) - s.x1;
  const long long dy = static_cast<long long>(s.y2) - s.y1;
  if (dx < -32768 || dx > 32767 || dy < -32768 || dy > 32767) return std::nullopt;
  const int right = Framebuffer::kWidth - 1;
  const int bottom = Framebuffer::kHeight - 1;
  if ((s.x1 < 0 && s.x2 < 0) || (s.x1 > right && s.x2 > right) || (s.y1 < 0 && s.y2 < 0) ||
      (s.y1 > bottom && s.y2 > bottom)) {
    return std::nullopt;
  }
  const auto clip = [&](int& x, int& y) {
    if (x < 0 || x > right) {
      const int edge = x < 0 ? 0 : right;
      y = static_cast<int>(y + (edge - x) * dy / dx);
      x = edge;
    }
    if (y < 0 || y > bottom) {
      const int edge = y < 0 ? 0 : bottom;
      x = static_cast<int>(x + (edge - y) * dx / dy);
      y = edge;
    }
    return Framebuffer::Contains(x, y);
  };
  if (!clip(s.x1, s.y1) || !clip(s.x2, s.y2)) return std::nullopt;
  return s;
}

// Seeded lines of every slope and length (flat, upright, 45 degrees, single
// points, edge to edge, ends off the screen) over earlier lines in other
// colours: the picture and its changed mark must equal drawing each pixel
// of the clipped line on its own.
TEST(DrawLineOnScreen, SeededLinesMatchPixelByPixelBresenham) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    TestDevices surface;
    std::vector<std::uint8_t> model = surface.Picture().Pixels();
    for (int step = 0; step < 300; ++step) {
      Segment line{between(0, Framebuffer::kWidth - 1), between(0, Framebuffer::kHeight - 1), 0, 0};
      const int reach = between(0, 3) == 0 ? 700 : 12;
      switch (between(0, 4)) {
        case 0:  // flat or upright
          line.x2 = between(0, 1) ? line.x1 : between(0, Framebuffer::kWidth - 1);
          line.y2 = line.x2 == line.x1 ? between(0, Framebuffer::kHeight - 1) : line.y1;
          break;
        case 1: {  // 45 degrees, cut to the screen
          const int length = between(0, reach);
          const int sx = between(0, 1) ? 1 : -1;
          const int sy = between(0, 1) ? 1 : -1;
          const int fit = std::min({length, sx > 0 ? Framebuffer::kWidth - 1 - line.x1 : line.x1,
                                    sy > 0 ? Framebuffer::kHeight - 1 - line.y1 : line.y1});
          line.x2 = line.x1 + sx * fit;
          line.y2 = line.y1 + sy * fit;
          break;
        }
        case 2:  // one end or both off the screen, flat and upright among them
          line.x1 += between(-reach, reach);
          line.y1 += between(-reach, reach);
          line.x2 = between(0, 3) == 0 ? line.x1 : line.x1 + between(-2 * reach, 2 * reach);
          line.y2 = between(0, 3) == 0 ? line.y1 : line.y1 + between(-2 * reach, 2 * reach);
          break;
        default:
          line.x2 = std::clamp(line.x1 + between(-reach, reach), 0, Framebuffer::kWidth - 1);
          line.y2 = std::clamp(line.y1 + between(-reach, reach), 0, Framebuffer::kHeight - 1);
          break;
      }
      SCOPED_TRACE(::testing::Message() << line);
      const auto colour = static_cast<std::uint8_t>(between(0, 3) * 5);
      const std::vector<std::uint8_t> before = model;
      surface.screen.MarkPresented();
      surface.graphics.SetDrawColor(colour);
      surface.graphics.DrawLine(line.x1, line.y1, line.x2, line.y2);
      if (const std::optional<Segment> clipped = ClippedByRule(line)) PlotByPixel(model, *clipped, colour);
      ASSERT_TRUE(std::equal(model.begin(), model.end(), surface.Picture().Pixels().begin()));
      ASSERT_EQ(surface.Picture().Changed(), model != before);
    }
  }
}

// A shallow line leaving through the left edge and a steep one through the
// bottom-right corner, as the eye sees them.
TEST(DrawLineGolden, ClippedLinesAtTheCorners) {
  TestDevices surface;
  surface.graphics.SetDrawColor(kInk);
  surface.graphics.DrawLine(-13, 3, 20, 17);
  surface.graphics.SetDrawColor(9);
  surface.graphics.DrawLine(-5, 20, 7, -9);
  ExpectMatchesGolden(surface.Picture(), {0, 0, 24, 20}, "draw-line-top-left");

  surface.graphics.SetDrawColor(5);
  surface.graphics.DrawLine(620, 470, 651, 483);
  ExpectMatchesGolden(surface.Picture(), {616, 464, 24, 16}, "draw-line-bottom-right");
}

}  // namespace
}  // namespace slopewright
