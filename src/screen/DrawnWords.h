// Words as the screen shows them, handed to a host as they are drawn, so a
// host can give the screen in words as well as in pixels (the page's text
// for screen readers). The surface reports its text and its clears, the
// console each character it echoes, its clears and its scrolling. The
// words never change the picture; a host that shows no words ignores them.
#pragma once

#include <cstdint>
#include <string_view>

namespace slopewright {

struct DrawnWords {
  enum class Kind : std::uint8_t {
    kText,         // the surface drew `text` (code page 437) with its corner or start at (x, y)
    kCell,         // the console echoed the one byte `text` in the cell at column x, row y
    kClearScreen,  // the whole screen was filled with black
    kClearText,    // the console's text grid (its 80 x 25 cells) was cleared
    kScrollText,   // the console's text grid moved up one row
  };
  Kind kind;
  int x = 0;
  int y = 0;
  std::string_view text;  // borrowed: a host copies what it keeps
};

}  // namespace slopewright
