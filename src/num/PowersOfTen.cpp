#include "num/PowersOfTen.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "num/SignificandRounding.h"

namespace slopewright {

namespace {

// An exact non-negative integer, little-endian 32-bit limbs: just enough to
// form 10^4096 (13607 bits) and read off its top bits.
class ExactInteger {
 public:
  explicit ExactInteger(std::uint32_t value) : limbs_{value} {}

  void MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
  }

  int BitLength() const {
    return static_cast<int>(32 * (limbs_.size() - 1)) + static_cast<int>(std::bit_width(limbs_.back()));
  }

  bool Bit(int index) const {
    if (index < 0) {
      return false;
    }
    return ((limbs_[static_cast<std::size_t>(index / 32)] >> (index % 32)) & 1) != 0;
  }

  bool AnyBitBelow(int index) const {
    for (int i = 0; i < index; ++i) {
      if (Bit(i)) {
        return true;
      }
    }
    return false;
  }

 private:
  std::vector<std::uint32_t> limbs_;
};

// The working value nearest to the integer: its top 64 bits, rounded by the
// bits below them, ties to even.
Working NearestWorking(const ExactInteger& integer) {
  const int length = integer.BitLength();
  const int low = length - 64;  // index of the lowest kept bit
  std::uint64_t kept = 0;
  for (int i = length - 1; i >= low; --i) {
    kept = (kept << 1) | (integer.Bit(i) ? 1 : 0);
  }
  const DroppedBits dropped{integer.Bit(low - 1), integer.AnyBitBelow(low - 1)};
  const RoundedSignificand rounded = RoundSignificand(kept, 64, dropped, TieRule::kToEven);
  const int scale = rounded.carried ? low + 1 : low;
  // A 64-bit integer converts to the working format exactly, and scaling by
  // a power of two within range is exact too.
  return Working{std::ldexp(static_cast<long double>(rounded.bits), scale)};
}

std::array<Working, kPowerTableSize> BuildPowerTable() {
  std::array<Working, kPowerTableSize> table{};
  ExactInteger power(1);
  int exponent = 0;
  for (int k = 0; k < kPowerTableSize; ++k) {
    const int target = 8 << k;
    for (; exponent < target; ++exponent) {
      power.MultiplyBy(10);
    }
    table[static_cast<std::size_t>(k)] = NearestWorking(power);
  }
  return table;
}

constexpr std::array<long double, 8> kSmallPowers{1.0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L};

}  // namespace

const std::array<Working, kPowerTableSize>& PowerTable() {
  static const std::array<Working, kPowerTableSize> kTable = BuildPowerTable();
  return kTable;
}

Working ScaledPowerOfTen(int n) {
  const std::array<Working, kPowerTableSize>& table = PowerTable();
  Working power{kSmallPowers[static_cast<std::size_t>(n % 8)]};
  const int octaves = n / 8;
  for (int k = 0; k < kPowerTableSize; ++k) {
    if ((octaves >> k) & 1) {
      power = power * table[static_cast<std::size_t>(k)];
    }
  }
  return power;
}

}  // namespace slopewright
