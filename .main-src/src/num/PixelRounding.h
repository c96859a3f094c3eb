// Rounding a quantity to a pixel coordinate.
#pragma once

#include <cstdint>

#include "ending/Termination.h"
#include "num/Real48.h"

namespace slopewright {

// Rounds to the nearest integer, ties to even (2.5 -> 2, -2.5 -> -2).
// Outside -2147483648 ... 2147483647 the program ends with run-time error 207
// at conversion_site; otherwise CheckRange(-32768, 32767) at range_site (201).
std::int16_t RoundToPixel(Real48 quantity, FailureLocation conversion_site, FailureLocation range_site);

}  // namespace slopewright
