#include "platform/Framebuffer.h"

#include <algorithm>
#include <cstring>

namespace slopewright {

void Framebuffer::MoveRows(int from, int to, int count) {
  if (count <= 0) return;
  std::memmove(&pixels_[static_cast<std::size_t>(to) * kWidth], &pixels_[static_cast<std::size_t>(from) * kWidth],
               static_cast<std::size_t>(count) * kWidth);
  changed_ = true;
}

void Framebuffer::Fill(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kWidth - 1);
  y2 = std::min(y2, kHeight - 1);
  if (x1 > x2) return;
  for (int y = y1; y <= y2; ++y) {
    auto first = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * kWidth + x1;
    auto last = first + (x2 - x1 + 1);
    if (std::find_if(first, last, [colour](std::uint8_t p) { return p != colour; }) == last) continue;
    std::fill(first, last, colour);
    changed_ = true;
  }
}

}  // namespace slopewright
