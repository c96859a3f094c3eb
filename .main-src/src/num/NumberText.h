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
// The exponent must lie in -4998 ... 4998; its digit string fails as soon as
// its value leaves 31 bits (decimal) or 32 bits (hexadecimal). Evaluated
// digit by digit in the working precision (acc = acc * 10 + d, each operation
// rounding), then scaled by 10^e, e = exponent - fraction digits: first by
// 10^4096 while |e| > 4096, then by the power of ten built from the table of
// 10^(8 * 2^k) (PowersOfTen.h), multiplying or dividing once. Fails when the
// result is infinite or NaN (an overflow anywhere); an underflow gives zero
// or a denormal, not a failure. Examples: "1e$A" is 10^10, "-." is -0,
// "1E39" converts (it only fails to store as a Real48), "1e4933" fails.
std::optional<Working> ConvertNumberText(std::string_view text);

}  // namespace slopewright
