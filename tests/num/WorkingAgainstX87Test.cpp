// The working format against the x87 unit, bit for bit: on x86 the unit's
// 80-bit format at 64-bit precision, rounding to nearest, is the reference
// for every operation. Operands come from crossed tables of significand and
// exponent patterns (runs of ones and zeros, single bits, around the
// denormal and overflow edges and the bias), from constructions that land
// exactly on or just off a rounding tie, from cancelling differences, from
// special values and from a seeded random stream.
//
// A quick slice runs with the other tests. SLOPEWRIGHT_DIFFERENTIAL_LONG=1
// crosses every pattern and runs tens of millions of random cases per
// operation, printing the case counts:
//   SLOPEWRIGHT_DIFFERENTIAL_LONG=1 build/tests/num_tests --gtest_filter='WorkingAgainstX87.*'
#if defined(__x86_64__) || defined(__i386__)

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "NumTestSupport.h"
#include "num/Working.h"
#include "support/X87Value.h"

namespace slopewright {
namespace {

using testing::FromUnit;
using testing::OnUnit;

static_assert(sizeof(long double) >= 10 && std::numeric_limits<long double>::digits == 64);

__extension__ typedef unsigned __int128 Wide;

const bool kLong = std::getenv("SLOPEWRIGHT_DIFFERENTIAL_LONG") != nullptr;

// The unit's control word for the reference: every exception masked, 64-bit
// precision, rounding to nearest. Restored when the test ends.
class UnitSettings {
 public:
  UnitSettings() {
    asm volatile("fnstcw %0" : "=m"(saved_));
    const std::uint16_t word = 0x037F;
    asm volatile("fldcw %0" : : "m"(word));
  }
  ~UnitSettings() { asm volatile("fldcw %0" : : "m"(saved_)); }
  UnitSettings(const UnitSettings&) = delete;
  UnitSettings& operator=(const UnitSettings&) = delete;

 private:
  std::uint16_t saved_ = 0;
};

bool SameBits(Working a, Working b) {
  return a.Negative() == b.Negative() && a.BiasedExponent() == b.BiasedExponent() && a.Significand() == b.Significand();
}

enum Operation { kAdd, kSubtract, kMultiply, kDivide, kOperationCount };
constexpr std::array<const char*, kOperationCount> kOperationNames{"add", "subtract", "multiply", "divide"};
constexpr std::array<char, kOperationCount> kOperationSigns{'+', '-', '*', '/'};

Working InSoftware(Operation operation, Working a, Working b) {
  switch (operation) {
    case kAdd:
      return a + b;
    case kSubtract:
      return a - b;
    case kMultiply:
      return a * b;
    default:
      return Quotient(a, b);
  }
}

long double OnTheUnit(Operation operation, long double a, long double b) {
  switch (operation) {
    case kAdd:
      return a + b;
    case kSubtract:
      return a - b;
    case kMultiply:
      return a * b;
    default:
      return a / b;
  }
}

// Counts cases and mismatches per operation and keeps the first mismatches
// for the failure message, in the fields' hexadecimal form.
class Tally {
 public:
  void Check(Operation operation, Working a, Working b) {
    const Working soft = InSoftware(operation, a, b);
    const Working hard = FromUnit(OnTheUnit(operation, OnUnit(a), OnUnit(b)));
    ++cases_[operation];
    if (!SameBits(soft, hard))
      Mismatch(operation, Hex(a) + " " + kOperationSigns[operation] + " " + Hex(b), soft, hard);
  }

  void CheckAllOperations(Working a, Working b) {
    for (int operation = 0; operation < kOperationCount; ++operation) Check(static_cast<Operation>(operation), a, b);
  }

  void Mismatch(Operation operation, const std::string& what, Working soft, Working hard) {
    ++mismatches_[operation];
    if (examples_.size() < 12) examples_.push_back(what + ": software " + Hex(soft) + ", unit " + Hex(hard));
  }

  // Fails the test on any mismatch; in the long mode prints the counts.
  void Report(const char* corner) const {
    for (int operation = 0; operation < kOperationCount; ++operation) {
      if (cases_[operation] == 0) continue;
      if (kLong) {
        std::printf("%s, %s: %llu cases, %llu mismatches\n", corner, kOperationNames[operation],
                    static_cast<unsigned long long>(cases_[operation]),
                    static_cast<unsigned long long>(mismatches_[operation]));
      }
      EXPECT_EQ(mismatches_[operation], 0u) << kOperationNames[operation] << " in " << cases_[operation] << " cases";
    }
    for (const std::string& example : examples_) ADD_FAILURE() << example;
  }

