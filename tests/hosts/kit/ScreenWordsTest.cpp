// The screen in words through whole runs: what the surface and the console
// report as they draw gives, at each wait, the lines the screen shows, and
// the last picture's lines after an ending, from the top of the screen down
// (the console's echo starts on its top row, above the question).
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/Program.h"
#include "hosts/headless/HeadlessHost.h"
#include "hosts/kit/ScreenWords.h"
#include "keyboard/KeyScript.h"
#include "support/TestDevices.h"

namespace slopewright {
namespace {

using Lines = std::vector<std::string>;

// The headless host, keeping the screen's words and their lines at each
// blocking key wait.
class WordsHost : public HeadlessHost {
 public:
  explicit WordsHost(std::string_view script)
      : HeadlessHost(std::get<std::vector<KeyPress>>(ParseKeyScript(script)), Display::kPresent) {
    OnBlockingWait([this] { at_waits.push_back(words.Lines()); });
  }
  void ShowWords(const DrawnWords& drawn) override { words.Apply(drawn); }

  ScreenWords words;
  std::vector<Lines> at_waits;
};

struct WordsOfRun {
  Lines last;
  std::vector<Lines> at_waits;
};

WordsOfRun RunWith(std::string_view script) {
  WordsHost host(script);
  Screen screen;
  try {
    RunProgram(host, screen, nullptr, testing::NoStrokeFont);
  } catch (const KeysRanOut&) {
  }
  return {host.words.Lines(), host.at_waits};
}

const Lines kMenu{"What do you know", "Some [C]oordinates, or", "The  [E]quation?"};

TEST(ScreenWords, EachWaitOfTheTypicalRunSaysWhatTheScreenShows) {
  const WordsOfRun run = RunWith("  c1.{Backspace}{Enter}2{Enter}4{Enter}3{Enter} ");
  const std::vector<Lines> expected{
      {"Tallowmere proudly presents...", "Slopewright", "version 1.00",
       "Graphs one straight line, given by two points or by its equation."},
      {"Orveldane: Author,", "Creator of Tallowmere,", "The Quoddle.", "Kestimor: Main Distrubutor,",
       "Main Beta Tester.", "Press any key to continue."},
      kMenu,
      {"What is the first X coordinate?"},
      {"1", "What is the first X coordinate?"},
      {"1.", "What is the first X coordinate?"},
      {"1", "What is the first X coordinate?"},  // the backspace's blank leaves no word
      {"What is the first Y coordinate?"},
      {"2", "What is the first Y coordinate?"},
      {"What is the second X coordinate?"},
      {"4", "What is the second X coordinate?"},
      {"What is the second Y coordinate?"},
      {"3", "What is the second Y coordinate?"},
      {"Y= 3.33333333333485E-0001 X+( 1.66666666666606E+0000 )"},
      {"Y= 3.33333333333485E-0001 X+( 1.66666666666606E+0000 )"},
  };
  EXPECT_EQ(run.at_waits, expected);
}

TEST(ScreenWords, EndingsLeaveTheirLineInTheWords) {
  struct Case {
    const char* corner;
    const char* script;
    Lines last;
  };
  // clang-format off
  const Case cases[] = {
      {"MalformedNumber", "  c1{Enter}2{Enter}4{Enter}1,5{Enter}",
       {"1,5", "Runtime error 106 at 0001:0143.", "What is the second Y coordinate?"}},
      {"BreakAtTheMenu",  "  {Ctrl+Break}", {"^C", "What do you know", "Some [C]oordinates, or", "The  [E]quation?"}},
      {"ClosingCredits",  "  e1{Enter}2{Enter}3{Enter} ",
       {"Orveldane: Author,", "Creator of Tallowmere,", "The Quoddle.", "Kestimor: Main Distrubutor,",
        "Main Beta Tester."}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corner);
    EXPECT_EQ(RunWith(c.script).last, c.last);
  }
}

TEST(ScreenWords, ScrollingTakesTheTopRowAway) {
  ScreenWords words;
  const char first = 'a';
  const char second = 'b';
  words.Apply({.kind = DrawnWords::Kind::kText, .x = 0, .y = 8, .text = "on the top row"});
  words.Apply({.kind = DrawnWords::Kind::kText, .x = 0, .y = 40, .text = "lower"});
  words.Apply({.kind = DrawnWords::Kind::kText, .x = 0, .y = 420, .text = "under the grid"});
  words.Apply({.kind = DrawnWords::Kind::kCell, .x = 0, .y = 0, .text = {&first, 1}});
  words.Apply({.kind = DrawnWords::Kind::kCell, .x = 3, .y = 24, .text = {&second, 1}});
  words.Apply({.kind = DrawnWords::Kind::kScrollText, .x = 0, .y = 0, .text = {}});
  EXPECT_EQ(words.Lines(), (Lines{"lower", "b", "under the grid"}));
  words.Apply({.kind = DrawnWords::Kind::kClearText, .x = 0, .y = 0, .text = {}});
  EXPECT_EQ(words.Lines(), (Lines{"under the grid"}));
}

}  // namespace
}  // namespace slopewright
