#include "screen/Painter.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <utility>

#include "screen/BitmapGlyphs.h"

namespace slopewright {

namespace {

constexpr int kRight = Framebuffer::kWidth - 1;
constexpr int kBottom = Framebuffer::kHeight - 1;
constexpr int kBitmapCell = 8;

bool OutsideSixteenBits(long long value) { return value < -32768 || value > 32767; }

struct Point {
  long long x;
  long long y;
};

// Moves an end of the line (extents dx, dy) onto each screen edge it lies
// beyond, in x first and then in y. False when the line misses the screen.
bool ClipEnd(Point& end, long long dx, long long dy) {
  if (end.x < 0 || end.x > kRight) {
    const long long edge = end.x < 0 ? 0 : kRight;
    end.y += (edge - end.x) * dy / dx;
    end.x = edge;
  }
  if (end.y < 0 || end.y > kBottom) {
    const long long edge = end.y < 0 ? 0 : kBottom;
    end.x += (edge - end.y) * dx / dy;
    end.y = edge;
  }
  return Framebuffer::Contains(static_cast<int>(end.x), static_cast<int>(end.y));
}

}  // namespace

void Painter::UseStrokeFont(std::unique_ptr<StrokeFont> font) {
  // The stamps refer to the font they were made of: they go first.
  stamps_.reset();
  stroke_font_ = std::move(font);
  if (stroke_font_) stamps_ = std::make_unique<GlyphStamps>(*stroke_font_);
}

void Painter::DrawText(int x, int y, std::string_view text, const DrawingState& state) {
  if (state.font == TextFont::kGothic) {
    DrawStrokedText(x, y, text, state);
  } else {
    DrawBitmapText(x, y, text, state);
  }
}

void Painter::DrawStrokedText(int x, int y, std::string_view text, const DrawingState& state) {
  if (!stroke_font_) return;
  stroke_font_->PlaceInto(places_, x, y, text, state.size);
  for (const StrokeFont::GlyphPlace& place : places_) {
    if (stamps_->Draw(picture_, place, state.size, state.colour)) continue;
    // Not wholly on the screen: stroke by stroke, each clipped as a line.
    stroke_font_->GlyphInto(strokes_, place.code, state.size);
    for (const StrokeSegment& s : strokes_) {
      DrawLine(place.pen + s.x1, place.baseline + s.y1, place.pen + s.x2, place.baseline + s.y2, state.colour);
    }
  }
}

void Painter::DrawBitmapText(int x, int y, std::string_view text, const DrawingState& state) {
  const int size = state.size;
  const int cell = kBitmapCell * size;
  std::size_t i = 0;
  if (x >= 0 && x <= Framebuffer::kWidth - cell && y >= 0 && y <= Framebuffer::kHeight - cell) {
    // The cells wholly on the screen, as nearly all text is, as one image of
    // bits, each row of the picture looked up once for the whole line: a
    // glyph row is `size` bytes of it, each bit widened to `size` bits, and
    // is repeated on `size` rows.
    constexpr std::size_t kMostBytes = Framebuffer::kWidth / 8;
    const auto cells = std::min(text.size(), static_cast<std::size_t>((Framebuffer::kWidth - x) / cell));
    const auto stride = cells * static_cast<std::size_t>(size);
    std::array<std::uint8_t, kMostBytes * kBitmapCell * 10> bits;  // each byte written before it is read
    if (size == 1) {
      for (std::size_t c = 0; c < cells; ++c) {
        const Glyph8x8& glyph = kGlyphs8x8[static_cast<std::uint8_t>(text[c])];
        for (std::size_t row = 0; row < kBitmapCell; ++row) bits[row * cells + c] = glyph[row];
      }
    } else {
      for (std::size_t row = 0; row < kBitmapCell; ++row) {
        std::uint8_t* const line = bits.data() + row * static_cast<std::size_t>(size) * stride;
        std::fill_n(line, stride, 0);
        for (std::size_t c = 0; c < cells; ++c) {
          const std::uint8_t glyph_row = kGlyphs8x8[static_cast<std::uint8_t>(text[c])][row];
          for (int bit = 0; bit < 8; ++bit) {
            if (!(glyph_row & (0x80 >> bit))) continue;
            for (int wide = 0; wide < size; ++wide) {
              const std::size_t at =
                  c * static_cast<std::size_t>(size) * 8 + static_cast<std::size_t>(bit * size + wide);
              line[at / 8] |= static_cast<std::uint8_t>(0x80u >> (at % 8));
            }
          }
        }
        for (int copy = 1; copy < size; ++copy)
          std::copy_n(line, stride, line + static_cast<std::size_t>(copy) * stride);
      }
    }
    picture_.PlotBitRows(x, y, std::span(bits).first(stride * static_cast<std::size_t>(cell)), static_cast<int>(stride),
                         state.colour);
    i = cells;
  }
  for (; i < text.size(); ++i) {
    const long long left = x + static_cast<long long>(i) * cell;
    if (left > kRight) break;
    const Glyph8x8& glyph = kGlyphs8x8[static_cast<std::uint8_t>(text[i])];
    for (int row = 0; row < kBitmapCell; ++row) {
      // Each glyph row is `size` pixel rows of cells `size` pixels wide.
      for (int py = y + row * size; py < y + (row + 1) * size; ++py) {
        picture_.PlotGlyphRow(static_cast<int>(left), py, glyph[static_cast<std::size_t>(row)], size, state.colour);
      }
    }
  }
}

void Painter::DrawLine(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  // Both ends on the screen, as nearly every stroke of text: nothing to clip.
  if (Framebuffer::Contains(x1, y1) && Framebuffer::Contains(x2, y2)) {
    PlotLine(x1, y1, x2, y2, colour);
    return;
  }
  const long long dx = static_cast<long long>(x2) - x1;
  const long long dy = static_cast<long long>(y2) - y1;
  if (OutsideSixteenBits(dx) || OutsideSixteenBits(dy)) return;

  Point a{x1, y1};
  Point b{x2, y2};
  // Both ends beyond the same edge: nothing of the line is on the screen.
  if ((a.x < 0 && b.x < 0) || (a.x > kRight && b.x > kRight) || (a.y < 0 && b.y < 0) ||
      (a.y > kBottom && b.y > kBottom)) {
    return;
  }
  if (!ClipEnd(a, dx, dy) || !ClipEnd(b, dx, dy)) return;
  PlotLine(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y), colour);
}

