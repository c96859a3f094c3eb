// How the 640 x 480 picture fills a window's pixels. Exact: the largest
// whole factor that fits, every picture pixel a square of window pixels.
// Fit: the largest 4:3 rectangle that fits, made "sharp bilinear" — each
// pixel enlarged by the next whole factor up, then smoothly reduced, so
// pixel edges blur over at most one window pixel. Either way the picture is
// centred on black.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "screen/Framebuffer.h"

namespace slopewright {

enum class Scaling : std::uint8_t { kExact, kFit };

// A rectangle of window pixels; half-open: [left, left + width).
struct Placement {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Where the picture goes in a window of that many pixels; a window smaller
// than the picture gets it at 1 x, cut off at the right and bottom.
Placement PlacePicture(Scaling scaling, int window_width, int window_height);

// Exact where its whole factor covers at least half of the window, else fit.
// On a 1366 x 768 screen exact stays at 1 x (29 % of it): fit.
Scaling ChooseScaling(int window_width, int window_height);

// 32-bit pixels of a window, row by row, `pitch` pixels apart.
struct PixelRows {
  std::uint32_t* pixels;
  int width;
  int height;
  int pitch;
};

// Draws the picture into `rows`, black around it. `colours` holds the 16
// palette colours in the window's format, 8 bits per channel in separate
// bytes, so fit can blend them byte by byte.
void DrawPicture(const Framebuffer& picture, Scaling scaling, const std::array<std::uint32_t, 16>& colours,
                 PixelRows rows);

}  // namespace slopewright
