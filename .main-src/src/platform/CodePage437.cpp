/*
 * Maps a Unicode character to its code page 437 byte by searching a table, and appends a character
 * to a string as UTF-8.
 */
#include "platform/CodePage437.h"

namespace slopewright {

std::optional<std::uint8_t> CodePage437Byte(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return static_cast<std::uint8_t>(character);
  // The table is searched only from 0x7F up, so a control character below 0x20 never yields its
  // own code.
  for (int byte = 0x7F; byte <= 0xFF; ++byte) {
    if (kCodePage437[static_cast<std::size_t>(byte)] == character) return static_cast<std::uint8_t>(byte);
  }
  return std::nullopt;
}

// U+00E9 takes the two-byte branch: 0xC0 | 3, then 0x80 | 0x29, giving C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace slopewright
