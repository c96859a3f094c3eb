// The floating-point settings in force for the whole run: 64-bit precision,
// rounding to nearest with ties to even. Exceptions stay masked on the unit;
// the three conditions the program reports (division by zero, zero over zero,
// conversion out of the 32-bit range) are checked explicitly where they can
// arise, so no hardware trap is needed.
#pragma once

#include <cstdint>

namespace slopewright {

// Resets the floating-point state and loads the program's settings. Called
// at start-up before the first number is read.
void EstablishArithmeticSettings();

// Sets everything masked, same precision and rounding, for the duration of a
// text conversion; restores the caller's control word and clears any
// exception raised meanwhile when it goes out of scope.
class QuietArithmetic {
 public:
  QuietArithmetic();
  ~QuietArithmetic();
  QuietArithmetic(const QuietArithmetic&) = delete;
  QuietArithmetic& operator=(const QuietArithmetic&) = delete;

 private:
  std::uint16_t saved_control_word_;
};

}  // namespace slopewright
