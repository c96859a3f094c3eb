#include <gtest/gtest.h>

#include <string>

#include "NumTestSupport.h"
#include "num/NumberText.h"
#include "num/Real48.h"
#include "num/ScientificText.h"

namespace slopewright {
namespace {

using Bytes = Real48::Bytes;
constexpr FailureLocation kSite{0x0000, 0x0001};

Working Typed(const char* text) {
  const std::optional<Working> value = ConvertNumberText(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value.value_or(Working{});
}

Working SlopeOneThird() { return Real48::Store(Divide(Working{1}, Working{3}, kSite), kSite).Load(); }

struct WorkedExample {
  const char* quantity;
  Working value;  // before it is stored
  Bytes stored;
  const char* text;
};

// The quantity is stored, then its stored value is loaded and printed, as
// the equation text does.
// clang-format off
const WorkedExample kWorkedExamples[] = {
  {"1.5",                 Exact(1.5),     {0x81, 0x00, 0x00, 0x00, 0x00, 0x40}, " 1.50000000000000E+0000"},
  {"-2",                  Working{-2},    {0x82, 0x00, 0x00, 0x00, 0x00, 0x80}, "-2.00000000000000E+0000"},
  {"0.1 typed",           Typed("0.1"),   {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}, " 1.00000000000023E-0001"},
  {"-0.001 typed",        Typed("-0.001"), {0x77, 0x8D, 0x97, 0x6E, 0x12, 0x83}, "-9.99999999999446E-0004"},
  {"slope 1 / 3",         SlopeOneThird(), {0x7F, 0xAB, 0xAA, 0xAA, 0xAA, 0x2A}, " 3.33333333333485E-0001"},
  {"intercept 2 - slope", Working{2} - SlopeOneThird() * Working{1},
                                          {0x81, 0x55, 0x55, 0x55, 0x55, 0x55}, " 1.66666666666606E+0000"},
  {"123456.789 typed",    Typed("123456.789"), {0x91, 0xF4, 0xFD, 0x64, 0x20, 0x71}, " 1.23456789000034E+0005"},
  {"0.00001 typed",       Typed("0.00001"), {0x70, 0x1B, 0x47, 0xAC, 0xC5, 0x27}, " 9.99999999999612E-0006"},
  {"16th digit exactly 5", Exact(320000000001, -5),
                                          {0xA2, 0x02, 0x00, 0xF9, 0x02, 0x15}, " 1.00000000000313E+0010"},
  {"smallest magnitude",  Exact(1, -128), {0x01, 0x00, 0x00, 0x00, 0x00, 0x00}, " 2.93873587705572E-0039"},
  {"largest magnitude",   Exact(0xFFFFFFFFFF, 87),
                                          {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, " 1.70141183460314E+0038"},
  {"zero",                Working{},      {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, " 0.00000000000000E+0000"},
};
// clang-format on

TEST(ScientificText, WorkedExamplesStoreAndPrintBitForBit) {
  for (const WorkedExample& example : kWorkedExamples) {
    SCOPED_TRACE(example.quantity);
    const std::optional<Real48> stored = Real48::TryStore(example.value);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(Hex(stored->ToBytes()), Hex(example.stored));
    EXPECT_EQ(ScientificText(stored->Load(), 23), example.text);
  }
}

// Results that are zero are stored as six zero bytes and print with a blank,
// never a minus, whatever sign the working zero had.
TEST(ScientificText, ZeroResultsPrintWithBlankSign) {
  const Working three{3};
  const Working zeros[] = {
      three - three,
      Divide(Working{}, Working{-3}, kSite),
      -Working{},
  };
  for (Working zero : zeros) {
    SCOPED_TRACE(Hex(zero));
    EXPECT_EQ(ScientificText(Real48::Store(zero, kSite).Load(), 23), " 0.00000000000000E+0000");
  }
}

// Over the whole Real48 range, both signs, with fraction patterns: always 23
// characters, a leading digit that is never 0 for non-zero values, and the
// fixed shape "s d . 14 digits E s dddd".
TEST(ScientificText, Width23IsAlways23CharactersWithANonZeroLeadingDigit) {
  const std::uint64_t fractions[] = {0, 1, 0x7FFFFFFFFF, 0x4000000000, 0x5555555555, 0x3333333333};
  for (int e = 1; e <= 255; ++e) {
    for (std::uint64_t f : fractions) {
      for (bool negative : {false, true}) {
        const Bytes bytes = Real48Bytes(e, f, negative);
        const std::string text = ScientificText(Real48::FromBytes(bytes).Load(), 23);
        SCOPED_TRACE(Hex(bytes) + " -> \"" + text + "\"");
        ASSERT_EQ(text.size(), 23u);
        EXPECT_EQ(text[0], negative ? '-' : ' ');
        EXPECT_NE(text[1], '0');
        EXPECT_EQ(text[2], '.');
        EXPECT_EQ(text.substr(17, 1), "E");
        EXPECT_TRUE(text[18] == '+' || text[18] == '-');
        EXPECT_EQ(text.find_first_not_of("0123456789", 19), std::string::npos);
        EXPECT_EQ(text.substr(3, 14).find_first_not_of("0123456789"), std::string::npos);
      }
    }
  }
}

struct WidthCase {
  const char* corner;
  Working value;
  int width;
  const char* text;
};

// clang-format off
const WidthCase kWidthCases[] = {
  {"fewest digits",            Exact(1.5),               10, " 1.5E+0000"},
  {"narrower never shortens",  Exact(1.5),                3, " 1.5E+0000"},
  {"negative width",           Exact(-1.5),              -7, "-1.5E+0000"},
  {"two digits round up",      Exact(1.25),              10, " 1.3E+0000"},
  {"two digits carry",         Exact(0x9f5c28f5c28f5c29, -60), 10, " 1.0E+0001"},
  {"digits carry at 23",       Exact(0x9ffffffffffffb7f, -60), 23, " 1.00000000000000E+0001"},
  {"most digits",              SlopeOneThird(),          26, " 3.33333333333484916E-0001"},
  {"wider is right-aligned",   SlopeOneThird(),          30, "     3.33333333333484916E-0001"},
  {"zero at most digits",      Working{},                26, " 0.00000000000000000E+0000"},
  {"four digits of 2^-128",    Exact(1, -128),           12, " 2.939E-0039"},
};
// clang-format on

TEST(ScientificText, WidthChoosesDigitsAndAlignment) {
  for (const WidthCase& c : kWidthCases) {
    SCOPED_TRACE(c.corner);
    EXPECT_EQ(ScientificText(c.value, c.width), c.text);
  }
}

// Beyond 255 characters the right-aligned field is cut at its end, like any
// text: from width 281 on nothing but the leading blanks is left.
TEST(ScientificText, VeryWideFieldIsCutTo255) {
  const std::string full = " 1.50000000000000000E+0000";
  EXPECT_EQ(ScientificText(Exact(1.5), 255), std::string(229, ' ') + full);
  EXPECT_EQ(ScientificText(Exact(1.5), 260), std::string(234, ' ') + full.substr(0, 21));
  EXPECT_EQ(ScientificText(Exact(1.5), 300), std::string(255, ' '));
}

// Any working value, not just a Real48, gives text of the same shape.
TEST(ScientificText, NeverFailsOnWorkingValuesBeyondReal48) {
  const Working values[] = {
      kLargestFinite, kSmallestNormal, kSmallestDenormal, kInfinity, -kInfinity, kQuietNaN,
  };
  for (Working value : values) {
    const std::string text = ScientificText(value, 23);
    SCOPED_TRACE(Hex(value) + " -> \"" + text + "\"");
    EXPECT_EQ(text.size(), 23u);
  }
  EXPECT_EQ(ScientificText(kLargestFinite, 23), " 1.18973149535723E+4932");
}

}  // namespace
}  // namespace slopewright
