// Number entry driven by scripted keys: which typed texts become which
// stored numbers, how the rest of a line is discarded, and how malformed or
// oversized numbers end the run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/NumberEntry.h"
#include "ending/FailureSites.h"
#include "ending/Termination.h"
#include "keyboard/KeyScript.h"
#include "run/Replay.h"
#include "screen/Palette.h"
#include "support/ScriptedRun.h"
#include "support/TestDevices.h"

namespace slopewright {
namespace {

using namespace std::string_literals;

std::string Hex(const Real48::Bytes& bytes) {
  std::string text;
  char byte[4];
  for (std::uint8_t b : bytes) {
    std::snprintf(byte, sizeof byte, "%02X ", b);
    text += byte;
  }
  text.pop_back();
  return text;
}

// What one PromptNumber call gave: the number, or how the run ended.
struct Outcome {
  std::optional<Real48> number;
  std::optional<ProgramEnd> ending;
  bool keys_ran_out = false;
  std::string typed;  // the token, as PromptNumber recorded it
};

// The devices of a run, opened as the driver opens them, with the menu's
// colour and style, typed at by a headless host.
class PromptScreen {
 public:
  explicit PromptScreen(std::vector<KeyPress> keys) : devices_(std::move(keys)) {
    devices_.graphics.SetDrawColor(kLightGrey);
  }
  explicit PromptScreen(std::string_view codes) : PromptScreen(testing::KeysTyping(codes)) {}

  Outcome Prompt(int x = 200, int y = 240, std::string_view prompt = "X1:") {
    Outcome outcome;
    try {
      outcome.number = PromptNumber(devices_.Both(), x, y, prompt, outcome.typed);
    } catch (const ProgramEnd& ending) {
      outcome.ending = ending;
    } catch (const KeysRanOut&) {
      outcome.keys_ran_out = true;
    }
    return outcome;
  }

  Real48 Number() {
    const Outcome outcome = Prompt();
    EXPECT_TRUE(outcome.number.has_value());
    return outcome.number.value_or(Real48{});
  }

  GraphicsSurface& Graphics() { return devices_.graphics; }
  Console& TextConsole() { return devices_.console; }
  const Framebuffer& Picture() { return devices_.Picture(); }
  std::size_t KeysLeft() const { return devices_.host.KeysLeft(); }

