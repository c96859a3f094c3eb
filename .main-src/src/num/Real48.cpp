#include "num/Real48.h"

#include "num/SignificandRounding.h"

namespace slopewright {

namespace {

// A Real48's exponent byte e means 2^(e - 129); the working format's biased
// exponent means 2^(biased - 16383).
constexpr int kReal48Bias = 129;
constexpr int kExponentShift = Working::kBias - kReal48Bias;  // 16254

constexpr int kFractionBits = 39;
constexpr int kKeptBits = kFractionBits + 1;  // with the leading one
constexpr int kDroppedBits = 64 - kKeptBits;  // 24
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;

// Binary exponents b (magnitude in [2^b, 2^(b+1))) that a Real48 holds.
constexpr int kSmallestExponent = -128;
constexpr int kLargestExponent = 126;

}  // namespace

Working Real48::Load() const {
  if (bytes_[0] == 0) {
    return Working();
  }
  std::uint64_t fraction = 0;
  for (int i = 5; i >= 1; --i) {
    fraction = (fraction << 8) | bytes_[static_cast<std::size_t>(i)];
  }
  fraction &= kFractionMask;  // the top bit of byte 5 is the sign
  // The 40-bit significand sits at the top of the 64 bits; the 24 bits below
  // it are zero, so the widening is exact.
  return Working::FromFields((bytes_[5] & 0x80) != 0, static_cast<std::uint16_t>(bytes_[0] + kExponentShift),
                             Working::kIntegerBit | (fraction << kDroppedBits));
}

std::optional<Real48> Real48::TryStore(Working value) {
  const std::uint64_t significand = value.Significand();

  // Zeros of either sign and denormals (far below 2^-128) give six zero bytes.
  if (value.BiasedExponent() == 0 || significand == 0) {
    return Real48();
  }
  // Infinities and NaNs have the largest biased exponent and so fail below.
  int exponent = value.BiasedExponent() - Working::kBias;

  // Judged on the unrounded value: just below 2^-128 becomes zero even where
  // rounding would have reached 2^-128.
  if (exponent < kSmallestExponent) {
    return Real48();
  }
  if (exponent > kLargestExponent) {
    return std::nullopt;
  }

  // Keep the top 40 bits and add the 41st. The working value has already
  // been rounded to 64 bits, so this is a second rounding of it, not of the
  // exact result of the expression.
  const DroppedBits dropped{
      ((significand >> (kDroppedBits - 1)) & 1) != 0,
      (significand & ((std::uint64_t{1} << (kDroppedBits - 1)) - 1)) != 0,
  };
  const RoundedSignificand rounded =
      RoundSignificand(significand >> kDroppedBits, kKeptBits, dropped, TieRule::kAwayFromZero);
  if (rounded.carried) {
    ++exponent;
    if (exponent > kLargestExponent) {
      return std::nullopt;
    }
  }

  const std::uint64_t fraction = rounded.bits & kFractionMask;
  Bytes bytes{};
  bytes[0] = static_cast<std::uint8_t>(exponent + kReal48Bias);
  for (std::size_t i = 1; i <= 5; ++i) {
    bytes[i] = static_cast<std::uint8_t>(fraction >> (8 * (i - 1)));
  }
  if (value.Negative()) {
    bytes[5] |= 0x80;
  }
  return Real48(bytes);
}

Real48 Real48::Store(Working value, FailureLocation location) {
  const std::optional<Real48> stored = TryStore(value);
  if (!stored) {
    RuntimeError(RuntimeErrorNumber::kFloatingOverflow, location);
  }
  return *stored;
}

}  // namespace slopewright
