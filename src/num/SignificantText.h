// A number as a person reads it aloud: rounded to a few significant digits,
// written plainly ("1.67", "-5", "0.0025", "12300") or, far from 1, with an
// exponent ("1.23E30", "4.5E-7").
#pragma once

#include <string>

#include "num/Working.h"

namespace slopewright {

// The digits are those of ScientificText with `digits` significant digits
// (2 ... 18, clamped), so they round as the equation's text does: the
// value's 18 decimal digits in the working precision, then up when the next
// digit is 5 or more (ties away from zero). Trailing zeros after the point,
// and a point left with nothing after it, are dropped; zero, of either sign,
// is "0". The text is plain while the decimal exponent lies in -4 ... 5 and
// otherwise the leading digit, the point and the rest, then "E" and the
// exponent without leading zeros.
// Examples (digits 3): 5/3 -> "1.67", -5 -> "-5", 9.996 -> "10", 10/3 * 10^-3
// -> "0.00333", 123456 -> "123000", 1234567 -> "1.23E6", 2^-30 -> "9.31E-10".
// Every processor gives the same text: it is all the working format's
// integer arithmetic.
std::string SignificantText(Working value, int digits);

}  // namespace slopewright
