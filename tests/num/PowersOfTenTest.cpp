#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "NumTestSupport.h"
#include "num/PowersOfTen.h"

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
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  int BitLength() const {
    return static_cast<int>(32 * (limbs_.size() - 1)) + static_cast<int>(std::bit_width(limbs_.back()));
  }

  bool Bit(int index) const {
    return index >= 0 && ((limbs_[static_cast<std::size_t>(index / 32)] >> (index % 32)) & 1) != 0;
  }

 private:
  std::vector<std::uint32_t> limbs_;
};

// The working value nearest to the integer, ties to even, from its bits
// alone: the top 64, then the first dropped bit and whether any below it is set.
Working NearestWorking(const ExactInteger& integer) {
  const int length = integer.BitLength();
  const int low = length - 64;  // index of the lowest kept bit
  std::uint64_t kept = 0;
  for (int i = length - 1; i >= low; --i) kept = (kept << 1) | (integer.Bit(i) ? 1 : 0);
  bool rest = false;
  for (int i = 0; i < low - 1; ++i) rest = rest || integer.Bit(i);
  int exponent = length - 1;
  if (integer.Bit(low - 1) && (rest || (kept & 1) != 0)) {
    ++kept;
    if (kept == 0) {  // all ones went up: the next power of two
      kept = Working::kIntegerBit;
      ++exponent;
    }
  }
  return Working::FromFields(false, static_cast<std::uint16_t>(Working::kBias + exponent), kept);
}

// Every constant of the table against 10^(8 * 2^k) formed exactly.
TEST(PowersOfTen, TableIsCorrectlyRounded) {
  ExactInteger power(1);
  int exponent = 0;
  for (std::size_t k = 0; k < PowerTable().size(); ++k) {
    const int target = 8 << k;
    for (; exponent < target; ++exponent) power.MultiplyBy(10);
    SCOPED_TRACE(::testing::Message() << "10^" << target);
    EXPECT_EQ(Hex(PowerTable()[k]), Hex(NearestWorking(power)));
  }
}

// 10^n = 5^n * 2^n, and 5^27 still fits 64 bits.
TEST(PowersOfTen, ExactUpTo27) {
  std::uint64_t five_to_n = 1;
  for (int n = 0; n <= 27; ++n, five_to_n *= 5) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Hex(ScaledPowerOfTen(n)), Hex(Exact(five_to_n, n)));
  }
}

// Products are taken in ascending order, each rounded: 10^40 is 10^8 * 10^32,
// the table's 10^32 times an exact factor. 10^1000 is 10^8 * 10^32 * 10^64 *
// 10^128 * 10^256 * 10^512 in that order, one step above the nearest value
// (...AC05); the descending order would give another value.
TEST(PowersOfTen, ProductsInAscendingOrder) {
  EXPECT_EQ(Hex(ScaledPowerOfTen(40)), Hex(PowerTable()[0] * PowerTable()[2]));
  EXPECT_EQ(Hex(ScaledPowerOfTen(1000)), Hex(Exact(0xf38db1f9dd3dac06, 3258)));
}

TEST(PowersOfTen, LargestFiniteAndOverflow) {
  EXPECT_TRUE(ScaledPowerOfTen(4932).IsFinite());
  EXPECT_EQ(Hex(ScaledPowerOfTen(4933)), Hex(kInfinity));
}

}  // namespace
}  // namespace slopewright
