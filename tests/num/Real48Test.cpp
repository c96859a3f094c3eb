/*
 * Checks the conversion between working values and the six-byte Real48 in both directions. Storing
 * is tested through TryStore, whose empty result means overflow, with fixed corner cases, crossed
 * bit patterns and seeded random values; Store is tested for ending the program in that case.
 * Loading is compared with values built exactly from exponent and fraction, then stored again to
 * close the round trip. Most comparisons go through Hex, so a failure shows the fields.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "NumTestSupport.h"
#include "num/Real48.h"

namespace slopewright {
namespace {

using Bytes = Real48::Bytes;
// Expected for either zero and for magnitudes too small to store; no sign survives.
constexpr Bytes kZero{0, 0, 0, 0, 0, 0};

// In the first case the top 40 bits are 0x8000000000 and the dropped 24 are 0x800000, exactly
// half, so the result is 0x8000000001. Its low byte 0x01 comes right after the exponent byte 0x81
// (0 + 129), and the leading one gives its place to the sign bit.
struct StoreCase {
  const char* corner;
  Working value;
  std::optional<Bytes> expected;  // nullopt: does not fit
};

// clang-format off
const StoreCase kStoreCases[] = {
  {"tie above one rounds away",           Exact(0x8000000000800000, -63),                       Bytes{0x81, 0x01, 0, 0, 0, 0x00}},
  {"tie below minus one rounds away",     -Exact(0x8000000000800000, -63),                      Bytes{0x81, 0x01, 0, 0, 0, 0x80}},
  {"just below the tie rounds down",      Exact(0x80000000007FFFFF, -63),                        Bytes{0x81, 0, 0, 0, 0, 0}},
  {"just above an odd value keeps it",    Exact(0x8000000001000001, -63),                        Bytes{0x81, 0x01, 0, 0, 0, 0}},
  {"carry out of all ones",               Exact(0xFFFFFFFFFF800000, -63),                       Bytes{0x82, 0, 0, 0, 0, 0}},
  {"largest magnitude",                   Exact(0xFFFFFFFFFF, 87),                              Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
  {"largest negative magnitude",          -Exact(0xFFFFFFFFFF, 87),                             Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  {"halfway above the largest overflows", Exact(0x1FFFFFFFFFF, 86),                             std::nullopt},
  {"just below that tie still fits",      Exact(0xFFFFFFFFFF7FFFFF, 63),                        Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
  {"two to the 127 overflows",            Exact(1, 127),                                          std::nullopt},
  {"minus two to the 127 overflows",      -Exact(1, 127),                                        std::nullopt},
  {"infinity overflows",                  kInfinity,                                            std::nullopt},
  {"two to the 126",                      Exact(1, 126),                                          Bytes{0xFF, 0, 0, 0, 0, 0}},
  {"smallest magnitude",                  Exact(1, -128),                                         Bytes{0x01, 0, 0, 0, 0, 0}},
  {"below smallest is zero, unrounded",   Exact(0xFFFFFFFFFF800000, -192),                      kZero},
  {"far below smallest is zero",          Exact(1, -1000),                                        kZero},
  {"denormal working value is zero",      kSmallestDenormal,                                     kZero},
  {"negative zero is zero",               -Working{},                                            kZero},
  {"positive zero",                       Working{},                                             kZero},
  {"one hundred",                         Working{100},                                          Bytes{0x87, 0, 0, 0, 0, 0x48}},
};
// clang-format on

TEST(Real48Store, RoundingAndRangeBoundaries) {
  for (const StoreCase& c : kStoreCases) {
    SCOPED_TRACE(::testing::Message() << c.corner << ", working " << Hex(c.value));
    const std::optional<Real48> stored = Real48::TryStore(c.value);
    const std::optional<Real48> expected =
        c.expected ? std::optional<Real48>(Real48::FromBytes(*c.expected)) : std::nullopt;
    EXPECT_EQ(Hex(stored), Hex(expected));
  }
}

TEST(Real48Store, OverflowEndsWith205AtTheSite) {
  constexpr FailureLocation kSite{0x0001, 0x0128};
  const std::optional<ProgramEnd> ending = EndingOf([&] { Real48::Store(Exact(1, 127), kSite); });
  // An assertion, because the next lines dereference the optional.
  ASSERT_TRUE(ending.has_value());
  EXPECT_EQ(ending->status, 205);
  EXPECT_EQ(ending->location, kSite);
  // 2^126 needs exponent byte 126 + 129 = 255, the last that fits; 2^127 would need 256.
  EXPECT_FALSE(EndingOf([&] { Real48::Store(Exact(1, 126), kSite); }).has_value());
}

// Exponent bytes crossed with fraction patterns, both signs: every pattern
// widens to exactly (1 + f / 2^39) * 2^(e - 129) and stores back unchanged.
TEST(Real48Load, ExactAcrossExponentAndFractionPatterns) {
  // Zero is left out because that exponent byte means the value zero, whatever the fraction.
  const int exponents[] = {1, 2, 64, 127, 128, 129, 130, 200, 254, 255};
  const std::uint64_t fractions[] = {
      0,             // leading one alone
      1,             // lowest bit
      0x7FFFFFFFFF,  // all ones
      0x4000000000,  // highest bit
      0x5555555555,  // alternating
      0x00000FFFF0,  // a run in the middle
      0x7FFFFFFF00,  // a run reaching the top
      0x0000000080,  // the bit at a byte boundary
  };
  for (int e : exponents) {
    for (std::uint64_t f : fractions) {
      for (bool negative : {false, true}) {
        const Bytes bytes = Real48Bytes(e, f, negative);
        const Real48 real = Real48::FromBytes(bytes);
        SCOPED_TRACE(Hex(bytes));

        // Bit 39 puts back the leading one that the bytes leave out. With e = 130 and f =
        // 0x4000000000 this is (2^39 + 2^38) * 2^-38 = 3.
        const Working magnitude = Exact((std::uint64_t{1} << 39) | f, e - 129 - 39);
        EXPECT_EQ(Hex(real.Load()), Hex(negative ? -magnitude : magnitude));
        EXPECT_EQ(Hex(Real48::TryStore(real.Load())), Hex(bytes));
      }
    }
  }
}

// Below the 40 kept bits, the 24 dropped ones: only the first decides.
TEST(Real48Store, OnlyTheFirstDroppedBitRounds) {
  struct Dropped {
    std::uint32_t bits;
    bool up;
  };
  // clang-format off
  const Dropped dropped[] = {
    {0x000000, false}, {0x000001, false}, {0x7FFFFF, false},
    {0x800000, true},  {0x800001, true},  {0xFFFFFF, true},
  };
  // clang-format on
  const std::uint64_t kept_patterns[] = {0x8000000000, 0x8000000001, 0xAAAAAAAAAA, 0xFFFFFFFFFE};
  // Even and odd kept values both go up on 0x800000, which tells this rule from ties to even. The
  // largest pattern ends in E, so adding one never carries out and the exponent byte stays 0x81.
  for (std::uint64_t kept : kept_patterns) {
    for (const Dropped& d : dropped) {
      const Working value = Exact((kept << 24) | d.bits, -63);
      const std::uint64_t rounded = kept + (d.up ? 1 : 0);
      Bytes expected{0x81};
      // The significand goes in lowest byte first, from byte 1 to byte 5.
      for (int i = 1; i <= 5; ++i) {
        expected[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(rounded >> (8 * (i - 1)));
      }
      // Clears the leading one, whose place holds the sign, here positive: 0xAA becomes 0x2A.
      expected[5] &= 0x7F;
      SCOPED_TRACE(Hex(value));
      EXPECT_EQ(Hex(Real48::TryStore(value)), Hex(expected));
    }
  }
}

// Seeded random working values across the Real48 range: the stored value is
// within half a Real48 step of the working value, and exactly half a step
// away only above it in magnitude.
TEST(Real48Store, RandomValuesRoundToNearestTiesAway) {
  std::mt19937_64 random(20240601);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
    // At the top, rounding up can reach 2^126 at most, which still fits; at the bottom, 2^-128 is
    // the smallest magnitude. So every draw must store as a nonzero value and keep its sign.
    const int b = static_cast<int>(random() % 254) - 128;  // -128 ... 125
    const bool negative = (random() & 1) != 0;
    const Working magnitude = Exact(significand, b - 63);
    const Working value = negative ? -magnitude : magnitude;
    SCOPED_TRACE(Hex(value));

    const std::optional<Real48> stored = Real48::TryStore(value);
    ASSERT_TRUE(stored.has_value());
    const Working back = stored->Load();
    EXPECT_EQ(back.Negative(), negative) << Hex(stored);
    // The difference of the two magnitudes is exact: both lie on the grid of
    // 2^(b - 63) and differ by less than 2^(b - 39).
    const Working error = back.Magnitude() - magnitude;
    // Between 2^b and 2^(b + 1) neighbouring Real48 values lie 2^(b - 39) apart.
    const Working half_step = Exact(1, b - 40);
    EXPECT_LE(error.Magnitude(), half_step) << Hex(stored);
    // Only dropped bits of exactly 0x800000 get here, which is rare in random draws; the fixed
    // cases cover ties directly.
    if (error.Magnitude() == half_step) {
      EXPECT_GT(error, Working{}) << Hex(stored);
    }
  }
}

TEST(Real48Load, ZeroExponentByteIsPositiveZeroWhateverTheRest) {
  // The last byte has the sign bit set, so a load that looked at it would give a negative zero.
  const Working loaded = Real48::FromBytes({0x00, 0xFF, 0x12, 0x34, 0x56, 0xFF}).Load();
  EXPECT_TRUE(loaded.IsZero());
  EXPECT_FALSE(loaded.Negative());
}

}  // namespace
}  // namespace slopewright