 private:
  std::array<std::uint64_t, kOperationCount> cases_{};
  std::array<std::uint64_t, kOperationCount> mismatches_{};
  std::vector<std::string> examples_;
};

// Significands with the integer bit set: TestFloat's shapes.
std::vector<std::uint64_t> SignificandPatterns() {
  constexpr std::uint64_t kTop = Working::kIntegerBit;
  std::vector<std::uint64_t> patterns{
      kTop,
      ~std::uint64_t{0},
      kTop | 1,
      ~std::uint64_t{1},
      kTop | (kTop >> 1),
      0xAAAAAAAAAAAAAAAA,
      0xD555555555555555,
      0xFFFFFFFF00000000,
      0x80000000FFFFFFFF,
      0x8000000080000000,
      0xFFFFFFFFFF000000,
      0xFFFFFFFFFF800000,
      0x8000000000800000,
      0x80000000007FFFFF,
      0xC000000000000001,
      0xFFFFFFFFFFFFFFFD,
      0x8000000000000003,
      0xBFFFFFFFFFFFFFFF,
      0xF0F0F0F0F0F0F0F0,
      0xCCCCCCCCCCCCCCCD,
  };
  if (kLong) {
    for (int k = 0; k < 63; ++k) {
      const std::uint64_t bit = std::uint64_t{1} << k;
      patterns.push_back(kTop | bit);        // a single bit below the top
      patterns.push_back(~bit);              // all ones but one
      patterns.push_back(kTop | (bit - 1));  // a run of ones from the bottom
      patterns.push_back(~(bit - 1));        // a run of ones from the top
    }
  }
  return patterns;
}

// Biased exponents at the edges, around the bias, and where sums and
// differences of two of them meet the edges (8191 + 8191 - bias just below
// the normal range, 24574 + 24574 - bias just below the overflow).
// clang-format off
const int kExponentPatterns[] = {
    1, 2, 3, 63, 64, 65, 66,
    8190, 8191, 8192,
    16383 - 66, 16383 - 64, 16383 - 63, 16383 - 2, 16383 - 1, 16383, 16383 + 1, 16383 + 2, 16383 + 63, 16383 + 64, 16383 + 66,
    24574, 24575, 24576,
    0x7FFE - 65, 0x7FFE - 64, 0x7FFE - 1, 0x7FFE,
};
// clang-format on

// Every pattern at every exponent, and as denormals (shifted below the
// integer bit by 1, 2, 32 and 63 places), positive.
std::vector<Working> PatternOperands() {
  std::vector<Working> operands;
  for (std::uint64_t significand : SignificandPatterns()) {
    for (int exponent : kExponentPatterns) {
      operands.push_back(Working::FromFields(false, static_cast<std::uint16_t>(exponent), significand));
    }
    for (int shift : {1, 2, 32, 63}) operands.push_back(Working::FromFields(false, 0, significand >> shift));
  }
  return operands;
}

// Runs seeded cases, `quick` of them (`in_long` in the long mode), each
// made and checked by `check_one` from the generator into the tally, with
// the unit at its settings, and reports them as `corner`.
template <typename CheckOne>
void SeededCases(const char* corner, std::uint64_t seed, int quick, int in_long, CheckOne check_one) {
  const UnitSettings settings;
  std::mt19937_64 random(seed);
  Tally tally;
  const int count = kLong ? in_long : quick;
  for (int i = 0; i < count; ++i) check_one(random, tally);
  tally.Report(corner);
}

// Each operand crossed with each, the first with both signs (the quick
// slice alternates them): the second's sign only flips the result or swaps
// addition and subtraction, which run both anyway.
TEST(WorkingAgainstX87, PatternCrosses) {
  const UnitSettings settings;
  const std::vector<Working> operands = PatternOperands();
  Tally tally;
  for (std::size_t i = 0; i < operands.size(); ++i) {
    for (std::size_t j = 0; j < operands.size(); ++j) {
      if (kLong || (i + j) % 2 == 0) tally.CheckAllOperations(operands[i], operands[j]);
      if (kLong || (i + j) % 2 == 1) tally.CheckAllOperations(-operands[i], operands[j]);
    }
  }
  tally.Report("pattern crosses");
}

// Zeros, infinities, NaNs and the extreme finite values with each other.
TEST(WorkingAgainstX87, SpecialValues) {
  const UnitSettings settings;
  const Working specials[] = {
      Working{},
      -Working{},
      kInfinity,
      -kInfinity,
      Working::FromFields(false, 0x7FFF, 0xC000000000000001),  // quiet NaNs of distinct significands
      Working::FromFields(true, 0x7FFF, 0xE000000000000000),
      Working::FromFields(false, 0x7FFF, 0x8000000000000002),  // signalling
      kLargestFinite,
      -kLargestFinite,
      kSmallestNormal,
      -kSmallestNormal,
      kSmallestDenormal,
      -kSmallestDenormal,
      Working::FromFields(false, 0, 0x7FFFFFFFFFFFFFFF),  // the largest denormal
      Working{1},
      Working{-3},
  };
  Tally tally;
  for (Working a : specials) {
    for (Working b : specials) tally.CheckAllOperations(a, b);
  }
  tally.Report("special values");
}

// Products of two odd integers whose bit lengths add up to 65 ... 67: the
// exact product then lies on a tie or one or two of the lowest bits off it.
// Scaled so that some land in the denormal range.
TEST(WorkingAgainstX87, ProductsOnAndNearTies) {
  SeededCases("products on and near ties", 12, 100'000, 20'000'000, [](std::mt19937_64& random, Tally& tally) {
    const int total = 65 + static_cast<int>(random() % 3);
    const int length_a = 2 + static_cast<int>(random() % 62);
    const int length_b = std::min(64, total - length_a);
    const std::uint64_t a = ((random() >> (64 - length_a)) | (std::uint64_t{1} << (length_a - 1))) | 1;
    const std::uint64_t b = ((random() >> (64 - length_b)) | (std::uint64_t{1} << (length_b - 1))) | 1;
    const int scale = (random() & 1) != 0 ? -16383 - static_cast<int>(random() % 64) : static_cast<int>(random() % 64);
    tally.Check(kMultiply, Working::Scaled(a, scale / 2 - 32), Working::Scaled(b, scale - scale / 2 - 32));
  });
}

// The inverse of 2^64 modulo an odd m, by the extended Euclidean algorithm.
std::uint64_t InverseOfTwoTo64(std::uint64_t m) {
  __extension__ typedef __int128 SignedWide;
  SignedWide r0 = m;
  SignedWide r1 = static_cast<SignedWide>((Wide{1} << 64) % m);
  SignedWide t0 = 0;
  SignedWide t1 = 1;
  while (r1 != 0) {
    const SignedWide q = r0 / r1;
    const SignedWide r2 = r0 - q * r1;
    r0 = r1;
    r1 = r2;
    const SignedWide t2 = t0 - q * t1;
    t0 = t1;
    t1 = t2;
  }
  const SignedWide inverse = t0 % static_cast<SignedWide>(m);
  return static_cast<std::uint64_t>(inverse < 0 ? inverse + m : inverse);
}

// Quotients a tiny remainder away from a multiple of 2^-64: a * 2^64 = b * k
// + r with r in {1, 2, b - 1, b - 2}, so a / b lies just off a tie (k odd)
// or just off a representable value (k even). a is chosen in [b, 2b) from
// the residue a = r / 2^64 mod b. Scaled so that some land in the denormal
// range, where the tie moves to another bit.
TEST(WorkingAgainstX87, QuotientsJustOffTies) {
  SeededCases("quotients just off ties", 34, 20'000, 10'000'000, [](std::mt19937_64& random, Tally& tally) {
    const std::uint64_t b = ((random() >> 1) | (std::uint64_t{1} << 62)) | 1;
    const std::uint64_t choices[] = {1, 2, b - 1, b - 2};
    const std::uint64_t r = choices[random() % 4];
    const std::uint64_t a0 = static_cast<std::uint64_t>((Wide{r} * InverseOfTwoTo64(b)) % b);
    const std::uint64_t a = a0 + b;
    const int scale = (random() & 1) != 0 ? -16383 - static_cast<int>(random() % 70) : static_cast<int>(random() % 64);
    tally.Check(kDivide, Working::Scaled(a, scale), Working::Scaled(b, 0));
  });
}

