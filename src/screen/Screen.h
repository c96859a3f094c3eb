// The screen: the picture, the painter that draws on it, and the drawing
// held for it. The graphics surface's text, lines and bars are held
// (HeldDrawing) and the console's glyph cells come in turn after them; the
// screen paints what is held before it hands out the picture or its
// changed mark, so whoever looks sees what drawing at once would have
// given. A fill that covers everything held while the picture is marked
// changed forgets it instead (HeldDrawing::ForgetUnder). Rectangles are
// inclusive of both corners and clipped to the screen; drawing never fails.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "screen/Framebuffer.h"
#include "screen/HeldDrawing.h"
#include "screen/Painter.h"
#include "screen/StrokeFont.h"

namespace slopewright {

class Screen {
 public:
  // A new black picture, or `picture` taken over as it stands (its row
  // memory reused; see TakePicture).
  Screen() : painter_(picture_) {}
  explicit Screen(Framebuffer picture) : picture_(std::move(picture)), painter_(picture_) {}
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Black, not yet presented, nothing held: the state of a new screen.
  void Reset() {
    held_.Forget();
    picture_.Reset();
  }

  // The picture with everything held painted, valid until the screen next
  // draws; the screen's own reference.
  const Framebuffer& Picture() {
    PaintHeld();
    return picture_;
  }

  // The picture as Picture() gives it, handed back to the caller: the
  // screen holds none after and may only be destroyed.
  Framebuffer TakePicture() && {
    PaintHeld();
    return std::move(picture_);
  }

  // Whether the picture changed since it was last presented (everything
  // held painted first), and marking it presented.
  bool Changed() {
    PaintHeld();
    return picture_.Changed();
  }
  void MarkPresented() {
    PaintHeld();
    picture_.MarkPresented();
  }

  // The stroked font Gothic text is painted in from now on (Painter).
  void UseStrokeFont(std::unique_ptr<StrokeFont> font) {
    PaintHeld();
    painter_.UseStrokeFont(std::move(font));
  }

  // Held, to be painted as Painter's operation of the same name paints it
  // with `state`.
  void DrawText(int x, int y, std::string_view text, const DrawingState& state) {
    held_.HoldText(x, y, text, state);
    PaintHeldIfFull();
  }
  void DrawLine(int x1, int y1, int x2, int y2, const DrawingState& state) {
    held_.HoldLine(x1, y1, x2, y2, state);
    PaintHeldIfFull();
  }
  void FillBar(int x1, int y1, int x2, int y2, const DrawingState& state) {
    held_.HoldBar(x1, y1, x2, y2, state);
    PaintHeldIfFull();
  }

  // The glyph cell (Painter::PaintGlyph) in its turn: held after what is
  // held, so a screen cleared unseen is spared the console's echo as well;
  // painted at once when nothing is held.
  void PaintGlyph(const GlyphPaint& glyph) {
    if (held_.Empty()) {
      painter_.PaintGlyph(glyph);
      return;
    }
    held_.HoldGlyph(glyph);
    PaintHeldIfFull();
  }

  // Fills the rectangle in `colour` at once (Framebuffer::Fill), after
  // painting what is held unless the fill lets it be forgotten.
  void Fill(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    if (!held_.Empty() && !held_.ForgetUnder(picture_, x1, y1, x2, y2)) held_.PaintInto(painter_);
    picture_.Fill(x1, y1, x2, y2, colour);
  }

  // Copies rows [from, from + count) to start at row `to`, after painting
  // what is held (Framebuffer::MoveRows).
  void MoveRows(int from, int to, int count) {
    PaintHeld();
    picture_.MoveRows(from, to, count);
  }

 private:
  void PaintHeld() {
    if (!held_.Empty()) [[unlikely]]
      held_.PaintInto(painter_);
  }
  void PaintHeldIfFull() {
    if (held_.Full()) [[unlikely]]
      held_.PaintInto(painter_);
  }

  Framebuffer picture_;
  Painter painter_;
  HeldDrawing held_;
};

}  // namespace slopewright
