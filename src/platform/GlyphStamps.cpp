/*
 * Draws stroked glyphs from bitmaps that are built once and then reused. Draw picks the stamp for
 * a size and code, has Make rasterise the font's segments on first use, and hands the bit rows to
 * the picture's PlotBitRows. The stamps share one growing bit buffer, and each keeps its box
 * relative to the pen and baseline, so one bitmap serves every position and colour. A false result
 * means nothing was drawn and the glyph is left to the caller.
 */
#include "platform/GlyphStamps.h"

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
  // The whole box must be on the screen, because PlotBitRows does not check its rows or left edge.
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
  // Set before the early return, so a glyph without strokes is asked of the font only once.
  stamp.made = true;
  font_.GlyphInto(segments_, code, size);
  if (segments_.empty()) return;

  int left = segments_.front().x1;
  int right = left;
  int top = segments_.front().y1;
  int bottom = top;
  for (const StrokeSegment& s : segments_) {
    left = std::min({left, s.x1, s.x2});
    right = std::max({right, s.x1, s.x2});
    top = std::min({top, s.y1, s.y2});
    bottom = std::max({bottom, s.y1, s.y2});
  }
  // Width rounded up to whole bytes: right - left = 7 is eight pixels and gives 1, while 8 gives
  // 2.
  const auto stride = static_cast<std::size_t>((right - left + 8) / 8);
  // Kept as an index, since a later resize may move the buffer.
  const std::size_t first = bits_.size();
  bits_.resize(first + stride * static_cast<std::size_t>(bottom - top + 1), 0);
  std::uint8_t* const box = bits_.data() + first;

  // Each segment as the surface draws a line: Bresenham's, stepping along
  // the longer extent from the end that is lower on it, both ends included.
  for (StrokeSegment s : segments_) {
    const bool x_major = std::abs(s.x2 - s.x1) >= std::abs(s.y2 - s.y1);
    if ((x_major && s.x1 > s.x2) || (!x_major && s.y1 > s.y2)) {
      std::swap(s.x1, s.x2);
      std::swap(s.y1, s.y2);
    }
    const int major = std::max(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1));
    const int minor = std::min(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1));
    // Positions within the box, so every step stays inside it.
    auto column = static_cast<unsigned>(s.x1 - left);
    std::uint8_t* row = box + static_cast<std::size_t>(s.y1 - top) * stride;
    const int step_column = s.x1 <= s.x2 ? 1 : -1;
    const std::ptrdiff_t step_row =
        s.y1 <= s.y2 ? static_cast<std::ptrdiff_t>(stride) : -static_cast<std::ptrdiff_t>(stride);
    // With major 4 and minor 2 the error starts at 2 and the minor steps follow the second and
    // fourth pixels.
    int error = major / 2;
    for (int i = 0; i <= major; ++i) {
      row[column / 8] |= static_cast<std::uint8_t>(0x80u >> (column % 8));
      error -= minor;
      const bool step_minor = error < 0;
      if (step_minor) error += major;
      if (x_major) {
        column += static_cast<unsigned>(step_column);
        if (step_minor) row += step_row;
      } else {
        row += step_row;
        // The step after the last pixel can go left of column 0; the unsigned value wraps, and the
        // loop ends before it is used.
        if (step_minor) column += static_cast<unsigned>(step_column);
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
