#include "screen/GlyphStamps.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <span>
#include <utility>

namespace slopewright {

bool GlyphStamps::Draw(Framebuffer& picture, const StrokeFont::GlyphPlace& place, int size, std::uint8_t colour) {
  std::unique_ptr<SizeStamps>& table = sizes_[static_cast<std::size_t>(std::clamp(size, 1, 10) - 1)];
  if (!table) table = std::make_unique<SizeStamps>();
  Stamp& stamp = (*table)[static_cast<std::size_t>(place.code - StrokeFont::kFirstCode)];
  if (!stamp.made) Make(stamp, place.code, size);
  if (stamp.stride == 0) return true;  // a glyph without strokes draws nothing anywhere
  const int x = place.pen + stamp.left;
  const int y = place.baseline + stamp.top;
  if (x < 0 || place.pen + stamp.right >= Framebuffer::kWidth || y < 0 ||
      place.baseline + stamp.bottom >= Framebuffer::kHeight) {
    return false;
  }
  const int rows = stamp.bottom - stamp.top + 1;
  const auto bits =
      std::span(bits_).subspan(stamp.first, static_cast<std::size_t>(rows) * static_cast<std::size_t>(stamp.stride));
  picture.PlotBitRows(x, y, bits, stamp.stride, colour);
  return true;
}

void GlyphStamps::Make(Stamp& stamp, int code, int size) {
  stamp.made = true;
  font_.GlyphInto(segments_, code, size);
  if (segments_.empty()) return;

  int left = segments_.front().x1;
  int right = left;
  int top = segments_.front().y1;
  int bottom = top;
  for (const StrokeSegment& s : segments_) {
    left = std::min(left, std::min(s.x1, s.x2));
    right = std::max(right, std::max(s.x1, s.x2));
    top = std::min(top, std::min(s.y1, s.y2));
    bottom = std::max(bottom, std::max(s.y1, s.y2));
  }
  const auto stride = static_cast<std::size_t>((right - left + 8) / 8);
  const std::size_t first = bits_.size();
  bits_.resize(first + stride * static_cast<std::size_t>(bottom - top + 1), 0);
  std::uint8_t* const box = bits_.data() + first;
  const auto set = [box, stride](std::size_t row, unsigned column) {
    box[row * stride + column / 8] |= static_cast<std::uint8_t>(0x80u >> (column % 8));
  };

  // Each segment as the surface draws a line: Bresenham's, stepping along
  // the longer extent from the end that is lower on it, both ends included.
  // Rows and columns count from the box's top-left corner.
  for (StrokeSegment s : segments_) {
    const int dx = std::abs(s.x2 - s.x1);
    const int dy = std::abs(s.y2 - s.y1);
    const bool x_major = dx >= dy;
    if ((x_major && s.x1 > s.x2) || (!x_major && s.y1 > s.y2)) {
      std::swap(s.x1, s.x2);
      std::swap(s.y1, s.y2);
    }
    auto column = static_cast<unsigned>(s.x1 - left);
    auto row = static_cast<std::size_t>(s.y1 - top);
    if (x_major) {
      // Left to right; the row moves up or down by one on a minor step.
      const bool down = s.y1 <= s.y2;
      int error = dx / 2;
      for (int i = 0; i <= dx; ++i, ++column) {
        set(row, column);
        error -= dy;
        if (error < 0) {
          error += dx;
          row = down ? row + 1 : row - 1;  // past the last pixel it may leave the box, unused
        }
      }
    } else {
      // Top to bottom; the column moves left or right by one on a minor step.
      const bool right_ward = s.x1 <= s.x2;
      int error = dy / 2;
      for (int i = 0; i <= dy; ++i, ++row) {
        set(row, column);
        error -= dx;
        if (error < 0) {
          error += dy;
          column = right_ward ? column + 1 : column - 1;
        }
      }
    }
  }

  stamp.left = static_cast<std::int16_t>(left);
  stamp.top = static_cast<std::int16_t>(top);
  stamp.right = static_cast<std::int16_t>(right);
  stamp.bottom = static_cast<std::int16_t>(bottom);
  stamp.stride = static_cast<std::int16_t>(stride);
  stamp.first = static_cast<std::uint32_t>(first);
}

}  // namespace slopewright
