// Shared by the number tests: exact construction of working values, byte
// printing for failures, and catching the program's endings.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "ending/Termination.h"
#include "num/Real48.h"
#include "num/Working.h"
#include "support/EndingOf.h"

namespace slopewright {

// significand * 2^exponent, exact for every significand of up to 64 bits
// whose value lies in the working range. Negative values: -Exact(...).
inline Working Exact(std::uint64_t significand, int exponent) { return Working::Scaled(significand, exponent); }

// A value a double holds exactly (1.5, -2.5, 32766.5), as a working value:
// easier to read in a table than its significand and exponent.
inline Working Exact(double value) {
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);
  const Working magnitude = Working::Scaled(static_cast<std::uint64_t>(std::ldexp(fraction, 53)), exponent - 53);
  return std::signbit(value) ? -magnitude : magnitude;
}

inline constexpr Working kInfinity = Working::FromFields(false, Working::kMaxBiasedExponent, Working::kIntegerBit);
inline constexpr Working kLargestFinite =
    Working::FromFields(false, Working::kMaxBiasedExponent - 1, ~std::uint64_t{0});
inline constexpr Working kSmallestNormal = Working::FromFields(false, 1, Working::kIntegerBit);
inline constexpr Working kSmallestDenormal = Working::FromFields(false, 0, 1);
inline constexpr Working kQuietNaN = Working::FromFields(false, Working::kMaxBiasedExponent, 0xC000000000000000);

inline std::string Hex(const Real48::Bytes& bytes) {
  std::string text;
  char pair[4];
  for (std::uint8_t byte : bytes) {
    std::snprintf(pair, sizeof pair, "%02X ", static_cast<unsigned>(byte));
    text += pair;
  }
  text.pop_back();
  return text;
}

// Sign and biased exponent, then the significand: "3FFF:8000000000000000" is 1.
inline std::string Hex(Working value) {
  char text[24];
  std::snprintf(text, sizeof text, "%04X:%016llX", (value.Negative() ? 0x8000U : 0U) | value.BiasedExponent(),
                static_cast<unsigned long long>(value.Significand()));
  return text;
}

// The six bytes of a Real48 from its fields: biased exponent, 39-bit fraction, sign.
inline Real48::Bytes Real48Bytes(int exponent, std::uint64_t fraction, bool negative) {
  Real48::Bytes bytes{static_cast<std::uint8_t>(exponent)};
  for (std::size_t i = 1; i <= 5; ++i) bytes[i] = static_cast<std::uint8_t>(fraction >> (8 * (i - 1)));
  if (negative) bytes[5] |= 0x80;
  return bytes;
}

// gtest prints Real48 and Working values in these forms on failure.
inline void PrintTo(const Real48& value, std::ostream* out) { *out << Hex(value.ToBytes()); }
inline void PrintTo(const Working& value, std::ostream* out) { *out << Hex(value); }

inline std::string Hex(const std::optional<Real48>& value) { return value ? Hex(value->ToBytes()) : "(no Real48)"; }

using testing::EndingOf;

}  // namespace slopewright
