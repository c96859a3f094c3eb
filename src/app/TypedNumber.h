// Reading a number from the console's typed characters (Console::PeekTyped
// and TakeTyped): the read position stays where the previous number left it,
// and a new line is asked for only when the current one is used up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/Console.h"
#include "num/Working.h"

namespace slopewright {

// The input error a token leaves pending until the end of number entry.
enum class InputError : std::uint8_t { kNone, kMalformedNumber };

struct TypedNumber {
  Working value;  // 0 when the token was not a number
  InputError pending = InputError::kNone;
  std::string token;  // the characters read as the number
};

// The longest token read; characters beyond it are left in the line.
inline constexpr std::size_t kMaxTokenLength = 64;

// Skips every code of 32 or less (blanks, tabs, CR, LF and other control
// codes), across lines, asking for new lines as needed; then takes up to 64
// characters above 32 as the token, leaving the character that ends it in
// the buffer, and converts the whole token. A token that is not a number
// gives 0 and the pending error kMalformedNumber.
// Example: the line "  12 34" gives 12 and leaves " 34" CR LF to be read.
TypedNumber ReadNumber(Console& console);

// Unless an error is pending: discards everything up to and including the
// next CR (asking for a new line if the buffer is used up first), then one
// LF if it follows. With an error pending it does nothing.
void SkipRestOfLine(Console& console, InputError pending);

}  // namespace slopewright