// Differences of nearly equal values: the same or neighbouring exponents,
// the second a copy of the first with its low bits replaced.
TEST(WorkingAgainstX87, CancellingDifferences) {
  SeededCases("cancelling differences", 56, 100'000, 20'000'000, [](std::mt19937_64& random, Tally& tally) {
    const std::uint64_t significand = random() | Working::kIntegerBit;
    const int low_bits = 1 + static_cast<int>(random() % 64);
    const std::uint64_t mask = low_bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << low_bits) - 1;
    const std::uint64_t other = ((significand & ~mask) | (random() & mask)) | Working::kIntegerBit;
    const int exponent = 1 + static_cast<int>(random() % 0x7FFE);
    const int other_exponent = std::clamp(exponent + static_cast<int>(random() % 3) - 1, 1, 0x7FFE);
    const Working a = Working::FromFields(false, static_cast<std::uint16_t>(exponent), significand);
    const Working b = Working::FromFields(false, static_cast<std::uint16_t>(other_exponent), other);
    tally.Check(kSubtract, a, b);
    tally.Check(kAdd, a, -b);
  });
}

// A random significand: random bits, or TestFloat's random runs of ones and
// zeros, which reach carries and exact cases that plain random bits miss.
std::uint64_t RandomSignificand(std::mt19937_64& random) {
  if ((random() & 1) != 0) return random() | Working::kIntegerBit;
  std::uint64_t bits = 0;
  int position = 63;
  bool one = true;
  while (position >= 0) {
    const int run = 1 + static_cast<int>(random() % 24);
    for (int i = 0; i < run && position >= 0; ++i, --position) {
      if (one) bits |= std::uint64_t{1} << position;
    }
    one = !one;
  }
  return bits | Working::kIntegerBit;
}

