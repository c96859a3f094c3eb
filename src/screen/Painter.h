// Draws on a framebuffer at once, through the screen's edges: lines, bars
// with patterns, text in the bitmap or the stroked font, and the console's
// glyph cells. Drawing never fails: what lies off the screen is dropped.
// Rectangles are inclusive of both corners; coordinates may lie anywhere in
// int, and every operation draws exactly the on-screen part of what it
// would draw on an unbounded picture.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "screen/Framebuffer.h"
#include "screen/GlyphStamps.h"
#include "screen/Palette.h"
#include "screen/StrokeFont.h"

namespace slopewright {

// The two fonts: the 8 x 8 bitmap font and the Gothic stroked font. The
// numbers are the ones the trace shows.
enum class TextFont : std::uint8_t { kBitmap = 0, kGothic = 4 };

// Eight rows of 8 bits, the top row first and the leftmost pixel the high bit.
using BarPattern = std::array<std::uint8_t, 8>;

// Every bit set: bars filled with it are solid.
inline constexpr BarPattern kSolidFill{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// What text and bars are drawn with: the colour (0-15) of lines and text,
// the text's font and size (1-10), and the bars' pattern and colour.
struct DrawingState {
  std::uint8_t colour = kWhite;
  TextFont font = TextFont::kBitmap;
  int size = 1;
  BarPattern bar_rows = kSolidFill;
  std::uint8_t bar_colour = kWhite;
};

// A glyph cell eight pixels wide, a byte a row from y down, bit 7 at x: set
// bits become `ink`, the others `paper`. Its rows are a font's, which
// outlives any picture.
struct GlyphPaint {
  int x;
  int y;
  std::span<const std::uint8_t> rows;
  std::uint8_t ink;
  std::uint8_t paper;
};

class Painter {
 public:
  // Draws on `picture`, which must outlive the painter.
  explicit Painter(Framebuffer& picture) : picture_(picture) {}
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // The stroked font that Gothic text is drawn in from now on. Until one is
  // given, Gothic text draws nothing.
  void UseStrokeFont(std::unique_ptr<StrokeFont> font);

  // Line with both ends included, clipped to the screen: an end off the
  // screen is moved onto each edge it lies beyond (x first, then y), its
  // other coordinate changed by (edge - own) * other extent / own extent,
  // truncated toward zero. Nothing is drawn if x2 - x1 or y2 - y1 lies
  // outside -32768 ... 32767. A line and its reverse cover the same pixels.
  void DrawLine(int x1, int y1, int x2, int y2, std::uint8_t colour);

  // Text of code page 437 bytes in the state's font, size and colour.
  // Bitmap font: cells of 8 * size pixels, the first cell's top-left pixel
  // at (x, y), glyph pixels off the screen cut one by one. Gothic: starts at
  // x with its baseline at y + (ascent + descent) * factor (see
  // StrokeFont::PlaceInto); its strokes are 1-pixel lines clipped as
  // DrawLine clips.
  void DrawText(int x, int y, std::string_view text, const DrawingState& state);

  // Paints the pattern's set bits in the state's bar colour over every
  // on-screen pixel with x1 <= x <= x2 and y1 <= y <= y2, the pattern
  // repeated every 8 pixels from the screen's top-left corner; clear bits
  // are left as they are.
  void FillBar(int x1, int y1, int x2, int y2, const DrawingState& state);

  // The glyph cell, ink on paper; pixels off the screen are cut one by one.
  void PaintGlyph(const GlyphPaint& glyph) {
    picture_.PaintGlyph(glyph.x, glyph.y, glyph.rows, glyph.ink, glyph.paper);
  }

 private:
  void DrawStrokedText(int x, int y, std::string_view text, const DrawingState& state);
  void DrawBitmapText(int x, int y, std::string_view text, const DrawingState& state);
  // Both ends on the screen: steps from the end lower on the longer extent.
  void PlotLine(int x1, int y1, int x2, int y2, std::uint8_t colour);

  Framebuffer& picture_;
  std::unique_ptr<StrokeFont> stroke_font_;
  std::unique_ptr<GlyphStamps> stamps_;  // of stroke_font_, made with it
  // The stroked text being drawn: where its glyphs stand, and the strokes of
  // a glyph that is drawn stroke by stroke.
  std::vector<StrokeFont::GlyphPlace> places_;
  std::vector<StrokeSegment> strokes_;
};

}  // namespace slopewright
