/*
 * Finds a character's code page 437 byte: printable ASCII directly, the rest by table search.
 */
#include "text/CodePage437.h"

namespace slopewright {

std::optional<std::uint8_t> CodePage437Byte(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return static_cast<std::uint8_t>(character);
  // Bytes below 0x20 are never returned.
  for (int byte = 0x7F; byte <= 0xFF; ++byte) {
    if (kCodePage437[static_cast<std::size_t>(byte)] == character) return static_cast<std::uint8_t>(byte);
  }
  return std::nullopt;
}

}  // namespace slopewright