// A random biased exponent: anywhere, near an edge, or near the bias.
int RandomExponent(std::mt19937_64& random) {
  switch (random() % 4) {
    case 0:
      return static_cast<int>(random() % 0x7FFF);  // 0: a denormal
    case 1:
      return static_cast<int>(random() % 80);
    case 2:
      return 0x7FFE - static_cast<int>(random() % 80);
    default:
      return 16383 - 70 + static_cast<int>(random() % 140);
  }
}

Working RandomOperand(std::mt19937_64& random) {
  const int exponent = RandomExponent(random);
  std::uint64_t significand = RandomSignificand(random);
  if (exponent == 0) significand >>= 1 + random() % 63;
  return Working::FromFields((random() & 1) != 0, static_cast<std::uint16_t>(exponent), significand);
}

// Seeded random operands; for a sum or difference the second exponent is
// usually near the first, where alignment and cancellation happen.
TEST(WorkingAgainstX87, RandomOperands) {
  SeededCases("random operands", 78, 100'000, 25'000'000, [](std::mt19937_64& random, Tally& tally) {
    const Working a = RandomOperand(random);
    Working b = RandomOperand(random);
    tally.Check(kMultiply, a, b);
    tally.Check(kDivide, a, b);
    if ((random() & 3) != 0 && a.BiasedExponent() != 0) {
      const int exponent = std::clamp(a.BiasedExponent() + static_cast<int>(random() % 140) - 70, 1, 0x7FFE);
      b = Working::FromFields(b.Negative(), static_cast<std::uint16_t>(exponent),
                              b.Significand() | Working::kIntegerBit);
    }
    tally.Check(kAdd, a, b);
    tally.Check(kSubtract, a, b);
  });
}

// Rounding to an integer, the integer conversions and the comparisons,
// over the pattern operands of both signs (and zeros, infinities and a NaN).
TEST(WorkingAgainstX87, RoundingConversionsAndComparisons) {
  const UnitSettings settings;
  std::vector<Working> operands = PatternOperands();
  for (int exponent = 16383 - 2; exponent <= 16383 + 64; ++exponent) {
    for (std::uint64_t significand : SignificandPatterns()) {
      operands.push_back(Working::FromFields(false, static_cast<std::uint16_t>(exponent), significand));
    }
  }
  for (Working special : {Working{}, kInfinity, kQuietNaN}) operands.push_back(special);
  const std::size_t positive = operands.size();
  for (std::size_t i = 0; i < positive; ++i) operands.push_back(-operands[i]);

  int failures = 0;
  for (Working value : operands) {
    const long double unit = OnUnit(value);
    const Working rounded = RoundToInteger(value);
    const Working unit_rounded = FromUnit(std::nearbyint(unit));
    if (!SameBits(rounded, unit_rounded) && failures++ < 12) {
      ADD_FAILURE() << "RoundToInteger(" << Hex(value) << "): software " << Hex(rounded) << ", unit "
                    << Hex(unit_rounded);
    }
    if (!value.IsNaN() && std::fabs(unit) < 0x1p63L) {
      const auto truncated = static_cast<std::int64_t>(unit);
      if (ToInt64(value) != truncated && failures++ < 12) {
        ADD_FAILURE() << "ToInt64(" << Hex(value) << "): software " << ToInt64(value) << ", unit " << truncated;
      }
      if (!SameBits(Working{truncated}, FromUnit(static_cast<long double>(truncated))) && failures++ < 12) {
        ADD_FAILURE() << "Working{" << truncated << "}: " << Hex(Working{truncated});
      }
    }
  }
  std::mt19937_64 random(90);
  for (int i = 0; i < 200'000; ++i) {
    const Working a = operands[random() % operands.size()];
    const Working b = (random() & 1) != 0 ? operands[random() % operands.size()] : a;
    const long double x = OnUnit(a);
    const long double y = OnUnit(b);
    if (((a == b) != (x == y) || (a < b) != (x < y) || (a <= b) != (x <= y) || (a > b) != (x > y)) && failures++ < 12) {
      ADD_FAILURE() << "comparing " << Hex(a) << " with " << Hex(b);
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace slopewright

#endif