 private:
  testing::TestDevices devices_;
};

Real48::Bytes Stored(double value) {
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);
  const Working magnitude = Working::Scaled(static_cast<std::uint64_t>(std::ldexp(fraction, 53)), exponent - 53);
  return Real48::TryStore(value < 0 ? -magnitude : magnitude).value().ToBytes();
}

struct Accepted {
  const char* typed;
  double value;  // exact in Real48
};

// clang-format off
const Accepted kAccepted[] = {
    {"3\r",          3.0},
    {"+3\r",         3.0},
    {"-2.5\r",      -2.5},
    {"5.\r",         5.0},
    {".5\r",         0.5},
    {"1e3\r",        1000.0},
    {"1E+03\r",      1000.0},
    {"2.5e-1\r",     0.25},
    {"1e$A\r",       1e10},
    {"1E$a\r",       1e10},
    {".\r",          0.0},
    {"-.\r",         0.0},
    {"+.\r",         0.0},
    {"0\r",          0.0},
    {"  \t 7 \r",    7.0},
    {"\r\r   \r8\r", 8.0},   // empty and blank lines wait for more
    {"12 34\r",      12.0},
    {"12 abc,\r",    12.0},  // what follows the token is never looked at
    {"\t1\x1a" "2\r",12.0},  // tab and Ctrl+Z never reach the number
    {"19\b2\r",      12.0},
    {"345\x1b" "1\x06\r", 145.0},
    {"1e-40\r",      0.0},   // below the smallest Real48
    {"-1E-40\r",     0.0},
    {"1e-4998\r",    0.0},   // below the working format's range too
};
// clang-format on

TEST(PromptNumber, AcceptedTexts) {
  for (const Accepted& accepted : kAccepted) {
    SCOPED_TRACE(accepted.typed);
    PromptScreen screen(accepted.typed);
    EXPECT_EQ(Hex(screen.Number().ToBytes()), Hex(Stored(accepted.value)));
    EXPECT_EQ(screen.KeysLeft(), 0u);
  }
}

struct StoredBytes {
  const char* typed;
  Real48::Bytes bytes;
};

// clang-format off
const StoredBytes kStoredBytes[] = {
    {"0.1\r",        {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
    {"-0.001\r",     {0x77, 0x8D, 0x97, 0x6E, 0x12, 0x83}},
    {"123456.789\r", {0x91, 0xF4, 0xFD, 0x64, 0x20, 0x71}},
    {"0.00001\r",    {0x70, 0x1B, 0x47, 0xAC, 0xC5, 0x27}},
    {"1e-5\r",       {0x70, 0x1B, 0x47, 0xAC, 0xC5, 0x27}},
    {"100\r",        {0x87, 0x00, 0x00, 0x00, 0x00, 0x48}},
};
// clang-format on

TEST(PromptNumber, TypedValuesStoredAsBytes) {
  for (const StoredBytes& stored : kStoredBytes) {
    SCOPED_TRACE(stored.typed);
    PromptScreen screen(stored.typed);
    EXPECT_EQ(Hex(screen.Number().ToBytes()), Hex(stored.bytes));
  }
}

struct Failing {
  const char* typed;
  int status;
  FailureLocation location;
};

// clang-format off
const Failing kFailing[] = {
    {"+\r",            106, sites::kMalformedNumber},
    {"-\r",            106, sites::kMalformedNumber},
    {"1,5\r",          106, sites::kMalformedNumber},
    {"1e\r",           106, sites::kMalformedNumber},
    {"1e+\r",          106, sites::kMalformedNumber},
    {"1ex\r",          106, sites::kMalformedNumber},
    {"1e4999\r",       106, sites::kMalformedNumber},
    {"1e$100000000\r", 106, sites::kMalformedNumber},
    {"--1\r",          106, sites::kMalformedNumber},
    {"abc\r",          106, sites::kMalformedNumber},
    {"1e4950\r",       106, sites::kMalformedNumber},  // beyond the working format
    {"1E39\r",         205, sites::kStoreTypedNumber},
    {"2e38\r",         205, sites::kStoreTypedNumber},
    {"-1E39 x,y\r",    205, sites::kStoreTypedNumber},
};
// clang-format on

TEST(PromptNumber, FailingTextsEndTheRun) {
  for (const Failing& failing : kFailing) {
    SCOPED_TRACE(failing.typed);
    PromptScreen screen(failing.typed);
    const Outcome outcome = screen.Prompt();
    ASSERT_TRUE(outcome.ending.has_value());
    EXPECT_EQ(outcome.ending->status, failing.status);
    EXPECT_EQ(outcome.ending->location, failing.location);
  }
}

// The error waits for Enter: until then the line is still being typed.
TEST(PromptNumber, MalformedTextEndsOnlyAfterEnter) {
  PromptScreen screen("1,5");
  EXPECT_TRUE(screen.Prompt().keys_ran_out);
}

// An oversized value ends the run where it is stored, before the rest of the
// line is read past the token.
TEST(PromptNumber, OverflowEndsBeforeTheRestOfTheLineIsDiscarded) {
  PromptScreen screen("1E39 2\r");
  EXPECT_EQ(screen.Prompt().ending->status, 205);
  EXPECT_EQ(screen.TextConsole().TypedLine().position, 4u);
}

TEST(PromptNumber, EachNumberStartsOnANewLine) {
  PromptScreen screen("12 34\r5\r");
  EXPECT_EQ(Hex(screen.Number().ToBytes()), Hex(Stored(12.0L)));
  EXPECT_EQ(screen.KeysLeft(), 2u);  // the rest of "12 34" was discarded, not read as the next number
  EXPECT_EQ(Hex(screen.Number().ToBytes()), Hex(Stored(5.0L)));
}

TEST(PromptNumber, CtrlFOnTheNextPromptRepeatsTheNumber) {
  PromptScreen screen("-2.5\r\x06\r");
  screen.Number();
  EXPECT_EQ(Hex(screen.Number().ToBytes()), Hex(Stored(-2.5L)));
}

TEST(PromptNumber, TokenIsCutAfter64Characters) {
  const std::string zeros63(63, '0');
  const std::string zeros62(62, '0');
  struct Case {
    const char* corner;
    std::string typed;
    int status;  // 0: the number 1 is read
  };
  // clang-format off
  const Case cases[] = {
      {"SixtyFourCharacters",       zeros63 + "1\r",       0},
      {"SixtyFifthCharacterDropped", zeros63 + "12\r",     0},
      {"WholeRestDropped",          zeros63 + "1x,y 7\r",  0},
      {"CutInsideTheExponent",      zeros62 + "1e5\r",     106},
  };
  // clang-format on
  for (const Case& test : cases) {
    SCOPED_TRACE(test.corner);
    PromptScreen screen(test.typed);
    const Outcome outcome = screen.Prompt();
    EXPECT_EQ(outcome.typed, test.typed.substr(0, 64));
    if (test.status == 0) {
      ASSERT_TRUE(outcome.number.has_value());
      EXPECT_EQ(Hex(outcome.number->ToBytes()), Hex(Stored(1.0L)));
      EXPECT_EQ(screen.KeysLeft(), 0u);
    } else {
      ASSERT_TRUE(outcome.ending.has_value());
      EXPECT_EQ(outcome.ending->status, test.status);
    }
  }
}

TEST(PromptNumber, CtrlBreakWhileTypingEndsWithUserBreak) {
  std::vector<KeyPress> keys = testing::KeysTyping("12");
  keys.push_back({PcKeyKind::kBreak, 0});
  PromptScreen screen(std::move(keys));
  const Outcome outcome = screen.Prompt();
  ASSERT_TRUE(outcome.ending.has_value());
  EXPECT_EQ(outcome.ending->status, 255);
  EXPECT_FALSE(outcome.ending->location.has_value());
}

bool InkInCell(const Framebuffer& picture, int column, int row) {
  for (int y = 0; y < Console::kCellHeight; ++y) {
    for (int x = 0; x < Console::kCellWidth; ++x) {
      if (picture.At(column * Console::kCellWidth + x, row * Console::kCellHeight + y) != kBlack) return true;
    }
  }
  return false;
}

int PixelsOfColour(const Framebuffer& picture, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) count += picture.At(x, y) == colour;
  }
  return count;
}

// The screen is cleared, the prompt drawn in the current colour, and the
// typed characters echoed from the top-left cell.
TEST(PromptNumber, PromptScreenShowsPromptAndEcho) {
  PromptScreen screen("4\b12");
  screen.Graphics().DrawLine(0, 479, 639, 479);  // left by an earlier screen
  screen.Graphics().SetDrawColor(kLightRed);
  EXPECT_TRUE(screen.Prompt(300, 200, "Rise:").keys_ran_out);
  const Framebuffer& picture = screen.Picture();
  EXPECT_EQ(PixelsOfColour(picture, 0, 479, 639, 479, kLightGrey), 0);
  EXPECT_GT(PixelsOfColour(picture, 300, 200, 300 + 5 * 8 - 1, 207, kLightRed), 20);
  EXPECT_EQ(PixelsOfColour(picture, 0, 0, 639, 479, kLightRed),
            PixelsOfColour(picture, 300, 200, 300 + 5 * 8 - 1, 207, kLightRed));
  EXPECT_TRUE(InkInCell(picture, 0, 0));
  EXPECT_TRUE(InkInCell(picture, 1, 0));
  EXPECT_FALSE(InkInCell(picture, 2, 0));
  EXPECT_EQ(screen.TextConsole().CursorPosition().column, 2);
  EXPECT_EQ(screen.TextConsole().CursorPosition().row, 0);
}

// Whole runs: blanks first for however many key waits come before the menu
// (at the menu a blank only redraws it, and at a prompt it is skipped).
ReplayResult RunTyping(std::string_view typed) {
  const std::string script = "      c" + std::string(typed);
  return testing::ReplayScript(script);
}

TEST(NumberEntryRun, MalformedNumberEndsWithItsLine) {
  const ReplayResult run = RunTyping("1\n1,5\n");
  EXPECT_EQ(run.status, 106);
  EXPECT_EQ(run.output, RuntimeErrorLine(106, sites::kMalformedNumber));
  EXPECT_EQ(run.output, "Runtime error 106 at 0001:0143.\r\n");
}

TEST(NumberEntryRun, OversizedNumberEndsWith205) {
  const ReplayResult run = RunTyping("2e38\n");
  EXPECT_EQ(run.status, 205);
  EXPECT_EQ(run.output, RuntimeErrorLine(205, sites::kStoreTypedNumber));
}

TEST(NumberEntryRun, TypedLinesAreTraced) {
  const ReplayResult run = RunTyping("\n 1\n2 9\n4\n3\n");
  EXPECT_NE(run.trace.find("{\"op\":\"ReadLine\",\"text\":\"2 9\"}"), std::string::npos) << run.trace;
}

}  // namespace
}  // namespace slopewright
