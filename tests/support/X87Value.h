// The x87 unit's 80-bit value with the same fields as a working value, and
// back: the bridge through which the differential test and the benchmark
// compare the working format with the hardware. x86 only.
#pragma once

#include <cstdint>
#include <cstring>

#include "num/Working.h"

namespace slopewright::testing {

// The unit's value with the sign, biased exponent and significand of value
// (the padding bytes zero).
inline long double OnUnit(Working value) {
  unsigned char bytes[sizeof(long double)] = {};
  const std::uint64_t significand = value.Significand();
  const auto top = static_cast<std::uint16_t>((value.Negative() ? 0x8000 : 0) | value.BiasedExponent());
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &top, 2);
  long double result;
  std::memcpy(&result, bytes, sizeof result);
  return result;
}

// The working value with the fields of the unit's value.
inline Working FromUnit(long double value) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &value, sizeof bytes);
  std::uint64_t significand = 0;
  std::uint16_t top = 0;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&top, bytes + 8, 2);
  return Working::FromFields((top & 0x8000) != 0, top & 0x7FFF, significand);
}

}  // namespace slopewright::testing
