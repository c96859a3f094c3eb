// The 640 x 480, 16-colour graphics screen the program draws on. Coordinates
// are 16-bit signed, (0, 0) the top-left pixel. Drawing never fails: what
// lies off the screen is dropped. Rectangles are inclusive of both corners.
// Drawing changes the picture as if at once, but the screen shows it only
// from the console's next wait on, when the console presents the picture
// (Console.h). The surface hands text, lines and bars to the picture to be
// drawn when the picture is next looked at or changed by anyone else
// (Framebuffer::Defer), and takes the console's echo on after them, so a
// screen cleared before it is ever looked at, as in a replay that keeps only
// its last picture, costs no drawing at all. Whoever keeps the picture past
// the surface settles it (Framebuffer::Settle) while the surface is there:
// the surface takes with it what it still holds.
//
// If opening failed, the first call of any other operation writes
// "VDR Error: Graphics not initialized (use InitGraph)" and ends the program
// with exit status 1.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "screen/Framebuffer.h"
#include "screen/GlyphStamps.h"
#include "screen/GraphicsDisplay.h"
#include "screen/Palette.h"
#include "screen/StrokeFont.h"
#include "trace/Trace.h"

namespace slopewright {

// The two fonts: the 8 x 8 bitmap font and the Gothic stroked font. The
// numbers are the ones the trace shows.
enum class TextFont : std::uint8_t { kBitmap = 0, kGothic = 4 };

// Text runs left to right; it is the only direction the program uses.
enum class TextDirection : std::uint8_t { kHorizontal = 0 };

// Eight rows of 8 bits, the top row first and the leftmost pixel the high bit.
using BarPattern = std::array<std::uint8_t, 8>;

// Every bit set: bars filled with it are solid.
inline constexpr BarPattern kSolidFill{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

class GraphicsSurface : private PendingDrawing {
 public:
  // `load_gothic` provides the Gothic font on the first request for it (and
  // again on the next request after a failure).
  GraphicsSurface(Framebuffer& picture, GraphicsDisplay& display, Trace* trace, StrokeFontLoader load_gothic);
  // The drawing still held is dropped, not put into the picture: the
  // picture, which outlives the surface, no longer counts on it.
  ~GraphicsSurface();
  GraphicsSurface(const GraphicsSurface&) = delete;
  GraphicsSurface& operator=(const GraphicsSurface&) = delete;

  // Driver 0 detects the display. On success the screen is black and the
  // drawing state is DrawingState's defaults: white lines and text in the
  // bitmap font at size 1, solid white bars. The path is not consulted.
  bool InitGraph(int driver, std::string_view path);

  // Fills the screen with colour 0.
  void ClearGraph();

  // Colour (0-15) of lines and text.
  void SetDrawColor(int colour);

  // The bitmap font (cells of 8 * size pixels) or the Gothic stroked font
  // (scaled by size); sizes outside 1-10 count as the nearest. When the
  // Gothic font cannot be loaded, or the font is neither, the style becomes
  // the bitmap font at size 1.
  void SetTextFont(TextFont font, TextDirection direction, int size);

  // Text of code page 437 bytes. Bitmap font: the first cell's top-left pixel
  // is (x, y) and glyph pixels off the screen are cut one by one. Gothic: starts
  // at x with its baseline at y + (ascent + descent) * factor (see
  // StrokeFont::PlaceInto); its strokes are 1-pixel lines in the current colour,
  // clipped exactly as DrawLine clips.
  void DrawText(int x, int y, std::string_view text);

  // Line with both ends included, clipped to the screen: an end off the
  // screen is moved onto each edge it lies beyond, its other coordinate
  // changed by (edge - own) * other extent / own extent, truncated toward
  // zero. Nothing is drawn if x2 - x1 or y2 - y1 lies outside -32768 ... 32767.
  void DrawLine(int x1, int y1, int x2, int y2);

  // FillBar paints the pattern's set bits in `colour`, repeated every 8
  // pixels from the screen's top-left corner.
  void SetBarPattern(const BarPattern& rows, int colour);

  // Fills every on-screen pixel with x1 <= x <= x2 and y1 <= y <= y2.
  void FillBar(int x1, int y1, int x2, int y2);

 private:
  // What the drawing operations use; InitGraph resets it to these values.
  struct DrawingState {
    std::uint8_t colour = kWhite;
    TextFont font = TextFont::kBitmap;
    int size = 1;
    BarPattern bar_rows = kSolidFill;
    std::uint8_t bar_colour = kWhite;
  };

  // A drawing operation held for later, with the state it was asked in.
  struct HeldDrawing {
    enum class Kind : std::uint8_t { kText, kLine, kBar, kGlyph };
    Kind kind;
    DrawingState state;
    int x1;
    int y1;
    int x2;  // kLine and kBar; kGlyph: its cell's right and bottom
    int y2;
    std::uint32_t text_start;  // kText: its bytes in held_text_
    std::uint32_t text_length;
  };

  void RequireOpen();
  // Holds drawing in the current state for the picture to have done later.
  void Hold(HeldDrawing::Kind kind, int x1, int y1, int x2, int y2, std::string_view text = {});
  void DrawInto(Framebuffer& picture) override;
  void Forget() override;
  bool HoldGlyph(const GlyphPaint& glyph) override;
  bool Within(int x1, int y1, int x2, int y2) const override;
  // Widens held_area_ by the rectangle (inclusive), cut to the screen.
  void HoldArea(long long x1, long long y1, long long x2, long long y2);

  void PaintText(int x, int y, std::string_view text, const DrawingState& state);
  void PaintBitmapText(int x, int y, std::string_view text, const DrawingState& state);
  void PaintBar(int x1, int y1, int x2, int y2, const DrawingState& state);
  void DrawClippedLine(int x1, int y1, int x2, int y2, std::uint8_t colour);
  void PlotLine(int x1, int y1, int x2, int y2, std::uint8_t colour);

  Framebuffer& picture_;
  GraphicsDisplay& display_;
  Trace* trace_;
  StrokeFontLoader load_gothic_;

  bool open_ = false;
  DrawingState state_;
  std::unique_ptr<StrokeFont> gothic_;   // loaded at the first successful request
  std::unique_ptr<GlyphStamps> stamps_;  // of gothic_, made with it
  // The Gothic text being drawn: where its glyphs stand, and the strokes of
  // a glyph that is drawn stroke by stroke.
  std::vector<StrokeFont::GlyphPlace> places_;
  std::vector<StrokeSegment> strokes_;
  // The drawing held for the picture, in the order it was asked for, and
  // the bytes of its texts.
  std::vector<HeldDrawing> held_;
  std::string held_text_;
  std::vector<GlyphPaint> held_glyphs_;  // the console's, taken on in turn, in order (kGlyph)
  // A rectangle on the screen holding every pixel the held drawing could
  // change (empty: left > right).
  struct Area {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
  };
  Area held_area_;
};

}  // namespace slopewright
