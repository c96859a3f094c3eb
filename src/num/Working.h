// The working format: every expression of the program is evaluated in the
// 80-bit extended format (64-bit significand), each operation rounding its
// exact result once, to nearest with ties to even. Only an assignment to a
// quantity narrows the result to a Real48.
//
// On x86-64 with GCC this is `long double` evaluated on the x87 unit; the
// precision-control and rounding fields are set explicitly at start-up
// (ArithmeticSettings.h), never taken on trust.
#pragma once

#include <limits>

#include "ending/Termination.h"

namespace slopewright {

static_assert(std::numeric_limits<long double>::digits == 64, "the working format needs a 64-bit significand");
static_assert(std::numeric_limits<long double>::is_iec559);

// A value in the working format. Wrapping the float keeps doubles and their
// literals out of the arithmetic: every constant is written as Working{10}.
struct Working {
  long double value = 0.0L;

  friend Working operator+(Working a, Working b) { return {a.value + b.value}; }
  friend Working operator-(Working a, Working b) { return {a.value - b.value}; }
  friend Working operator*(Working a, Working b) { return {a.value * b.value}; }
  friend Working operator-(Working a) { return {-a.value}; }
  friend bool operator==(Working a, Working b) { return a.value == b.value; }
};

// dividend / divisor rounded once. A non-zero dividend over a zero divisor
// ends the program with run-time error 200 at location, zero over zero with
// 207; both are checked before dividing, so no fault is raised.
Working Divide(Working dividend, Working divisor, FailureLocation location);

}  // namespace slopewright
