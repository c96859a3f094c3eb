// The 200 x 200 pixel plot area in the top-left corner: a dark grey box with
// a 10-pixel grid, and two light blue axes crossing at pixel (100, 100).
// Line units map to pixels as x * 10 + 100 and 100 - y * 10.
#pragma once

#include "platform/Devices.h"

namespace slopewright {

inline constexpr int kPixelsPerUnit = 10;
inline constexpr int kOriginPixel = 100;
inline constexpr int kPlotSize = 200;

// Clears the text console and the screen, then draws the box, the 20
// vertical and 20 horizontal grid lines and the two axes, in that order. The
// drawing colour is left at 9 (light blue).
void DrawPlotArea(Devices devices);

}  // namespace slopewright
