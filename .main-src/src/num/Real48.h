// Real48: the six-byte binary real in which every quantity is held.
//
// Layout, byte 0 first: the exponent with bias 129 (0 means zero), then the
// 39-bit fraction from its low byte upward, the sign in the top bit of byte 5.
// Value: (-1)^sign * (1 + fraction / 2^39) * 2^(exponent - 129).
// Example: 100 is 87 00 00 00 00 48.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "ending/Termination.h"
#include "num/Working.h"

namespace slopewright {

class Real48 {
 public:
  using Bytes = std::array<std::uint8_t, 6>;

  // Zero: six zero bytes.
  constexpr Real48() = default;

  // Any six bytes are a valid Real48 (exponent byte 0 reads as zero).
  static constexpr Real48 FromBytes(const Bytes& bytes) { return Real48(bytes); }
  constexpr const Bytes& ToBytes() const { return bytes_; }

  // Widens exactly into the working format; a zero exponent byte gives +0.
  Working Load() const;

  // Narrows a working value. Below 2^-128 in magnitude (judged on the
  // unrounded value) and every zero, negative zero included, give six zero
  // bytes. Otherwise the top 40 significant bits are kept and the 41st is
  // added (to nearest, ties away from zero); a magnitude of 2^127 or more,
  // before or after that rounding, gives nullopt, as do infinities and NaNs.
  // Examples: 1 + 2^-40 gives 81 01 00 00 00 00 (the tie goes up);
  // 2^127 - 2^86 rounds up to 2^127 and gives nullopt; (1 - 2^-41) * 2^-128
  // gives zero although its rounding would reach 2^-128.
  static std::optional<Real48> TryStore(Working value);

  // TryStore, ending the program with run-time error 205 at location when
  // the value does not fit.
  static Real48 Store(Working value, FailureLocation location);

  friend bool operator==(const Real48&, const Real48&) = default;

 private:
  constexpr explicit Real48(const Bytes& bytes) : bytes_(bytes) {}
  Bytes bytes_{};
};

}  // namespace slopewright
