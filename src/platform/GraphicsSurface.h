// The 640 x 480, 16-colour graphics screen the program draws on. Coordinates
// are 16-bit signed, (0, 0) the top-left pixel. Drawing never fails: what
// lies off the screen is dropped. Rectangles are inclusive of both corners.
//
// If opening failed, the first call of any other operation writes
// "VDR Error: Graphics not initialized (use InitGraph)" and ends the program
// with exit status 1.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/Framebuffer.h"
#include "platform/Host.h"
#include "platform/StrokeFont.h"
#include "platform/Trace.h"

namespace slopewright {

enum class TextFont : std::uint8_t { kBitmap = 0, kGothic = 4 };

class GraphicsSurface {
 public:
  // `load_gothic` provides font 4 on the first request for it (and again on
  // the next request after a failure).
  GraphicsSurface(Framebuffer& picture, Host& host, Trace* trace, StrokeFontLoader load_gothic = LoadGothicFont);

  // Driver 0 detects the display. On success: whole-screen clipping, colour
  // 0 background, solid lines, font 0 at size 1. The path is not consulted.
  bool InitGraph(int driver, std::string_view path);

  // Fills the screen with colour 0.
  void ClearGraph();

  // Colour (0-15) of lines and text.
  void SetDrawColor(int colour);

  // Font 0 (8 x 8 bitmap, cells of 8 * size pixels) or font 4 (the Gothic
  // stroked font, scaled by size). Direction 0 is horizontal. When font 4
  // cannot be loaded the style becomes font 0, size 1.
  void SetTextFont(int font, int direction, int size);

  // Text of code page 437 bytes. Font 0: the first cell's top-left pixel is
  // (x, y) and glyph pixels off the screen are cut one by one. Font 4: starts
  // at x with its baseline at y + (ascent + descent) * factor (see
  // StrokeFont::Layout); its strokes are 1-pixel lines in the current colour,
  // clipped exactly as DrawLine clips.
  void DrawText(int x, int y, std::string_view text);

  // Line with both ends included, clipped to the screen: an end off the
  // screen is moved onto each edge it lies beyond, its other coordinate
  // changed by (edge - own) * other extent / own extent, truncated toward
  // zero. Nothing is drawn if x2 - x1 or y2 - y1 lies outside -32768 ... 32767.
  void DrawLine(int x1, int y1, int x2, int y2);

  // Eight rows of 8 bits; FillBar paints the set bits in `colour`.
  void SetBarPattern(const std::array<std::uint8_t, 8>& rows, int colour);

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
  bool open_ = false;
  std::uint8_t colour_ = 15;
  TextFont font_ = TextFont::kBitmap;
  int size_ = 1;
  std::array<std::uint8_t, 8> bar_rows_{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  std::uint8_t bar_colour_ = 15;
  std::unique_ptr<StrokeFont> gothic_;  // loaded at the first successful request
};

}  // namespace slopewright
