// The fields of a working value, read and written through its ten value
// bytes: the 64-bit significand with its explicit integer bit (bytes 0-7),
// then the 15-bit biased exponent and the sign (bytes 8-9). Only the code of
// src/num that has to see individual bits uses this.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "num/Working.h"

namespace slopewright {

struct ExtendedBits {
  static constexpr int kBias = 16383;
  static constexpr std::uint16_t kMaxBiasedExponent = 0x7FFF;  // infinities and NaNs

  std::uint64_t significand = 0;      // bit 63 is the integer bit
  std::uint16_t biased_exponent = 0;  // 0: zero or denormal
  bool negative = false;

  // Reads the fields of value; the padding bytes of the type are ignored.
  static ExtendedBits Of(Working value) {
    unsigned char bytes[10];
    std::memcpy(bytes, &value.value, sizeof bytes);
    ExtendedBits bits;
    std::memcpy(&bits.significand, bytes, 8);
    std::uint16_t top = 0;
    std::memcpy(&top, bytes + 8, 2);
    bits.biased_exponent = top & 0x7FFF;
    bits.negative = (top & 0x8000) != 0;
    return bits;
  }

  // The working value with these fields (padding bytes zero).
  Working ToWorking() const {
    unsigned char bytes[10];
    std::memcpy(bytes, &significand, 8);
    const std::uint16_t top = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (biased_exponent & 0x7FFF));
    std::memcpy(bytes + 8, &top, 2);
    Working value{0.0L};
    std::memcpy(&value.value, bytes, sizeof bytes);
    return value;
  }
};

static_assert(sizeof(long double) >= 10, "the working format needs ten value bytes");
static_assert(std::endian::native == std::endian::little, "the field offsets are those of a little-endian layout");

}  // namespace slopewright
