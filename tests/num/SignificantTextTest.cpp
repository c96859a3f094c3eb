/*
 * Checks the decimal text of working values against a table of corners: rounding, carries, dropped
 * zeros, signs and the switch to exponent form. Each row pairs a value and a digit count with the
 * expected text, and one test walks the rows. Quotients pass through Real48 before they are
 * formatted, while the other values go in directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "NumTestSupport.h"
#include "num/Real48.h"
#include "num/SignificantText.h"

namespace slopewright {
namespace {

// Divide and Store both take a location; no expectation here looks at it.
constexpr FailureLocation kSite{0x0000, 0x0001};

// As the description's numbers are: quantities stored as Real48, loaded.
Working Stored(Working value) { return Real48::Store(value, kSite).Load(); }
// Rounds twice, first to a working value and then to the shorter Real48 significand, so 5/3 is
// only approximated. The tie rows use Exact, because 1.625 must be held exactly to lie halfway
// between 1.62 and 1.63.
Working Ratio(std::int64_t dividend, std::int64_t divisor) {
  return Stored(Divide(Working{dividend}, Working{divisor}, kSite));
}

struct Case {
  const char* corner;
  Working value;
  // Significant digits, not places after the point: 1/300 with 3 gives 0.00333. A request for 1 is
  // raised to 2, so 5/3 gives 1.7.
  int digits;
  const char* text;
};

// clang-format off
const Case kCases[] = {
  {"integer keeps no point",          Working{2},              3, "2"},
  {"negative integer",                Working{-5},             3, "-5"},
  {"third digit rounded up",          Ratio(5, 3),             3, "1.67"},
  {"third digit rounded down",        Ratio(4, 3),             3, "1.33"},
  {"trailing zeros dropped",          Exact(1.5),              3, "1.5"},
  {"carry into a new digit",          Ratio(9996, 1000),       3, "10"},
  {"carry to the next power",         Ratio(-9999, 1000),      3, "-10"},
  {"tie goes away from zero",         Exact(1.625),            3, "1.63"},
  {"negative tie away from zero",     -Exact(1.625),           3, "-1.63"},
  {"below one",                       Ratio(1, 4),             3, "0.25"},
  {"leading zeros after the point",   Ratio(1, 300),           3, "0.00333"},
  {"smallest plain exponent",         Ratio(1, 10000),         3, "0.0001"},
  {"largest plain exponent",          Working{123456},         3, "123000"},
  {"zeros fill the whole part",       Working{100000},         3, "100000"},
  {"exponent above the plain range",  Working{1234567},        3, "1.23E6"},
  {"exponent below the plain range",  Exact(1, -30),           3, "9.31E-10"},
  {"single digit with exponent",      Exact(1, 100),           3, "1.27E30"},
  {"zero",                            Working{},               3, "0"},
  {"negative zero",                   -Working{},              3, "0"},
  {"largest Real48",                  Exact(0xFFFFFFFFFF, 87), 3, "1.7E38"},
  {"more digits on request",          Ratio(1, 3),             6, "0.333333"},
  {"digits clamped to two",           Ratio(5, 3),             1, "1.7"},
};
// clang-format on

TEST(SignificantText, RoundsAndWritesEachCorner) {
  for (const Case& c : kCases) {
    // Names the row in a failure message; EXPECT_EQ does not stop the loop, so later rows still
    // run.
    SCOPED_TRACE(c.corner);
    EXPECT_EQ(SignificantText(c.value, c.digits), c.text);
  }
}

}  // namespace
}  // namespace slopewright
