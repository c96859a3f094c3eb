/*
 * Checks how RoundToPixel and Divide round and which run-time error ends the program when they
 * cannot give a result. Each table row runs inside EndingOf, which hands back the ending, if there
 * was one, so the test can go on to compare its status and location.
 */
#include <gtest/gtest.h>

#include <optional>

#include "NumTestSupport.h"
#include "num/PixelRounding.h"
#include "num/Real48.h"

namespace slopewright {
namespace {

// The two sites differ so that a test can tell which check ended the run: status 207 must come
// from the conversion site, 201 from the range site.
constexpr FailureLocation kConversionSite{0x0000, 0x01E3};
constexpr FailureLocation kRangeSite{0x0000, 0x01EB};

// Rounding comes before the range checks. -2147483648.5 ties to the even -2^31, which still fits
// 32 bits and so ends with 201, while 2147483647.5 ties to 2^31, which does not fit and ends with
// 207.
struct PixelCase {
  const char* corner;
  long double quantity;  // exact as a Real48
  int pixel;             // when it fits
  int status;            // 0: fits; 201 or 207: the ending
};

// clang-format off
const PixelCase kPixelCases[] = {
  {"half rounds to even zero",       0.5L,            0,      0},
  {"one and a half up to two",       1.5L,            2,      0},
  {"two and a half down to two",     2.5L,            2,      0},
  {"minus two and a half to -2",    -2.5L,           -2,      0},
  {"minus half to zero",            -0.5L,            0,      0},
  {"just above half rounds up",      0.5L + 0x1p-30L, 1,      0},
  {"largest pixel",                  32767.0L,        32767,  0},
  {"tie below largest to even",      32766.5L,        32766,  0},
  {"tie above largest",              32767.5L,        0,      201},
  {"smallest pixel by a tie",       -32768.5L,       -32768,  0},
  {"just below smallest",           -32769.0L,        0,      201},
  {"1E9 fits 32 bits only",          1e9L,            0,      201},
  {"3E9 beyond 32 bits",             3e9L,            0,      207},
  {"minus 3E9 beyond 32 bits",      -3e9L,            0,      207},
  {"rounds to exactly -2^31",       -2147483648.5L,   0,      201},
  {"rounds to exactly 2^31",         2147483647.5L,   0,      207},
  {"largest 32-bit integer",         2147483647.0L,   0,      201},
  {"rounds below -2^31",            -2147483649.5L,   0,      207},
  {"largest Real48",                 0xFFFFFFFFFFp87L, 0,     207},
};
// clang-format on

TEST(RoundToPixel, TiesToEvenAndBothRanges) {
  for (const PixelCase& c : kPixelCases) {
    SCOPED_TRACE(c.corner);
    const Real48 quantity = Real48::Store(Working{c.quantity}, {});
    // A quantity altered by storing would test another value than the row names; 0.5 + 2^-30, for
    // one, is only just off a tie.
    ASSERT_EQ(quantity.Load().value, c.quantity) << "not exact as a Real48";
    // Stays empty when RoundToPixel does not return, so a missing result cannot pass for pixel 0.
    std::optional<int> pixel;
    const std::optional<ProgramEnd> ending =
        EndingOf([&] { pixel = RoundToPixel(quantity, kConversionSite, kRangeSite); });
    if (c.status == 0) {
      EXPECT_FALSE(ending.has_value());
      EXPECT_EQ(pixel, c.pixel);
      continue;
    }
    // Must stop the test when it fails, since the next lines dereference `ending`.
    ASSERT_TRUE(ending.has_value());
    EXPECT_EQ(ending->status, c.status);
    EXPECT_EQ(ending->location, c.status == 207 ? kConversionSite : kRangeSite);
  }
}

// With a zero divisor the dividend picks the status: 200 when it is non-zero, 207 when it is zero
// too. The sign of either zero makes no difference.
struct DivideCase {
  const char* corner;
  long double dividend;
  long double divisor;
  int status;  // 0: divides
};

// clang-format off
const DivideCase kDivideCases[] = {
  {"non-zero by zero",            5.0L,  0.0L, 200},
  {"negative by negative zero",  -5.0L, -0.0L, 200},
  {"zero by zero",                0.0L,  0.0L, 207},
  {"negative zero by zero",      -0.0L,  0.0L, 207},
  {"zero by non-zero",            0.0L, -3.0L, 0},
  {"tiny by huge",                0x1p-128L, 0x1p126L, 0},
};
// clang-format on

TEST(Divide, ZeroDivisorEndsBeforeDividing) {
  constexpr FailureLocation kSite{0x0000, 0x0652};
  for (const DivideCase& c : kDivideCases) {
    SCOPED_TRACE(c.corner);
    // The quotient is dropped, as only the ending matters here; the last row's 2^-254 just has to
    // come through without one.
    const std::optional<ProgramEnd> ending = EndingOf([&] { Divide(Working{c.dividend}, Working{c.divisor}, kSite); });
    if (c.status == 0) {
      EXPECT_FALSE(ending.has_value());
      continue;
    }
    ASSERT_TRUE(ending.has_value());
    EXPECT_EQ(ending->status, c.status);
    // Unlike RoundToPixel, Divide takes a single site and reports both statuses there.
    EXPECT_EQ(ending->location, kSite);
  }
}

// Compared as hex text so that a failure shows the exact bits. A quotient rounded to a double's 53
// bits on the way would end in eleven zero bits and fail.
TEST(Divide, RoundsOnceToNearestEven) {
  // 1/3 to 64 bits: 0xAAAA...AAAB * 2^-65 (the dropped bits are 1010..., above half).
  EXPECT_EQ(Hex(Divide(Working{1.0L}, Working{3.0L}, {})), Hex(Exact(0xAAAAAAAAAAAAAAABp0L, -65)));
}

}  // namespace
}  // namespace slopewright
