#include "num/PowersOfTen.h"

#include <cstddef>

namespace slopewright {

namespace {

// The working value nearest to 10^(8 * 2^k), ties to even: the top 64 bits of
// the exact integer, rounded once by the bits below them. Generated with
// exact integer arithmetic; the number tests recompute every entry.
// 10^8 and 10^16 are exact.
constexpr std::array<Working, kPowerTableSize> kPowerTable{
    Working::FromFields(false, 0x4019, 0xBEBC200000000000),  // 10^8
    Working::FromFields(false, 0x4034, 0x8E1BC9BF04000000),  // 10^16
    Working::FromFields(false, 0x4069, 0x9DC5ADA82B70B59E),  // 10^32
    Working::FromFields(false, 0x40D3, 0xC2781F49FFCFA6D5),  // 10^64
    Working::FromFields(false, 0x41A8, 0x93BA47C980E98CE0),  // 10^128
    Working::FromFields(false, 0x4351, 0xAA7EEBFB9DF9DE8E),  // 10^256
    Working::FromFields(false, 0x46A3, 0xE319A0AEA60E91C7),  // 10^512
    Working::FromFields(false, 0x4D48, 0xC976758681750C17),  // 10^1024
    Working::FromFields(false, 0x5A92, 0x9E8B3B5DC53D5DE5),  // 10^2048
    Working::FromFields(false, 0x7525, 0xC46052028A20979B),  // 10^4096
};

constexpr std::array<Working, 8> kSmallPowers{Working{1},     Working{10},     Working{100},     Working{1000},
                                              Working{10000}, Working{100000}, Working{1000000}, Working{10000000}};

}  // namespace

const std::array<Working, kPowerTableSize>& PowerTable() { return kPowerTable; }

Working ScaledPowerOfTen(int n) {
  Working power = kSmallPowers[static_cast<std::size_t>(n % 8)];
  const int octaves = n / 8;
  for (int k = 0; k < kPowerTableSize; ++k) {
    if ((octaves >> k) & 1) {
      power = power * kPowerTable[static_cast<std::size_t>(k)];
    }
  }
  return power;
}

}  // namespace slopewright
