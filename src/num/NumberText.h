// Conversion of a typed number token to the working format.
#pragma once

#include <optional>
#include <string_view>

#include "num/Working.h"

namespace slopewright {

// Converts the whole text or fails (nullopt). Grammar, no blanks anywhere:
//   [+|-] mantissa [exponent]
//   mantissa: digits [. digits], either part may be empty but not both the
//             digits and the point ("." and "-." are 0)
//   exponent: E or e, optional sign, decimal digits or "$" and hex digits
// The exponent must lie in -4998 ... 4998. Evaluated digit by digit in the
// working precision (acc = acc * 10 + d), then scaled by a power of ten built
// from a table of 10^(8 * 2^k); fails on an invalid or overflowing result.
// Runs with exceptions masked and restores the caller's settings.
std::optional<Working> ConvertNumberText(std::string_view text);

}  // namespace slopewright
