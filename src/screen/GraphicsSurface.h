// The 640 x 480, 16-colour graphics screen the program draws on. Coordinates
// are 16-bit signed, (0, 0) the top-left pixel. Drawing never fails: what
// lies off the screen is dropped. Rectangles are inclusive of both corners.
// Drawing changes the picture as if at once, but the screen shows it only
// from the console's next wait on, when the console presents the picture
// (Console.h). The surface keeps the drawing state, traces every operation
// and tells the host the words it draws; the pixels are the screen's, which
// holds text, lines and bars until the picture is next looked at (Screen.h).
//
// If opening failed, the first call of any other operation writes
// "VDR Error: Graphics not initialized (use InitGraph)" and ends the program
// with exit status 1.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/GraphicsDisplay.h"
#include "screen/Painter.h"
#include "screen/Palette.h"
#include "screen/Screen.h"
#include "screen/StrokeFont.h"
#include "trace/Trace.h"

namespace slopewright {

// Text runs left to right; it is the only direction the program uses.
enum class TextDirection : std::uint8_t { kHorizontal = 0 };

class GraphicsSurface {
 public:
  // Draws on `screen`, which must outlive the surface. `load_gothic`
  // provides the Gothic font on the first request for it (and again on the
  // next request after a failure); the font is handed to the screen.
  GraphicsSurface(Screen& screen, GraphicsDisplay& display, Trace* trace, StrokeFontLoader load_gothic);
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
  void RequireOpen();

  Screen& screen_;
  GraphicsDisplay& display_;
  Trace* trace_;
  StrokeFontLoader load_gothic_;

  bool open_ = false;
  bool gothic_loaded_ = false;  // handed to the screen at the first successful request
  // What the drawing operations use; InitGraph resets it to the defaults.
  DrawingState state_;
};

}  // namespace slopewright
