// Whole runs through Replay: the mode menu driven by scripted keys (every
// key but C and E redraws it, two-code keys count twice), the endings the
// tool reports, and the frames kept at blocking key waits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "keyboard/KeyScript.h"
#include "run/Replay.h"
#include "support/ScriptedRun.h"
#include "support/TraceReader.h"

namespace slopewright {
namespace {

using testing::IntField;
using testing::IsOp;
using testing::TextField;
using testing::TraceLines;

constexpr std::string_view kMenuFirstLine = "What do you know";

enum class Frames : std::uint8_t { kNotKept, kKept };

ReplayResult RunScript(const std::string& script, Frames frames = Frames::kNotKept) {
  ReplayRequest request = testing::ScriptedRequest(script);
  request.keep_frames = frames == Frames::kKept;
  return Replay(std::move(request));
}

bool IsMenuDraw(const std::string& line) { return IsOp(line, "DrawText") && TextField(line, "text") == kMenuFirstLine; }

// The screens before the menu wait for keys of their own; blanks answer
// them, however many there are.
std::string ToTheMenu() {
  const ReplayResult probe = RunScript(std::string(30, ' '));
  int waits = 0;
  for (const std::string& line : TraceLines(probe.trace)) {
    if (IsMenuDraw(line)) return std::string(static_cast<std::size_t>(waits), ' ');
    if (IsOp(line, "NextKey")) ++waits;
  }
  ADD_FAILURE() << "the menu was never drawn";
  return {};
}

struct MenuVisit {
  int draws = 0;           // menu draws from the first one up to the choice
  std::vector<int> codes;  // the codes read at the menu, the choosing one last
  bool chosen = false;
};

// Follows the trace from the first menu draw to the key read after which
// the menu is not drawn again.
MenuVisit VisitMenu(const std::string& trace) {
  MenuVisit visit;
  bool at_menu = false;
  bool pending_read = false;
  for (const std::string& line : TraceLines(trace)) {
    if (IsMenuDraw(line)) {
      at_menu = true;
      pending_read = false;
      ++visit.draws;
    } else if (at_menu && !pending_read && IsOp(line, "NextKey")) {
      visit.codes.push_back(static_cast<int>(IntField(line, "code")));
      pending_read = true;
    } else if (at_menu && pending_read && !IsOp(line, "ClearGraph") && !IsOp(line, "SetTextFont")) {
      // Something other than the menu's own redraw follows the read: a mode was chosen.
      visit.chosen = true;
      break;
    }
  }
  return visit;
}

TEST(ReplayMenu, EveryKeyButTheChoiceRedrawsTheMenu) {
  const ReplayResult run = RunScript(ToTheMenu() + "x{Esc}1{F9}");
  EXPECT_TRUE(run.keys_ran_out);  // the coordinates prompt waits for a key
  EXPECT_EQ(run.status, 3);
  const MenuVisit visit = VisitMenu(run.trace);
  EXPECT_EQ(visit.draws, 5);
  EXPECT_EQ(visit.codes, (std::vector<int>{'x', 27, '1', 0, 67}));  // F9's second code chooses
  EXPECT_TRUE(visit.chosen);
}

// Each redraw clears the screen, sets font 0 at size 1 and writes the three
// lines in the colour the opening credits left (light grey).
TEST(ReplayMenu, RedrawIsTheSameFiveOperationsInTheCreditsColour) {
  const ReplayResult run = RunScript(ToTheMenu() + "x", Frames::kKept);
  const std::vector<std::string> lines = TraceLines(run.trace);
  // clang-format off
  const std::vector<std::string> redraw = {
      R"({"op":"NextKey","code":120})",
      R"({"op":"ClearGraph"})",
      R"({"op":"SetTextFont","font":0,"direction":0,"size":1})",
      R"({"op":"DrawText","x":0,"y":10,"text":"What do you know"})",
      R"({"op":"DrawText","x":0,"y":30,"text":"            Some [C]oordinates, or"})",
      R"({"op":"DrawText","x":0,"y":50,"text":"            The  [E]quation?"})",
  };
  // clang-format on
  ASSERT_GE(lines.size(), redraw.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(redraw.size()), lines.end()), redraw);

