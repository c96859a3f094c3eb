// The bitmap glyphs of the 256 code page 437 characters, converted at build
// time from the VGA console fonts. One byte per row, most significant bit
// leftmost. The 8 x 8 set draws font 0; the 8 x 16 set draws the console echo.
#pragma once

#include <array>
#include <cstdint>

namespace slopewright {

using Glyph8x8 = std::array<std::uint8_t, 8>;
using Glyph8x16 = std::array<std::uint8_t, 16>;

extern const std::array<Glyph8x8, 256> kGlyphs8x8;
extern const std::array<Glyph8x16, 256> kGlyphs8x16;

}  // namespace slopewright
