// The words of a band beside or below the picture (WordBands.h), lettered
// in the console's 8 x 16 glyphs enlarged by a whole factor, so that they
// read as the program's own text does and stay crisp. Each part starts a
// new line, a quarter line below the one before; a part wraps at spaces to
// the band's width, and a word longer than a line is cut across lines.
// Lines that do not fit the band's height are left out, the last one shown
// then ending in "...". Text is UTF-8; a character with no byte in code
// page 437 shows as '?'.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/window/layout/PictureScaling.h"

namespace slopewright {

// A line of code page 437 bytes and its top, in glyph pixels from the band's.
struct BandLine {
  std::string bytes;
  int top = 0;
  friend bool operator==(const BandLine&, const BandLine&) = default;
};

// The lines of the parts in a band `columns` characters wide and `height`
// glyph pixels high. Example, 12 columns, 40 high:
//   {"press a key (2 keys left)", "quits"} -> {"press a key", 0}, {"(2 keys...", 16}
// ("left)" and "quits" do not fit).
std::vector<BandLine> BandLines(const std::vector<std::string>& parts, int columns, int height);

// Draws the parts in `band` of `rows` in `colour`, glyph pixels `scale`
// window pixels wide; only the glyphs' set pixels are drawn, over what is
// there. Nothing is drawn outside the band.
void DrawBandText(const std::vector<std::string>& parts, const Placement& band, int scale, std::uint32_t colour,
                  PixelRows rows);

}  // namespace slopewright