  int grey = 0;
  int other = 0;
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x) {
      const std::uint8_t pixel = run.picture.At(x, y);
      if (pixel == 7 && ((y >= 10 && y < 18) || (y >= 30 && y < 38) || (y >= 50 && y < 58))) {
        ++grey;
      } else if (pixel != 0) {
        ++other;
      }
    }
  }
  EXPECT_GT(grey, 300);
  EXPECT_EQ(other, 0);
}

struct ChoiceCase {
  const char* corner;
  std::string keys;  // at the menu
  int draws;
  bool coordinates;
};

// A whole run after the choice tells the mode apart: only the Coordinates
// mode writes the equation "Y=...".
TEST(ReplayMenu, CAndEChooseInEitherCaseAndByScanCode) {
  // clang-format off
  const ChoiceCase cases[] = {
      {"UpperC",           "C",                       1, true},
      {"LowerC",           "c",                       1, true},
      {"UpperE",           "E",                       1, false},
      {"LowerE",           "e",                       1, false},
      {"F9IsC",            "{F9}",                    2, true},
      {"CtrlF6IsLowerC",   "{Ctrl+F6}",               2, true},
      {"CtrlF8IsLowerE",   "{Ctrl+F8}",               2, false},
      {"OthersRedraw",     "{Enter}{Tab}{Ctrl+C}{Alt+C}{Alt+E}{#0}9e", 10, false},
  };
  // clang-format on
  const std::string prefix = ToTheMenu();
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.corner);
    const std::string numbers = c.coordinates ? "1\n2\n4\n3\n" : "1\n2\n3\n";
    const ReplayResult run = RunScript(prefix + c.keys + numbers + "        ");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(VisitMenu(run.trace).draws, c.draws);
    bool equation_written = false;
    for (const std::string& line : testing::OpsNamed(run.trace, "DrawText")) {
      equation_written |= TextField(line, "text").rfind("Y=", 0) == 0;
    }
    EXPECT_EQ(equation_written, c.coordinates);
  }
}

TEST(ReplayEndings, NoDisplayWritesTheVdrLineAndNeverDrawsTheTitle) {
  ReplayRequest request = testing::ScriptedRequest("   c");
  request.display = HeadlessHost::Display::kAbsent;
  const ReplayResult run = Replay(std::move(request));
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(run.keys_ran_out);
  EXPECT_EQ(run.output, "VDR Error: Graphics not initialized (use InitGraph)\r\n");
  EXPECT_TRUE(testing::OpsNamed(run.trace, "DrawText").empty());
  EXPECT_TRUE(testing::OpsNamed(run.trace, "NextKey").empty());
}

TEST(ReplayEndings, BreakAtTheFirstWaitEndsWith255AndNoOutput) {
  const ReplayResult run = RunScript("{Ctrl+Break}");
  EXPECT_EQ(run.status, 255);
  EXPECT_FALSE(run.keys_ran_out);
  EXPECT_EQ(run.output, "");
}

TEST(ReplayEndings, ScriptRunningOutStopsAtTheKeyWait) {
  for (const std::string script : {"", " ", "{F9}"}) {
    SCOPED_TRACE(script);
    const ReplayResult run = RunScript(script);
    EXPECT_TRUE(run.keys_ran_out);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(testing::OpsNamed(run.trace, "End").empty());
  }
}

struct StoppedCase {
  const char* corner;
  std::string script;
  WaitPlace place;
  std::string prompt;
};

