#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "NumTestSupport.h"
#include "num/NumberText.h"
#include "num/Real48.h"

namespace slopewright {
namespace {

struct AcceptedCase {
  const char* text;
  Working value;
};

// clang-format off
const AcceptedCase kAccepted[] = {
  {"3",          Working{3}},
  {"+3",         Working{3}},
  {"-2.5",      Exact(-2.5)},
  {"5.",         Working{5}},
  {".5",         Exact(0.5)},
  {"1e3",        Working{1000}},
  {"1E+03",      Working{1000}},
  {"2.5e-1",     Exact(0.25)},
  {"1e$A",       Working{10000000000}},
  {"1E$a",       Working{10000000000}},
  {"1e-$A",      Exact(0xdbe6fecebdedd5bf, -97)},
  {"1e+$0000000000A", Working{10000000000}},
  {".",          Working{}},
  {"-.",        -Working{}},
  {"+.",         Working{}},
  {".e5",        Working{}},
  {"007",        Working{7}},
  {"0.1",        Exact(0xcccccccccccccccd, -67)},                   // one division by an exact 10: the nearest value
  {"123456.789", Exact(0xf12064fdf3b645a2, -47)},
  {"1e-0000000000000000000001", Exact(0xcccccccccccccccd, -67)},  // the 31-bit limit is on the value, not the digit count
  {"0e4998",     Working{}},
  {"1e-4998",    Working{}},                   // underflows to zero: no failure
  // Each digit step rounds (acc * 10, then + d), so long mantissas can miss
  // the nearest value; the powers beyond 10^27 carry their products'
  // roundings. Values from an exact model of the same steps.
  {"12345678901234567890123456789", Exact(0x9f906cc91afb26c5, 30)},
  {"3.14159265358979323846264338327950288", Exact(0xc90fdaa22168c236, -62)},
  {"1e4000",     Exact(0xd1ba8323fe558c62, 13224)},
  {"1e-4000",    Exact(0x9c3d73864f3805bf, -13351)},
  {"123456789012345678e4800", Exact(0x82d68fc19e9f0d7b, 15939)},
  {"1e4932",     Exact(0xd72cb2a95c7ef6cd, 16320)},
};
// clang-format on

TEST(ConvertNumberText, AcceptedTextsAndTheirValues) {
  for (const AcceptedCase& c : kAccepted) {
    SCOPED_TRACE(c.text);
    const std::optional<Working> value = ConvertNumberText(c.text);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(Hex(*value), Hex(c.value));
  }
}

// clang-format off
const char* const kFailing[] = {
  "",  "+", "-", "1,5", "1e", "1e+", "1ex", "1e$", "1e$G", "1e+-1", "e5", "$A",
  " 1", "1 ", "1.2.3", "--1", "+-1", "0x10", "1e5.0", "1d5", "1e1e1",
  "1e4999",               // exponent one beyond the range
  "1e-4999",
  "0e4999",               // out of range even though the value would be zero
  "1e2147483648",         // decimal exponent digits leave 31 bits
  "1e$100000000",         // hexadecimal exponent digits leave 32 bits
  "1e$1388",              // 5000: in 32 bits but out of range
  "1e4998",               // in range, but overflows the working format
  "1e4933",
  "-1e4933",
};
// clang-format on

TEST(ConvertNumberText, MalformedOrUnrepresentableTextsFail) {
  for (const char* text : kFailing) {
    SCOPED_TRACE(text);
    const std::optional<Working> value = ConvertNumberText(text);
    EXPECT_FALSE(value.has_value()) << Hex(value.value_or(Working{}));
  }
}

// Beyond the longest token the program reads: a mantissa that overflows
// while it is being read fails; thousands of fraction digits are counted in
// full, and an exponent below -8192 is pre-scaled as often as it takes
// (the true value here is 10^-7400, far below the working range).
TEST(ConvertNumberText, TextsLongerThanAToken) {
  EXPECT_FALSE(ConvertNumberText(std::string(5000, '9')).has_value());

  const std::optional<Working> thousandth = ConvertNumberText("0." + std::string(5000, '0') + "1e4998");
  ASSERT_TRUE(thousandth.has_value());
  EXPECT_EQ(Hex(*thousandth), Hex(Exact(0x83126e978d4fdf3b, -73)));  // the nearest to 0.001

  const std::string far_below = "0." + std::string(12397, '0') + "1" + std::string(4900, '0') + "e4998";
  const std::optional<Working> zero = ConvertNumberText(far_below);
  ASSERT_TRUE(zero.has_value());
  EXPECT_EQ(Hex(*zero), Hex(Working{}));
}

// What number entry stores for a typed text: 1E39 converts but is too large
// for a Real48, 1E-40 is too small and stores as zero, 1.7E38 fits.
TEST(ConvertNumberText, StoredResultsAtTheReal48Range) {
  const std::optional<Working> too_large = ConvertNumberText("1E39");
  ASSERT_TRUE(too_large.has_value());
  EXPECT_FALSE(Real48::TryStore(*too_large).has_value());

  const std::optional<Working> too_small = ConvertNumberText("1E-40");
  ASSERT_TRUE(too_small.has_value());
  EXPECT_EQ(Hex(Real48::TryStore(*too_small)), "00 00 00 00 00 00");

  const std::optional<Working> largest_typed = ConvertNumberText("1.7E38");
  ASSERT_TRUE(largest_typed.has_value());
  EXPECT_TRUE(Real48::TryStore(*largest_typed).has_value());

  const std::optional<Working> minus_lone_point = ConvertNumberText("-.");
  ASSERT_TRUE(minus_lone_point.has_value());
  EXPECT_EQ(Hex(Real48::TryStore(*minus_lone_point)), "00 00 00 00 00 00");
}

}  // namespace
}  // namespace slopewright
