// Drawing asked for but not yet painted: the operations in the order they
// were asked, each with the state it was asked in, the console's glyph cells
// among them in turn, and a rectangle holding every pixel they could change.
// Painting them later gives the pixels painting each at once would have
// given. A fill that covers that rectangle while the picture is marked
// changed makes them invisible and leaves the mark as it is, so they can be
// forgotten instead (ForgetUnder): a screen cleared before it is ever looked
// at, as in a replay that keeps only its last picture, costs no drawing.
// Rectangles are inclusive of both corners.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/Framebuffer.h"
#include "screen/Painter.h"

namespace slopewright {

class HeldDrawing {
 public:
  // How much is held at most before it is to be painted anyway (Full), so a
  // long run of drawing with no clear and no look keeps its memory flat.
  static constexpr std::size_t kMostHeld = 512;
  static constexpr std::size_t kMostHeldText = 16 * 1024;

  // Each holds one operation after those held, as Painter would draw it
  // with `state`: DrawText (the bytes are copied), DrawLine, FillBar, and
  // PaintGlyph (the glyph's rows are borrowed from its font).
  void HoldText(int x, int y, std::string_view text, const DrawingState& state);
  void HoldLine(int x1, int y1, int x2, int y2, const DrawingState& state);
  void HoldBar(int x1, int y1, int x2, int y2, const DrawingState& state);
  void HoldGlyph(const GlyphPaint& glyph);

  bool Empty() const { return held_.empty(); }
  // Whether the memory caps are reached: what is held is to be painted now.
  bool Full() const { return held_.size() >= kMostHeld || text_.size() >= kMostHeldText; }

  // For a fill of the rectangle (clipped to the screen) about to be made on
  // `picture`: when the rectangle is on the screen and holds every pixel the
  // held drawing could change, and the picture is marked changed, forgets
  // the drawing and returns true. Otherwise holds on to it and returns
  // false: it is then to be painted before the fill.
  bool ForgetUnder(const Framebuffer& picture, int x1, int y1, int x2, int y2);

  // Paints everything held with `painter`, in order, and forgets it (even
  // if painting throws, so the next drawing starts afresh).
  void PaintInto(Painter& painter);

  // Drops everything held unpainted.
  void Forget();

 private:
  struct Operation {
    enum class Kind : std::uint8_t { kText, kLine, kBar, kGlyph };
    Kind kind;
    DrawingState state;
    int x1;
    int y1;
    int x2;  // kLine and kBar
    int y2;
    std::uint32_t text_start;  // kText: its bytes in text_
    std::uint32_t text_length;
  };

  void Hold(Operation::Kind kind, int x1, int y1, int x2, int y2, const DrawingState& state, std::string_view text);
  // Widens area_ by the rectangle, cut to the screen.
  void HoldArea(long long x1, long long y1, long long x2, long long y2);

  std::vector<Operation> held_;
  std::string text_;                // the bytes of the held texts
  std::vector<GlyphPaint> glyphs_;  // the held glyphs, in order (kGlyph)
  // A rectangle on the screen holding every pixel the held drawing could
  // change (empty: left > right).
  struct Area {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
  };
  Area area_;
};

}  // namespace slopewright