// The place comes from the program's own description of its waits, so it
// holds without a trace.
TEST(ReplayStoppedAt, TheWaitTheKeysRanOutAtIsTheOneOnScreen) {
  // clang-format off
  const StoppedCase cases[] = {
      {"NoKeys",                  "",                                    WaitPlace::kTitle,               ""},
      {"PastTheTitle",            " ",                                   WaitPlace::kEndOfOpeningCredits, ""},
      {"TwoCodeKeyPassesBoth",    "{F1}",                                WaitPlace::kMenu,                ""},
      {"MenuRedrawn",             "  x{Esc}",                            WaitPlace::kMenu,                ""},
      {"FirstQuestion",           "  c",                                 WaitPlace::kPrompt,              "What is the first X coordinate?"},
      {"BlankLineAsksAgain",      "  c{Enter}",                          WaitPlace::kPrompt,              "What is the first X coordinate?"},
      {"RestOfLineDiscarded",     "  c1 2{Enter}",                       WaitPlace::kPrompt,              "What is the first Y coordinate?"},
      {"LastQuestion",            "  C1{Enter}2{Enter}4{Enter}",         WaitPlace::kPrompt,              "What is the second Y coordinate?"},
      {"EquationScreen",          "  E1{Enter}",                         WaitPlace::kPrompt,              "Enter the run."},
      {"CoordinatesGraph",        "  c1{Enter}2{Enter}4{Enter}3{Enter}",  WaitPlace::kAfterGraph,          ""},
      {"CoordinatesGraphSecond",  "  c1{Enter}2{Enter}4{Enter}3{Enter} ", WaitPlace::kAfterGraph,          ""},
      {"EquationGraph",           "  e1{Enter}2{Enter}3{Enter}",          WaitPlace::kAfterGraph,          ""},
  };
  // clang-format on
  for (const StoppedCase& c : cases) {
    SCOPED_TRACE(c.corner);
    ReplayRequest request = testing::ScriptedRequest(c.script);
    request.keep_trace = false;
    const ReplayResult run = Replay(std::move(request));
    ASSERT_TRUE(run.keys_ran_out);
    ASSERT_TRUE(run.stopped_at.has_value());
    EXPECT_EQ(run.stopped_at->place, c.place);
    EXPECT_EQ(run.stopped_at->prompt, c.prompt);
  }
}

TEST(ReplayStoppedAt, EveryKeyWaitOfAWholeRunIsDescribedInTurn) {
  // Cut after each key in turn, the whole run stops at each of its waits.
  const std::vector<std::string> keys = {" ", " ", "c", "1", "\n", "2", "\n", "4", "\n", "3", "\n", " ", " "};
  std::vector<std::pair<WaitPlace, std::string>> places;
  std::string script;
  for (std::size_t cut = 0; cut < keys.size(); ++cut) {
    const ReplayResult run = RunScript(script);
    ASSERT_TRUE(run.stopped_at.has_value()) << cut;
    const std::pair<WaitPlace, std::string> place{run.stopped_at->place, run.stopped_at->prompt};
    if (places.empty() || places.back() != place) places.push_back(place);
    script += keys[cut];
  }
  EXPECT_FALSE(RunScript(script).keys_ran_out);
  const std::vector<std::pair<WaitPlace, std::string>> expected = {
      {WaitPlace::kTitle, ""},
      {WaitPlace::kEndOfOpeningCredits, ""},
      {WaitPlace::kMenu, ""},
      {WaitPlace::kPrompt, "What is the first X coordinate?"},
      {WaitPlace::kPrompt, "What is the first Y coordinate?"},
      {WaitPlace::kPrompt, "What is the second X coordinate?"},
      {WaitPlace::kPrompt, "What is the second Y coordinate?"},
      {WaitPlace::kAfterGraph, ""},
  };
  EXPECT_EQ(places, expected);
}

// One frame per key wait that blocks, the one the run stopped at included;
// the second code of a two-code key and keys left queued do not block.
TEST(ReplayFrames, OneFramePerBlockingWait) {
  const std::string prefix = ToTheMenu();
  const ReplayResult plain = RunScript(prefix + "xy", Frames::kKept);
  ASSERT_TRUE(plain.keys_ran_out);
  EXPECT_EQ(plain.frames.size(), prefix.size() + 3);
  const ReplayResult two_codes = RunScript(prefix + "{F1}{F2}", Frames::kKept);
  EXPECT_EQ(two_codes.frames.size(), prefix.size() + 3);
  // The last frame is the picture the run stopped on.
  EXPECT_TRUE(plain.frames.back().Pixels() == plain.picture.Pixels());
}

}  // namespace
}  // namespace slopewright
