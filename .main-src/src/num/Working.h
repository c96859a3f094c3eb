// The working format: every expression of the program is evaluated in an
// 80-bit binary format and only an assignment to a quantity narrows the
// result to a Real48.
//
// A working value is a sign, a 15-bit biased exponent (bias 16383) and a
// 64-bit significand whose integer bit is explicit (bit 63):
//   biased exponent 1 ... 32766: (-1)^sign * significand / 2^63 * 2^(biased - 16383)
//   biased exponent 0:           (-1)^sign * significand / 2^63 * 2^-16382
//                                (zero when the significand is 0, else a denormal)
//   biased exponent 32767:       infinity (significand 2^63) or NaN (any other)
// Every add, subtract, multiply and divide rounds its exact result once to
// 64 significant bits, to nearest with ties to even; a result below the
// normal range is rounded once on the denormal grid (so it may become zero,
// keeping its sign), a result too large becomes an infinity of its sign. An
// exact zero sum or difference is +0 unless both addends are -0. An invalid
// operation (infinity minus infinity, zero times infinity, zero over zero,
// infinity over infinity) gives the negative quiet NaN with significand
// 0xC000000000000000; a NaN operand gives that NaN quieted (of two, the one
// with the larger significand). All of it is integer arithmetic, the same on
// every processor.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

#include "ending/Termination.h"

namespace slopewright {

class Working {
 public:
  static constexpr int kBias = 16383;
  static constexpr std::uint16_t kMaxBiasedExponent = 0x7FFF;  // infinities and NaNs
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

  // +0.
  constexpr Working() = default;

  // The integer, exactly: every 64-bit integer fits the 64-bit significand.
  // Constants are written this way: Working{10}.
  constexpr explicit Working(std::int64_t integer) {
    if (integer == 0) return;
    negative_ = integer < 0;
    const std::uint64_t magnitude =
        negative_ ? 0 - static_cast<std::uint64_t>(integer) : static_cast<std::uint64_t>(integer);
    const int leading_zeros = std::countl_zero(magnitude);
    significand_ = magnitude << leading_zeros;
    biased_exponent_ = static_cast<std::uint16_t>(kBias + 63 - leading_zeros);
  }

  // The value with exactly these fields (biased_exponent is cut to 15 bits).
  static constexpr Working FromFields(bool negative, std::uint16_t biased_exponent, std::uint64_t significand) {
    Working value;
    value.negative_ = negative;
    value.biased_exponent_ = biased_exponent & kMaxBiasedExponent;
    value.significand_ = significand;
    return value;
  }

  // integer * 2^exponent, rounded once like a result of the arithmetic
  // (exact whenever it is representable). Example: Scaled(3, -1) is 1.5.
  static Working Scaled(std::uint64_t integer, int exponent);

  constexpr bool Negative() const { return negative_; }
  constexpr std::uint16_t BiasedExponent() const { return biased_exponent_; }
  constexpr std::uint64_t Significand() const { return significand_; }

  constexpr bool IsZero() const { return biased_exponent_ == 0 && significand_ == 0; }
  constexpr bool IsFinite() const { return biased_exponent_ != kMaxBiasedExponent; }
  constexpr bool IsNaN() const { return biased_exponent_ == kMaxBiasedExponent && significand_ != kIntegerBit; }

  // The same value with the sign cleared.
  constexpr Working Magnitude() const { return FromFields(false, biased_exponent_, significand_); }

  friend Working operator+(Working a, Working b);
  friend Working operator-(Working a, Working b);
  friend Working operator*(Working a, Working b);
  // Flips the sign, of zeros and NaNs too.
  friend constexpr Working operator-(Working a) {
    a.negative_ = !a.negative_;
    return a;
  }

  // Numeric comparison: -0 equals +0, a NaN is unordered with everything
  // (itself included).
  friend bool operator==(Working a, Working b);
  friend std::partial_ordering operator<=>(Working a, Working b);

 private:
  std::uint64_t significand_ = 0;
  std::uint16_t biased_exponent_ = 0;
  bool negative_ = false;
};

// dividend / divisor rounded once, with the format's rules for zeros and
// infinities (a non-zero over zero is an infinity, zero over zero a NaN).
// The text conversions divide by powers of ten this way.
Working Quotient(Working dividend, Working divisor);

// dividend / divisor rounded once, for the program's expressions. A non-zero
// dividend over a zero divisor ends the program with run-time error 200 at
// location, zero over zero with 207; both are checked before dividing.
Working Divide(Working dividend, Working divisor, FailureLocation location);

// The nearest integer, ties to even (2.5 -> 2, -0.5 -> -0), in the working
// format; infinities come back unchanged, NaNs quieted.
Working RoundToInteger(Working value);

// The integer part (truncated towards zero) as a 64-bit integer: exact for
// every integer value in -2^63 ... 2^63 - 1; beyond that range the nearest
// end of it, and 0 for a NaN.
std::int64_t ToInt64(Working value);

}  // namespace slopewright
