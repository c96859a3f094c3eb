/*
 * Checks how a stored real becomes a pixel and how a division by zero ends the program. Rounding
 * goes to the nearest integer, ties to even, and must first fit 32 bits, else status 207 at the
 * conversion site; the rounded integer must then fit 16 bits, else status 201 at the range site.
 * Both tables are run through EndingOf, which hands back the ProgramEnd that stopped the call, or
 * nothing if it finished.
 */
#include <gtest/gtest.h>

#include <optional>

#include "NumTestSupport.h"
#include "num/PixelRounding.h"
#include "num/Real48.h"

namespace slopewright {
namespace {

// The two sites must differ, since the location is what shows which of the two steps ended the
// run.
constexpr FailureLocation kConversionSite{0x0000, 0x01E3};
constexpr FailureLocation kRangeSite{0x0000, 0x01EB};

// Limits apply after rounding: -32768.5 ties to -32768 and fits, while 32767.5 ties to 32768 and
// ends with 201. At 32 bits, -2147483648.5 becomes -2^31, which converts and then fails the range
// check (201), but 2147483647.5 becomes 2^31, which does not convert (207).
struct PixelCase {
  const char* corner;
  Working quantity;  // exact as a Real48
  int pixel;         // when it fits
  int status;        // 0: fits; 201 or 207: the ending
};

// clang-format off
const PixelCase kPixelCases[] = {
  {"half rounds to even zero",       Exact(0.5),      0,      0},
  {"one and a half up to two",       Exact(1.5),      2,      0},
  {"two and a half down to two",     Exact(2.5),      2,      0},
  {"minus two and a half to -2",    Exact(-2.5),     -2,      0},
  {"minus half to zero",            Exact(-0.5),      0,      0},
  {"just above half rounds up",      Exact(0x20000001, -30), 1,      0},
  {"largest pixel",                  Exact(32767.0),   32767,  0},
  {"tie below largest to even",      Exact(32766.5),   32766,  0},
  {"tie above largest",              Exact(32767.5),   0,      201},
  {"smallest pixel by a tie",       Exact(-32768.5),  -32768,  0},
  {"just below smallest",           Exact(-32769.0),   0,      201},
  {"1E9 fits 32 bits only",          Exact(1e9),       0,      201},
  {"3E9 beyond 32 bits",             Exact(3e9),       0,      207},
  {"minus 3E9 beyond 32 bits",      Exact(-3e9),       0,      207},
  {"rounds to exactly -2^31",       Exact(-2147483648.5), 0,      201},
  {"rounds to exactly 2^31",         Exact(2147483647.5), 0,      207},
  {"largest 32-bit integer",         Exact(2147483647.0), 0,      201},
  {"rounds below -2^31",            Exact(-2147483649.5), 0,      207},
  {"largest Real48",                 Exact(0xFFFFFFFFFF, 87), 0,     207},
};
// clang-format on

TEST(RoundToPixel, TiesToEvenAndBothRanges) {
  for (const PixelCase& c : kPixelCases) {
    SCOPED_TRACE(c.corner);
    const Real48 quantity = Real48::Store(c.quantity, {});
    // A tie row tests nothing if storing has already moved the value off the tie, so the stored
    // value must match bit for bit before it is rounded.
    ASSERT_EQ(Hex(quantity.Load()), Hex(c.quantity)) << "not exact as a Real48";
    // Starts empty, so a call that ends early cannot be mistaken for one that returned pixel 0.
    std::optional<int> pixel;
    const std::optional<ProgramEnd> ending =
        EndingOf([&] { pixel = RoundToPixel(quantity, kConversionSite, kRangeSite); });
    if (c.status == 0) {
      EXPECT_FALSE(ending.has_value());
      EXPECT_EQ(pixel, c.pixel);
      continue;
    }
    ASSERT_TRUE(ending.has_value());
    EXPECT_EQ(ending->status, c.status);
    EXPECT_EQ(ending->location, c.status == 207 ? kConversionSite : kRangeSite);
  }
}

// The dividend picks the status when the divisor is zero: 5 / 0 gives 200, 0 / 0 gives 207, and
// the sign of either zero changes nothing. The last row's quotient, 2^-254, must not count as an
// ending.
struct DivideCase {
  const char* corner;
  Working dividend;
  Working divisor;
  int status;  // 0: divides
};

// clang-format off
const DivideCase kDivideCases[] = {
  {"non-zero by zero",          Working{5},     Working{},      200},
  {"negative by negative zero", Working{-5},    -Working{},     200},
  {"zero by zero",              Working{},      Working{},      207},
  {"negative zero by zero",     -Working{},     Working{},      207},
  {"zero by non-zero",          Working{},      Working{-3},    0},
  {"tiny by huge",              Exact(1, -128), Exact(1, 126),  0},
};
// clang-format on

TEST(Divide, ZeroDivisorEndsBeforeDividing) {
  constexpr FailureLocation kSite{0x0000, 0x0652};
  for (const DivideCase& c : kDivideCases) {
    SCOPED_TRACE(c.corner);
    const std::optional<ProgramEnd> ending = EndingOf([&] { Divide(c.dividend, c.divisor, kSite); });
    if (c.status == 0) {
      EXPECT_FALSE(ending.has_value());
      continue;
    }
    ASSERT_TRUE(ending.has_value());
    EXPECT_EQ(ending->status, c.status);
    EXPECT_EQ(ending->location, kSite);
  }
}

// Three times 0xAAAAAAAAAAAAAAAB is 2^65 + 1, so the expected value lies just above 1/3;
// truncating would leave the last digit at A.
TEST(Divide, RoundsOnceToNearestEven) {
  // 1/3 to 64 bits: 0xAAAA...AAAB * 2^-65 (the dropped bits are 1010..., above half).
  EXPECT_EQ(Hex(Divide(Working{1}, Working{3}, {})), Hex(Exact(0xAAAAAAAAAAAAAAAB, -65)));
}

}  // namespace
}  // namespace slopewright
