// The scientific text of a working value, as the equation shows it.
#pragma once

#include <string>

#include "num/Working.h"

namespace slopewright {

// Text of x for field width W: a sign character (blank or "-"), one digit,
// ".", N - 1 digits, "E", the exponent's sign and four exponent digits, where
// N = W - 8 clamped to 2 ... 18. The text is right-aligned in W characters by
// leading blanks when shorter, and then cut to its first 255 characters.
//
// The digits come from scaling |x| by a power of ten to an integer of 18
// digits (two roundings to an integer, ties to even, with a division by 10
// in between when the first reaches 10^18), then keeping N of them and
// rounding up when digit N + 1 is 5 or more. So the last digits show the
// roundings of the working format, not the exact decimal expansion of x.
// The sign character follows x's sign bit, so only a negative working zero
// prints "-0.0..."; a loaded Real48 zero is always positive.
//
// Never fails. Values no Real48 holds keep the same shape (infinities and
// the tiniest denormals, whose scale factor overflows, print with their
// 18 digits saturated to nines; NaNs with zeros).
// Example: ScientificText(1/3 stored as a Real48, 23) == " 3.33333333333485E-0001".
std::string ScientificText(Working x, int width);

}  // namespace slopewright
