// UTF-8: encoding one character, and strict decoding, the one rule for
// every text that comes in (key scripts, the text a desktop sends for typed
// keys). A character is decoded
// only in its shortest form: overlong forms (C0 AF is not '/'), the UTF-16
// surrogates D800-DFFF, code points above 10FFFF, stray continuation bytes
// and sequences cut short are all malformed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace slopewright {

struct Utf8Character {
  // The character, or nothing when the bytes are malformed.
  std::optional<char32_t> character;
  // Bytes taken, at least 1 for non-empty text. A malformed sequence takes
  // its longest start that could have begun a character (at least its first
  // byte), so decoding resumes at the next byte that might start one:
  // "\xE2\x82x" is one malformed unit of 2 bytes, then 'x'.
  std::size_t length;
};

// The first character of `text`; {nothing, 0} for empty text.
Utf8Character DecodeUtf8(std::string_view text);

// Appends the UTF-8 encoding of one character (at most 10FFFF).
void AppendUtf8(std::string& out, char32_t character);

}  // namespace slopewright
