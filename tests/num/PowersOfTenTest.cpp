#include <gtest/gtest.h>

#include <cmath>

#include "NumTestSupport.h"
#include "num/PowersOfTen.h"

namespace slopewright {
namespace {

struct TableEntry {
  int power;
  long double significand;  // the 64 kept bits, as an integer
  int scale;                // the entry is significand * 2^scale
};

// The nearest 64-bit-significand values, rounded once from the exact
// integers 10^(8 * 2^k), ties to even (computed independently with exact
// integer arithmetic).
// clang-format off
const TableEntry kTable[] = {
  {8,    0xbebc200000000000p0L, -37},
  {16,   0x8e1bc9bf04000000p0L, -10},
  {32,   0x9dc5ada82b70b59ep0L, 43},
  {64,   0xc2781f49ffcfa6d5p0L, 149},
  {128,  0x93ba47c980e98ce0p0L, 362},
  {256,  0xaa7eebfb9df9de8ep0L, 787},
  {512,  0xe319a0aea60e91c7p0L, 1637},
  {1024, 0xc976758681750c17p0L, 3338},
  {2048, 0x9e8b3b5dc53d5de5p0L, 6740},
  {4096, 0xc46052028a20979bp0L, 13543},
};
// clang-format on

TEST(PowersOfTen, TableIsCorrectlyRounded) {
  ASSERT_EQ(std::size(kTable), PowerTable().size());
  for (std::size_t k = 0; k < PowerTable().size(); ++k) {
    SCOPED_TRACE(testing::Message() << "10^" << kTable[k].power);
    EXPECT_EQ(Hex(PowerTable()[k]), Hex(Exact(kTable[k].significand, kTable[k].scale)));
  }
}

TEST(PowersOfTen, ExactUpTo27) {
  long double exact = 1.0L;
  for (int n = 0; n <= 27; ++n, exact *= 10.0L) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ScaledPowerOfTen(n).value, exact);
  }
}

// Products are taken in ascending order, each rounded: 10^40 is 10^8 * 10^32,
// the table's 10^32 times an exact factor. 10^1000 is 10^8 * 10^32 * 10^64 *
// 10^128 * 10^256 * 10^512 in that order, one step above the nearest value
// (...AC05); the descending order would give another value.
TEST(PowersOfTen, ProductsInAscendingOrder) {
  EXPECT_EQ(ScaledPowerOfTen(40).value, PowerTable()[0].value * PowerTable()[2].value);
  EXPECT_EQ(Hex(ScaledPowerOfTen(1000)), Hex(Exact(0xf38db1f9dd3dac06p0L, 3258)));
}

TEST(PowersOfTen, LargestFiniteAndOverflow) {
  EXPECT_TRUE(std::isfinite(ScaledPowerOfTen(4932).value));
  EXPECT_TRUE(std::isinf(ScaledPowerOfTen(4933).value));
}

}  // namespace
}  // namespace slopewright
