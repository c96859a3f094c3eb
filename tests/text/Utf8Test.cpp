// The one UTF-8 decoder: each character only in its shortest form, and each
// malformed sequence taken as one unit of the bytes that could have started
// a character, so decoding resumes where a character might begin.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text/Utf8.h"

namespace slopewright {
namespace {

struct DecodeCase {
  const char* corner;
  // Held with an explicit length, not as a C string, so the Nul case can carry a zero byte with an
  // x after it.
  std::string text;
  // Empty for a malformed sequence, which keeps a refusal distinct from U+0000, a character the
  // Nul case expects to be decoded.
  std::optional<char32_t> character;
  // Bytes taken from the front of the text, also on refusal: E2 82 followed by x takes 2, as both
  // bytes could begin a character, but E0 80 takes 1, as 80 cannot follow E0.
  std::size_t length;
};

// The cases sit on both sides of each limit. ED 9F BF is U+D7FF and decodes, while ED A0 80 would
// be U+D800, a surrogate, so the lead byte alone is refused.
TEST(Utf8, DecodesShortestFormsAndRefusesTheRest) {
  // clang-format off
  const DecodeCase cases[] = {
      {"Ascii",                  "a",                    U'a',         1},
      {"Nul",                    std::string("\0x", 2),  U'\0',        1},
      {"TwoBytesSmallest",       "\xC2\x80",             U'\u0080',    2},
      {"TwoBytesLargest",        "\xDF\xBF",             U'\u07FF',    2},
      {"ThreeBytesSmallest",     "\xE0\xA0\x80",         U'\u0800',    3},
      {"JustBelowSurrogates",    "\xED\x9F\xBF",         U'\uD7FF',    3},
      {"JustAboveSurrogates",    "\xEE\x80\x80",         U'\uE000',    3},
      {"FourBytesSmallest",      "\xF0\x90\x80\x80",     U'\U00010000', 4},
      {"Largest",                "\xF4\x8F\xBF\xBF",     U'\U0010FFFF', 4},
      {"OnlyTheFirstCharacter",  "\xC3\xA9x",            U'\u00e9',    2},
      {"OverlongSlashTwoBytes",  "\xC0\xAF",             std::nullopt, 1},
      {"OverlongC1",             "\xC1\xBF",             std::nullopt, 1},
      {"OverlongThreeBytes",     "\xE0\x80\xAF",         std::nullopt, 1},
      {"OverlongFourBytes",      "\xF0\x80\x80\xAF",     std::nullopt, 1},
      {"FirstSurrogate",         "\xED\xA0\x80",         std::nullopt, 1},
      {"LastSurrogate",          "\xED\xBF\xBF",         std::nullopt, 1},
      {"AboveLargest",           "\xF4\x90\x80\x80",     std::nullopt, 1},
      {"LeadF5",                 "\xF5\x80\x80\x80",     std::nullopt, 1},
      {"LeadFF",                 "\xFF",                 std::nullopt, 1},
      {"StrayContinuation",      "\x80",                 std::nullopt, 1},
      {"CutAfterLead",           "\xE2",                 std::nullopt, 1},
      {"CutAfterTwo",            "\xE2\x82",             std::nullopt, 2},
      {"BrokenByAscii",          "\xE2\x82x",            std::nullopt, 2},
      {"FourCutAfterThree",      "\xF0\x9F\x98",         std::nullopt, 3},
  };
  // clang-format on
  for (const DecodeCase& c : cases) {
    // Names the row in a failure message; the checks below do not stop the loop, so one run
    // reports each failing row.
    SCOPED_TRACE(c.corner);
    const Utf8Character decoded = DecodeUtf8(c.text);
    EXPECT_EQ(decoded.character, c.character);
    EXPECT_EQ(decoded.length, c.length);
  }
  // Empty input is the one case that takes no bytes; each row above takes at least one.
  EXPECT_EQ(DecodeUtf8("").length, 0u);
}

}  // namespace
}  // namespace slopewright
