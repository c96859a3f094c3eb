// The 640 x 480, 16-colour graphics screen the program draws on. Coordinates
// are 16-bit signed, (0, 0) the top-left pixel. Drawing never fails: what
// lies off the screen is dropped. Rectangles are inclusive of both corners.
// Drawing changes the picture at once, but the screen shows it only from the
// console's next wait on, when the console presents the picture (Console.h).
//
// If opening failed, the first call of any other operation writes
// "VDR Error: Graphics not initialized (use InitGraph)" and ends the program
// with exit status 1.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Framebuffer.h"
#include "platform/GlyphStamps.h"
#include "platform/Host.h"
#include "platform/Palette.h"
#include "platform/StrokeFont.h"
#include "platform/Trace.h"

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

class GraphicsSurface {
 public:
  // `load_gothic` provides the Gothic font on the first request for it (and
  // again on the next request after a failure).
  GraphicsSurface(Framebuffer& picture, Host& host, Trace* trace, StrokeFontLoader load_gothic = LoadGothicFont);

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
  // StrokeFont::Layout); its strokes are 1-pixel lines in the current colour,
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
  void RequireOpen();
  void DrawClippedLine(int x1, int y1, int x2, int y2);
  void PlotLine(int x1, int y1, int x2, int y2);
  void DrawBitmapText(int x, int y, std::string_view text);

  Framebuffer& picture_;
  Host& host_;
  Trace* trace_;
  StrokeFontLoader load_gothic_;
  // What the drawing operations use; InitGraph resets it to these values.
  struct DrawingState {
    std::uint8_t colour = kWhite;
    TextFont font = TextFont::kBitmap;
    int size = 1;
    BarPattern bar_rows = kSolidFill;
    std::uint8_t bar_colour = kWhite;
  };

  bool open_ = false;
  DrawingState state_;
  std::unique_ptr<StrokeFont> gothic_;   // loaded at the first successful request
  std::unique_ptr<GlyphStamps> stamps_;  // of gothic_, made with it
  // The Gothic text being drawn: where its glyphs stand, and the strokes of
  // a glyph that is drawn stroke by stroke.
  std::vector<StrokeFont::GlyphPlace> places_;
  std::vector<StrokeSegment> strokes_;
};

}  // namespace slopewright
