/*
 * Maps line units to screen pixels and paints the background that the line is drawn over. PixelX
 * and PixelY both scale through PixelExtent, so positions and distances share one factor.
 * DrawPlotArea clears first, then draws the grey box and grid, then the axes.
 */
#include "graph/PlotArea.h"

#include <array>
#include <cstdint>

#include "screen/Palette.h"

namespace slopewright {

namespace {

constexpr int kGridStep = 10;
constexpr int kGridLines = kPlotSize / kGridStep;

struct Segment {
  int x1, y1, x2, y2;
};

// Left, top, right, bottom.
constexpr std::array<Segment, 4> kBox{{
    {0, 0, 0, kPlotSize},
    {0, 0, kPlotSize, 0},
    {kPlotSize, 0, kPlotSize, kPlotSize},
    {0, kPlotSize, kPlotSize, kPlotSize},
}};

constexpr std::array<Segment, 2> kAxes{{
    {kOriginPixel, 0, kOriginPixel, kPlotSize},
    {0, kOriginPixel, kPlotSize, kOriginPixel},
}};

const Working kUnit{kPixelsPerUnit};
const Working kOrigin{kOriginPixel};

}  // namespace

Working PixelExtent(Working units) { return units * kUnit; }
Working PixelX(Working x) { return PixelExtent(x) + kOrigin; }
// Y = 10 gives row 0 and Y = -10 gives row 200, the top and bottom of the box.
Working PixelY(Working y) { return kOrigin - PixelExtent(y); }

void DrawPlotArea(Devices devices) {
  GraphicsSurface& graphics = devices.graphics;
  devices.console.ClearText();
  graphics.ClearGraph();
  graphics.SetDrawColor(kDarkGrey);
  for (const Segment& s : kBox) graphics.DrawLine(s.x1, s.y1, s.x2, s.y2);
  // The grid positions step by 10 from 0 as 16-bit values; the last line of
  // each direction repeats the box's far edge.
  std::int16_t at = 0;
  // Counts from 1 because the box already has the line at 0.
  for (int k = 1; k <= kGridLines; ++k) {
    at = static_cast<std::int16_t>(at + kGridStep);
    graphics.DrawLine(at, 0, at, kPlotSize);
  }
  at = 0;
  for (int k = 1; k <= kGridLines; ++k) {
    at = static_cast<std::int16_t>(at + kGridStep);
    graphics.DrawLine(0, at, kPlotSize, at);
  }
  // The axes lie on the grid lines at 100, so they must come after them or grey would cover the
  // blue.
  graphics.SetDrawColor(kLightBlue);
  for (const Segment& s : kAxes) graphics.DrawLine(s.x1, s.y1, s.x2, s.y2);
}

}  // namespace slopewright
