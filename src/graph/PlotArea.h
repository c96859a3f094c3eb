// The 200 x 200 pixel plot area in the top-left corner: a dark grey box with
// a 10-pixel grid, and two light blue axes crossing at pixel (100, 100).
// Line units map to pixels as x * 10 + 100 and 100 - y * 10.
#pragma once

#include "console/Devices.h"
#include "num/Working.h"

namespace slopewright {

inline constexpr int kPixelsPerUnit = 10;
inline constexpr int kOriginPixel = 100;
inline constexpr int kPlotSize = 200;

// The mapping from line units to screen pixels, in the working precision and
// not rounded: each is the one or two operations written, in that order.
// PixelExtent(d) = d * 10, a distance along either axis (the sweep's step).
// PixelX(x) = x * 10 + 100; PixelY(y) = 100 - y * 10 (pixel rows run down).
Working PixelExtent(Working units);
Working PixelX(Working x);
Working PixelY(Working y);

// Clears the text console and the screen, then draws the box, the 20
// vertical and 20 horizontal grid lines and the two axes, in that order. The
// drawing colour is left at 9 (light blue).
void DrawPlotArea(Devices devices);

}  // namespace slopewright
