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
  // Rows already in the colour are compared with memcmp, which is many times
  // quicker than a byte loop: the screen is cleared a dozen times a run.
  std::array<std::uint8_t, kWidth> filled;
  filled.fill(colour);
  const std::size_t length = static_cast<std::size_t>(x2) - static_cast<std::size_t>(x1) + 1;
  for (int y = y1; y <= y2; ++y) {
    std::uint8_t* first = &pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x1)];
    if (std::memcmp(first, filled.data(), length) == 0) continue;
    std::memcpy(first, filled.data(), length);
    changed_ = true;
  }
}

}  // namespace slopewright
