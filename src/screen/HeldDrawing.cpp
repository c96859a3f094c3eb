/*
 * Queues drawing instead of painting it: each Hold call appends an operation and widens one shared
 * bounding rectangle. The queue then ends in one of two ways, replayed in order through a Painter
 * or dropped when a fill hides it all. Text bytes and glyph cells sit in side buffers that the
 * operations refer to by offset or by order, so all of these are filled and emptied together.
 */
#include "screen/HeldDrawing.h"

#include <algorithm>

namespace slopewright {

namespace {
constexpr int kRight = Framebuffer::kWidth - 1;
constexpr int kBottom = Framebuffer::kHeight - 1;
constexpr int kBitmapCell = 8;
}  // namespace

void HeldDrawing::HoldText(int x, int y, std::string_view text, const DrawingState& state) {
  if (state.font == TextFont::kGothic) {
    // Strokes may reach past a glyph's room: anywhere on the screen.
    HoldArea(0, 0, kRight, kBottom);
  } else if (!text.empty()) {
    // In long long, since a long text at a large size could overflow int. Three characters of size
    // 2 at x = 10 have 16-pixel cells and reach x = 10 + 48 - 1 = 57.
    const long long cell = static_cast<long long>(kBitmapCell) * state.size;
    HoldArea(x, y, x + static_cast<long long>(text.size()) * cell - 1, y + cell - 1);
  }
  Hold(Operation::Kind::kText, x, y, 0, 0, state, text);
}

void HeldDrawing::HoldLine(int x1, int y1, int x2, int y2, const DrawingState& state) {
  HoldArea(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  Hold(Operation::Kind::kLine, x1, y1, x2, y2, state, {});
}

void HeldDrawing::HoldBar(int x1, int y1, int x2, int y2, const DrawingState& state) {
  HoldArea(x1, y1, x2, y2);
  Hold(Operation::Kind::kBar, x1, y1, x2, y2, state, {});
}

void HeldDrawing::HoldGlyph(const GlyphPaint& glyph) {
  glyphs_.push_back(glyph);
  const int x2 = glyph.x + 7;
  const int y2 = glyph.y + static_cast<int>(glyph.rows.size()) - 1;
  HoldArea(glyph.x, glyph.y, x2, y2);
  Hold(Operation::Kind::kGlyph, glyph.x, glyph.y, x2, y2, {}, {});
}

void HeldDrawing::Hold(Operation::Kind kind, int x1, int y1, int x2, int y2, const DrawingState& state,
                       std::string_view text) {
  // The start is an offset, which stays right when text_ reallocates, and it must be read before
  // the bytes are appended below.
  held_.push_back(
      {kind, state, x1, y1, x2, y2, static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(text.size())});
  text_ += text;
}

void HeldDrawing::HoldArea(long long x1, long long y1, long long x2, long long y2) {
  const long long left = std::max(x1, 0LL);
  const long long top = std::max(y1, 0LL);
  const long long right = std::min(x2, static_cast<long long>(kRight));
  const long long bottom = std::min(y2, static_cast<long long>(kBottom));
  if (left > right || top > bottom) return;  // nothing of it on the screen
  Area& area = area_;
  // The first rectangle replaces the empty one: merging with its zeros would stretch the area to
  // the top-left corner.
  if (area.left > area.right) {
    area = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
    return;
  }
  area.left = std::min(area.left, static_cast<int>(left));
  area.top = std::min(area.top, static_cast<int>(top));
  area.right = std::max(area.right, static_cast<int>(right));
  area.bottom = std::max(area.bottom, static_cast<int>(bottom));
}

bool HeldDrawing::ForgetUnder(const Framebuffer& picture, int x1, int y1, int x2, int y2) {
  // After this cut, a fill wholly off the screen has crossed corners and is refused below.
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kRight);
  y2 = std::min(y2, kBottom);
  // A picture already marked changed stays so under the fill, drawing or no.
  if (!picture.Changed() || x1 > x2 || y1 > y2) return false;
  // Drawing none of whose pixels lie on the screen is covered by any fill.
  const bool covered =
      area_.left > area_.right || (area_.left >= x1 && area_.top >= y1 && area_.right <= x2 && area_.bottom <= y2);
  if (!covered) return false;
  Forget();
  return true;
}

void HeldDrawing::PaintInto(Painter& painter) {
  // The destructor runs on return and on a throw alike, after the loop has finished reading the
  // buffers.
  struct ForgetAfterwards {
    HeldDrawing& held;
    ~ForgetAfterwards() { held.Forget(); }
  } forget_afterwards{*this};
  std::size_t next_glyph = 0;
  for (const Operation& held : held_) {
    switch (held.kind) {
      case Operation::Kind::kText:
        painter.DrawText(held.x1, held.y1, std::string_view(text_).substr(held.text_start, held.text_length),
                         held.state);
        break;
      case Operation::Kind::kLine:
        painter.DrawLine(held.x1, held.y1, held.x2, held.y2, held.state.colour);
        break;
      case Operation::Kind::kBar:
        painter.FillBar(held.x1, held.y1, held.x2, held.y2, held.state);
        break;
      case Operation::Kind::kGlyph:
        // The nth kGlyph operation owns glyphs_[n], so this index advances only here.
        painter.PaintGlyph(glyphs_[next_glyph++]);
        break;
    }
  }
}

void HeldDrawing::Forget() {
  held_.clear();
  text_.clear();
  glyphs_.clear();
  // Back to right = -1, which HoldArea and ForgetUnder read as empty.
  area_ = {};
}

}  // namespace slopewright
