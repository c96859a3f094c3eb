#include "num/Working.h"

#include <limits>
#include <utility>

#include "num/SignificandRounding.h"

namespace slopewright {

namespace {

// Exact intermediate results need 128 bits: a product of two significands,
// or a significand with 64 bits below it for the alignment of a sum.
__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
constexpr std::uint64_t kDefaultNaNSignificand = Working::kIntegerBit | kQuietBit;

Working Infinity(bool negative) {
  return Working::FromFields(negative, Working::kMaxBiasedExponent, Working::kIntegerBit);
}
Working DefaultNaN() { return Working::FromFields(true, Working::kMaxBiasedExponent, kDefaultNaNSignificand); }
Working Zero(bool negative) { return Working::FromFields(negative, 0, 0); }

bool IsInfinity(Working value) { return !value.IsFinite() && !value.IsNaN(); }

// The NaN an operation with a NaN operand gives: that NaN quieted; of two,
// the one with the larger significand (a quiet one before a signalling one).
Working PropagateNaN(Working a, Working b) {
  Working chosen = a;
  if (!a.IsNaN()) {
    chosen = b;
  } else if (b.IsNaN()) {
    const bool a_quiet = (a.Significand() & kQuietBit) != 0;
    const bool b_quiet = (b.Significand() & kQuietBit) != 0;
    if (a_quiet != b_quiet) {
      chosen = a_quiet ? a : b;
    } else if (b.Significand() > a.Significand()) {
      chosen = b;
    }
  }
  return Working::FromFields(chosen.Negative(), chosen.BiasedExponent(), chosen.Significand() | kQuietBit);
}

// A finite non-zero value with its leading one moved to bit 63: a denormal's
// exponent then falls to 0 or below. Value: significand / 2^63 * 2^(exponent - bias).
struct Normalized {
  int exponent;
  std::uint64_t significand;
};

Normalized Normalize(Working value) {
  if (value.BiasedExponent() != 0) {
    return {value.BiasedExponent(), value.Significand()};
  }
  const int shift = std::countl_zero(value.Significand());
  return {1 - shift, value.Significand() << shift};
}

// value >> count, with every bit shifted out ORed into the lowest bit, so
// that rounding still sees whether anything below was set.
Wide ShiftRightJam(Wide value, int count) {
  if (count <= 0) {
    return value;
  }
  if (count >= 128) {
    return value != 0 ? 1 : 0;
  }
  const bool lost = (value << (128 - count)) != 0;
  return (value >> count) | (lost ? 1 : 0);
}

int CountLeadingZeros(Wide value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
}

// The one rounding step of every operation. exact is the exact result's
// magnitude with its leading one at bit 127, exponent the biased exponent
// that leading one stands for (any integer), so the value is
// exact / 2^127 * 2^(exponent - bias) up to the sticky lowest bit.
//
// In range, the top 64 bits are kept and rounded by the 64 below, ties to
// even. Below the normal range the exact value is first shifted onto the
// denormal grid (jamming what falls off), then rounded once, as the format
// prescribes: rounding before the shift would round twice. A denormal that
// rounds up into bit 63 becomes the smallest normal, which is what its
// fields then read as with exponent 1. At or above exponent 32767, before or
// after rounding, the result is an infinity.
Working RoundAndPack(bool negative, int exponent, Wide exact) {
  int biased = exponent;
  if (biased <= 0) {
    exact = ShiftRightJam(exact, 1 - biased);
    biased = 0;
  }
  const auto kept = static_cast<std::uint64_t>(exact >> 64);
  const auto below = static_cast<std::uint64_t>(exact);
  const DroppedBits dropped{(below >> 63) != 0, (below << 1) != 0};
  const RoundedSignificand rounded = RoundSignificand(kept, 64, dropped, TieRule::kToEven);
  std::uint64_t significand = rounded.bits;
  if (rounded.carried) {
    ++biased;
  } else if (biased == 0 && (significand & Working::kIntegerBit) != 0) {
    biased = 1;
  }
  if (biased >= Working::kMaxBiasedExponent) {
    return Infinity(negative);
  }
  if (significand == 0) {
    return Zero(negative);
  }
  return Working::FromFields(negative, static_cast<std::uint16_t>(biased), significand);
}

// The sum of a and b, both finite and non-zero.
Working AddFinite(Working a, Working b) {
  Normalized x = Normalize(a);
  Normalized y = Normalize(b);
  bool negative = a.Negative();
  const bool same_sign = a.Negative() == b.Negative();
  // x is the larger magnitude; a difference takes its sign.
  if (y.exponent > x.exponent || (y.exponent == x.exponent && y.significand > x.significand)) {
    std::swap(x, y);
    negative = b.Negative();
  }
  // Both significands sit at bit 126 with 63 guard bits below, bit 127 free
  // for the carry of a sum. The smaller one is aligned with jamming: a
  // difference with exponents two or more apart loses at most one leading
  // bit, so the jammed bit stays below the rounding position; exponents at
  // most one apart lose nothing in the alignment, so the difference is exact
  // however much cancels.
  const Wide large = Wide{x.significand} << 63;
  const Wide small = ShiftRightJam(Wide{y.significand} << 63, x.exponent - y.exponent);
  Wide exact = same_sign ? large + small : large - small;
  if (exact == 0) {
    return Zero(false);
  }
  const int shift = CountLeadingZeros(exact);
  exact <<= shift;
  return RoundAndPack(negative, x.exponent + 1 - shift, exact);
}

Working Add(Working a, Working b) {
  if (a.IsNaN() || b.IsNaN()) {
    return PropagateNaN(a, b);
  }
  if (IsInfinity(a) || IsInfinity(b)) {
    if (IsInfinity(a) && IsInfinity(b) && a.Negative() != b.Negative()) {
      return DefaultNaN();
    }
    return IsInfinity(a) ? a : b;
  }
  if (a.IsZero() && b.IsZero()) {
    return Zero(a.Negative() && b.Negative());
  }
  if (a.IsZero()) {
    return b;
  }
  if (b.IsZero()) {
    return a;
  }
  return AddFinite(a, b);
}

}  // namespace

Working Working::Scaled(std::uint64_t integer, int exponent) {
  if (integer == 0) {
    return Working();
  }
  const int shift = std::countl_zero(integer);
  return RoundAndPack(false, kBias + 63 - shift + exponent, Wide{integer << shift} << 64);
}

Working operator+(Working a, Working b) { return Add(a, b); }

Working operator-(Working a, Working b) { return Add(a, b.IsNaN() ? b : -b); }

Working operator*(Working a, Working b) {
  const bool negative = a.Negative() != b.Negative();
  if (a.IsNaN() || b.IsNaN()) {
    return PropagateNaN(a, b);
  }
  if (IsInfinity(a) || IsInfinity(b)) {
    return a.IsZero() || b.IsZero() ? DefaultNaN() : Infinity(negative);
  }
  if (a.IsZero() || b.IsZero()) {
    return Zero(negative);
  }
  const Normalized x = Normalize(a);
  const Normalized y = Normalize(b);
  // The product of two significands in [2^63, 2^64) lies in [2^126, 2^128):
  // exact in 128 bits, its leading one at bit 127 or 126.
  Wide exact = Wide{x.significand} * y.significand;
  const int shift = (exact >> 127) != 0 ? 0 : 1;
  exact <<= shift;
  return RoundAndPack(negative, x.exponent + y.exponent - Working::kBias + 1 - shift, exact);
}

Working Quotient(Working dividend, Working divisor) {
  const bool negative = dividend.Negative() != divisor.Negative();
  if (dividend.IsNaN() || divisor.IsNaN()) {
    return PropagateNaN(dividend, divisor);
  }
  if (IsInfinity(dividend)) {
    return IsInfinity(divisor) ? DefaultNaN() : Infinity(negative);
  }
  if (IsInfinity(divisor)) {
    return Zero(negative);
  }
  if (divisor.IsZero()) {
    return dividend.IsZero() ? DefaultNaN() : Infinity(negative);
  }
  if (dividend.IsZero()) {
    return Zero(negative);
  }
  const Normalized x = Normalize(dividend);
  const Normalized y = Normalize(divisor);
  // The quotient's 65 leading bits q in [2^64, 2^65), and whether a
  // remainder is left. q = 2^64 + (t * 2^64) / d with t < d, so the one
  // division is of 128 bits by 64 with a quotient below 2^64. When the
  // dividend's significand is the smaller, the quotient is taken one bit
  // further (t = 2n - d), and the exponent is one less.
  const bool smaller = x.significand < y.significand;
  const Wide n = Wide{x.significand} << (smaller ? 1 : 0);
  const auto t = static_cast<std::uint64_t>(n - y.significand);
  const Wide shifted = Wide{t} << 64;
  const auto fraction = static_cast<std::uint64_t>(shifted / y.significand);
  const bool remainder = shifted % y.significand != 0;
  // Bit 64 of q, the 64 below it, then the remainder as the sticky bit.
  const Wide exact = (Wide{1} << 127) | (Wide{fraction} << 63) | (remainder ? 1 : 0);
  return RoundAndPack(negative, x.exponent - y.exponent + Working::kBias - (smaller ? 1 : 0), exact);
}

Working Divide(Working dividend, Working divisor, FailureLocation location) {
  // Checked here rather than left to the format: a division by zero must end
  // the run before any result exists.
  if (divisor.IsZero()) {
    RuntimeError(dividend.IsZero() ? RuntimeErrorNumber::kInvalidOperation : RuntimeErrorNumber::kDivisionByZero,
                 location);
  }
  return Quotient(dividend, divisor);
}

bool operator==(Working a, Working b) {
  if (a.IsNaN() || b.IsNaN()) {
    return false;
  }
  if (a.IsZero() && b.IsZero()) {
    return true;
  }
  return a.Negative() == b.Negative() && a.BiasedExponent() == b.BiasedExponent() && a.Significand() == b.Significand();
}

std::partial_ordering operator<=>(Working a, Working b) {
  if (a.IsNaN() || b.IsNaN()) {
    return std::partial_ordering::unordered;
  }
  if (a.IsZero() && b.IsZero()) {
    return std::partial_ordering::equivalent;
  }
  if (a.Negative() != b.Negative()) {
    return a.Negative() ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  // Same sign: the fields, exponent first, order the magnitudes (a
  // denormal's exponent field 0 is below every normal one).
  const Wide magnitude_a = (Wide{a.BiasedExponent()} << 64) | a.Significand();
  const Wide magnitude_b = (Wide{b.BiasedExponent()} << 64) | b.Significand();
  const std::partial_ordering order = magnitude_a <=> magnitude_b;
  return a.Negative() ? 0 <=> order : order;
}

Working RoundToInteger(Working value) {
  if (value.IsNaN()) {
    return PropagateNaN(value, value);
  }
  const int exponent = value.BiasedExponent() - Working::kBias;  // of bit 63
  if (!value.IsFinite() || value.IsZero() || exponent >= 63) {
    return value;  // infinities, zeros and values with no fraction bits
  }
  if (exponent < -1) {
    return Zero(value.Negative());  // below one half, denormals included
  }
  // The integer bits are the top exponent + 1 bits of the significand, the
  // rest are the fraction; a magnitude in [1/2, 1) has no integer bit.
  const std::uint64_t significand = value.Significand();
  const int fraction_bits = 63 - exponent;
  const std::uint64_t integer = fraction_bits == 64 ? 0 : significand >> fraction_bits;
  const std::uint64_t half = std::uint64_t{1} << (fraction_bits - 1);
  const std::uint64_t fraction = significand & (half | (half - 1));
  const bool up = fraction > half || (fraction == half && (integer & 1) != 0);
  const std::uint64_t rounded = integer + (up ? 1 : 0);
  if (rounded == 0) {
    return Zero(value.Negative());
  }
  const Working magnitude = Working::Scaled(rounded, 0);
  return value.Negative() ? -magnitude : magnitude;
}

std::int64_t ToInt64(Working value) {
  if (value.IsNaN()) {
    return 0;
  }
  const int exponent = value.BiasedExponent() - Working::kBias;
  if (value.IsZero() || exponent < 0) {
    return 0;
  }
  if (exponent >= 63) {
    return value.Negative() ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  }
  const auto magnitude = static_cast<std::int64_t>(value.Significand() >> (63 - exponent));
  return value.Negative() ? -magnitude : magnitude;
}

}  // namespace slopewright
