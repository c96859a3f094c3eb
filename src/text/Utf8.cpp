#include "text/Utf8.h"

#include <cstdint>

namespace slopewright {

Utf8Character DecodeUtf8(std::string_view text) {
  if (text.empty()) return {std::nullopt, 0};
  const auto lead = static_cast<std::uint8_t>(text[0]);
  if (lead < 0x80) return {lead, 1};

  // The sequence length and the range of the second byte, which is where
  // overlong forms, surrogates and code points above 10FFFF show first.
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // below U+0800 is overlong
    if (lead == 0xED) high = 0x9F;  // U+D800-DFFF are surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // below U+10000 is overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    // A continuation byte, C0 and C1 (always overlong), or F5-FF.
    return {std::nullopt, 1};
  }

  for (std::size_t i = 1; i < length; ++i) {
    if (i >= text.size()) return {std::nullopt, i};
    const auto byte = static_cast<std::uint8_t>(text[i]);
    const std::uint8_t byte_low = i == 1 ? low : 0x80;
    const std::uint8_t byte_high = i == 1 ? high : 0xBF;
    if (byte < byte_low || byte > byte_high) return {std::nullopt, i};
    value = (value << 6) | (byte & 0x3F);
  }
  return {value, length};
}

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
