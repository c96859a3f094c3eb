// Shared by the number tests: exact construction of working values, byte
// printing for failures, and catching the program's endings.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include "ending/Termination.h"
#include "num/Real48.h"
#include "num/Working.h"

namespace slopewright {

// significand * 2^exponent, exact for every significand of up to 64 bits.
inline Working Exact(long double significand, int exponent) { return Working{std::ldexp(significand, exponent)}; }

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

inline std::string Hex(Working value) {
  unsigned char bytes[10];
  std::memcpy(bytes, &value.value, sizeof bytes);
  std::string text;
  char pair[4];
  for (int i = 9; i >= 0; --i) {
    std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned>(bytes[i]));
    text += pair;
    if (i == 8) text += ':';
  }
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

// Runs action and returns the ending it raised, if any.
template <typename Action>
std::optional<ProgramEnd> EndingOf(Action&& action) {
  try {
    action();
  } catch (const ProgramEnd& ending) {
    return ending;
  }
  return std::nullopt;
}

}  // namespace slopewright