// Bresenham's line from (x1, y1) to (x2, y2), both ends included, stepping
// along the longer extent. It always steps from the end that is lower on that
// extent, so a line and its reverse cover the same pixels. The clipping has
// put both ends on the screen, so the picture steps it without bounds checks.
void Painter::PlotLine(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  const bool x_major = std::abs(x2 - x1) >= std::abs(y2 - y1);
  if ((x_major && x1 > x2) || (!x_major && y1 > y2)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  picture_.PlotLine(x1, y1, x2, y2, colour);
}

void Painter::FillBar(int x1, int y1, int x2, int y2, const DrawingState& state) {
  const int left = std::max(x1, 0);
  const int top = std::max(y1, 0);
  const int right = std::min(x2, kRight);
  const int bottom = std::min(y2, kBottom);
  // A solid pattern, as in every bar the program fills: one fill.
  if (state.bar_rows == kSolidFill) {
    picture_.Fill(left, top, right, bottom, state.bar_colour);
    return;
  }
  for (int y = top; y <= bottom; ++y) {
    const std::size_t pattern_row = static_cast<std::size_t>(y % 8);
    const std::uint8_t row = state.bar_rows[pattern_row];
    if (row == kSolidFill[pattern_row]) {
      picture_.Fill(left, y, right, y, state.bar_colour);
      continue;
    }
    for (int x = left; x <= right; ++x) {
      if (row & (0x80 >> (x % 8))) picture_.Plot(x, y, state.bar_colour);
    }
  }
}

}  // namespace slopewright
