/*
 * Copies text in one pass, spelling control bytes from a digit table.
 */
#include "text/ShownText.h"

namespace slopewright {

std::string ShownText(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string shown;
  for (char c : text) {
    // Unsigned, or bytes from 0x80 could be negative and pass as controls.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      shown += "\\x";
      shown += kDigits[byte >> 4];
      shown += kDigits[byte & 0xF];
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace slopewright
