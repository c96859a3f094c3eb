// The scientific text of a working value, as the equation shows it.
#pragma once

#include <string>

#include "num/Working.h"

namespace slopewright {

// Text of x for field width W: a sign character (blank or "-"), one digit,
// ".", N - 1 digits, "E", the exponent's sign and four exponent digits, where
// N = W - 8 clamped to 2 ... 18. The text is right-aligned in W characters by
// leading blanks when shorter, and cut to 255 characters. Never fails; runs
// with exceptions masked and leaves the caller's settings as they were.
// Example: ScientificText(1/3 stored as a Real48, 23) == " 3.33333333333485E-0001".
std::string ScientificText(Working x, int width);

}  // namespace slopewright
