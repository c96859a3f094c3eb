// The termination path: the run-time error line's fixed format, the range
// check's bounds, and the status each ending carries.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

#include "ending/Termination.h"

namespace slopewright {
namespace {

// number is a plain int, so the table can include 2, which must come out padded as 002 to keep the
// line's length fixed.
struct LineCase {
  const char* corner;
  int number;
  FailureLocation location;
  const char* line;
};

// clang-format off
const LineCase kLines[] = {
    {"MalformedNumber",        106, {0x0001, 0x0143}, "Runtime error 106 at 0001:0143.\r\n"},
    {"DivisionByZero",         200, {0x0000, 0x0652}, "Runtime error 200 at 0000:0652.\r\n"},
    {"HexIsUpperCase",         207, {0xABCD, 0xEF0A}, "Runtime error 207 at ABCD:EF0A.\r\n"},
    {"LocationZerosKept",      201, {0x0000, 0x0000}, "Runtime error 201 at 0000:0000.\r\n"},
    {"LargestLocation",        205, {0xFFFF, 0xFFFF}, "Runtime error 205 at FFFF:FFFF.\r\n"},
    {"NumberZerosKept",        2,   {0x0010, 0x0100}, "Runtime error 002 at 0010:0100.\r\n"},
};
// clang-format on

TEST(RuntimeErrorLine, ThirtyOneCharactersThenCrLf) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(c.corner);
    const std::string line = RuntimeErrorLine(c.number, c.location);
    EXPECT_EQ(line, c.line);
    // Stops the whole test on a wrong length, because substr(31) below throws when the string is
    // shorter than 31. The count is 31 visible characters, ending with the full stop, plus CR and
    // LF.
    ASSERT_EQ(line.size(), 33u);
    EXPECT_EQ(line.substr(31), "\r\n");
    // The cast matters because isprint is undefined for a negative char other than EOF.
    for (char ch : line.substr(0, 31)) EXPECT_TRUE(std::isprint(static_cast<unsigned char>(ch)));
  }
}

// Each bound is paired with its neighbour outside: 32767 passes, 32768 fails. The 32-bit extremes
// guard against narrowing before the comparison: the low 16 bits of the minimum are 0, which would
// pass.
struct RangeCase {
  const char* corner;
  std::int32_t value;
  bool passes;
};

// clang-format off
const RangeCase kRanges[] = {
    {"Low",          -32768, true},
    {"High",          32767, true},
    {"Zero",              0, true},
    {"BelowLow",     -32769, false},
    {"AboveHigh",     32768, false},
    {"Int32Min",     std::numeric_limits<std::int32_t>::min(), false},
    {"Int32Max",     std::numeric_limits<std::int32_t>::max(), false},
};
// clang-format on

TEST(CheckRange, BoundsAreInclusiveAndAFailureIsError201AtTheSite) {
  constexpr FailureLocation kSite{0x0000, 0x0351};
  for (const RangeCase& c : kRanges) {
    SCOPED_TRACE(c.corner);
    try {
      CheckRange(c.value, -32768, 32767, kSite);
      // Reached only when CheckRange returns, so a bad value let through fails here, while a good
      // value refused fails in the handler.
      EXPECT_TRUE(c.passes);
    } catch (const ProgramEnd& end) {
      EXPECT_FALSE(c.passes);
      EXPECT_EQ(end.status, 201);
      // location is an optional, and an empty one never equals a value, so this also proves that a
      // location was set.
      EXPECT_EQ(end.location, kSite);
    }
  }
}

TEST(EndProgram, CarriesTheStatusAndNoLocation) {
  struct Case {
    ExitStatus status;
    int expected;
  };
  const Case cases[] = {{ExitStatus::kNormal, 0}, {ExitStatus::kGraphicsUnavailable, 1}, {ExitStatus::kUserBreak, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    try {
      EndProgram(c.status);
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, c.expected);
      // Having no location differs from having 0000:0000, which the line table above treats as an
      // ordinary location.
      EXPECT_FALSE(end.location.has_value());
    }
  }
}

TEST(RuntimeError, TheNumberIsTheStatusAndTheLocationIsKept) {
  struct Case {
    RuntimeErrorNumber number;
    int expected;
  };
  const Case cases[] = {
      {RuntimeErrorNumber::kMalformedNumber, 106},  {RuntimeErrorNumber::kDivisionByZero, 200},
      {RuntimeErrorNumber::kRangeCheck, 201},       {RuntimeErrorNumber::kFloatingOverflow, 205},
      {RuntimeErrorNumber::kInvalidOperation, 207},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // The second half changes with each case, 106 giving 0001:006A and 200 giving 0001:00C8, so a
    // fixed or swapped location cannot match. Braces reject an int variable narrowed to 16 bits,
    // hence the cast.
    const FailureLocation location{0x0001, static_cast<std::uint16_t>(c.expected)};
    try {
      RuntimeError(c.number, location);
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, c.expected);
      EXPECT_EQ(end.location, location);
    }
  }
}

}  // namespace
}  // namespace slopewright
