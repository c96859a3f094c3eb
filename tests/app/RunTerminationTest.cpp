// Whole runs ending through the termination path: the status and standard
// output of each ending, the trace's last operation, and the run-time error
// line drawn at the console's text cursor over the picture.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/Program.h"
#include "ending/Termination.h"
#include "files/StrokeFontFile.h"
#include "keyboard/KeyScript.h"
#include "run/Replay.h"
#include "screen/Palette.h"
#include "support/ScriptedRun.h"
#include "support/TestDevices.h"
#include "support/TraceReader.h"

namespace slopewright {
namespace {

ReplayResult RunScript(std::string_view script, HeadlessHost::Display display = HeadlessHost::Display::kPresent) {
  ReplayRequest request = testing::ScriptedRequest(script);
  request.display = display;
  return Replay(std::move(request));
}

struct EndingCase {
  const char* corner;
  const char* script;  // spare blanks before the mode key only redraw the menu
  HeadlessHost::Display display;
  int status;
  const char* output;
};

constexpr auto kShown = HeadlessHost::Display::kPresent;
constexpr auto kAbsent = HeadlessHost::Display::kAbsent;

// clang-format off
const EndingCase kEndings[] = {
    {"NormalEnd",             "    e1\n2\n3\n    ",  kShown,  0,   ""},
    {"NoDisplay",             "",                    kAbsent, 1,   "VDR Error: Graphics not initialized (use InitGraph)\r\n"},
    {"BreakAtTheTitle",       "{Ctrl+Break}",        kShown,  255, ""},
    {"BreakAtTheMenu",        "    x{Ctrl+Break}",   kShown,  255, ""},
    {"BreakWhileTyping",      "    e12{Ctrl+Break}", kShown,  255, ""},
    {"CtrlCOnlyRedraws",      "    {Ctrl+C}{Ctrl+Break}", kShown, 255, ""},
    {"MalformedNumber",       "    eabc\n",          kShown,  106, "Runtime error 106 at 0001:0143.\r\n"},
    {"DivisionByZero",        "    e5\n0\n1\n",      kShown,  200, "Runtime error 200 at 0000:0652.\r\n"},
};
// clang-format on

TEST(RunEndings, EachEndingHasItsStatusAndOutput) {
  for (const EndingCase& c : kEndings) {
    SCOPED_TRACE(c.corner);
    const ReplayResult run = RunScript(c.script, c.display);
    EXPECT_FALSE(run.keys_ran_out);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.output, c.output);
    const std::vector<std::string> lines = testing::TraceLines(run.trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "{\"op\":\"End\",\"status\":" + std::to_string(c.status) + "}");
    EXPECT_EQ(testing::OpsNamed(run.trace, "End").size(), 1u);
  }
}

// After a failed opening nothing is drawn: the first drawing call ends the run.
TEST(RunEndings, NoDisplayEndsAtTheFirstDrawingCall) {
  const ReplayResult run = RunScript("    e1\n2\n3\n", kAbsent);
  const std::vector<std::string> lines = testing::TraceLines(run.trace);
  ASSERT_EQ(lines.size(), 4u) << run.trace;
  EXPECT_EQ(lines[0], R"({"op":"InitGraph","driver":0,"path":" ","ok":false})");
  EXPECT_EQ(lines[1], R"({"op":"ClearText"})");
  EXPECT_EQ(lines[2], R"({"op":"ClearGraph"})");
  EXPECT_TRUE(testing::OpsNamed(run.trace, "DrawText").empty());
}

// The break is acted on at the key read: no key is read after it and the
// run draws nothing more.
TEST(RunEndings, BreakEndsAtTheKeyReadWithoutReadingIt) {
  const ReplayResult run = RunScript("    x{Ctrl+Break}e1\n");
  const std::vector<std::string> lines = testing::TraceLines(run.trace);
  ASSERT_GE(lines.size(), 2u);
  // The menu redrawn after the x, then the read that meets the break.
  EXPECT_EQ(lines[lines.size() - 2], R"({"op":"DrawText","x":0,"y":50,"text":"            The  [E]quation?"})");
  const std::vector<std::string> reads = testing::OpsNamed(run.trace, "NextKey");
  ASSERT_FALSE(reads.empty());
  EXPECT_EQ(reads.back(), R"({"op":"NextKey","code":120})");
}

TEST(RunEndings, RuntimeErrorLineIsAlsoDrawnAtTheTextCursor) {
  const ReplayResult run = RunScript("    e5\n0\n1\n");
  ASSERT_EQ(run.status, 200);
  const std::string message = "Runtime error 200 at 0000:0652.";
  int rows_showing = 0;
  for (int row = 0; row < 25; ++row) rows_showing += testing::RowShows(run.picture, row, message) ? 1 : 0;
  EXPECT_EQ(rows_showing, 1);
}

// A host that is shown every picture the program presents and keeps the
// last one: what the screen showed when the run ended or stopped.
class ShownHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  bool ShowsPictures() const override { return true; }
  void Present(const Framebuffer& picture) override { last_shown_ = picture; }
  const Framebuffer& LastShown() const { return last_shown_; }

 private:
  Framebuffer last_shown_;
};

// The picture a run leaves is complete whichever way it ends, the run left
// at a wait with no key included: the same pixels as the screen of a host
// that is shown every picture showed last.
TEST(RunEndings, TheLastPictureHoldsAllTheRunDrew) {
  struct Case {
    const char* corner;
    const char* script;
  };
  // clang-format off
  const Case cases[] = {
      {"NormalEnd",      "  c1\n2\n4\n3\n  "},
      {"RuntimeError",   "  e5\n0\n1\n"},
      {"Break",          "  {Ctrl+Break}"},
      {"StoppedAtGraph", "  c1\n2\n4\n3\n"},
      {"StoppedAtTitle", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corner);
    const std::vector<KeyPress> keys = std::get<std::vector<KeyPress>>(ParseKeyScript(c.script));
    Screen unseen;
    HeadlessHost headless(keys, kShown);
    Screen seen;
    ShownHost shown(keys, kShown);
    int unseen_status = -1;
    int seen_status = -1;
    try {
      unseen_status = RunProgram(headless, unseen, nullptr, LoadGothicFont);
    } catch (const KeysRanOut&) {
    }
    try {
      seen_status = RunProgram(shown, seen, nullptr, LoadGothicFont);
    } catch (const KeysRanOut&) {
    }
    EXPECT_EQ(unseen_status, seen_status);
    EXPECT_GT(testing::LitPixels(unseen.Picture()), 0);
    EXPECT_TRUE(unseen.Picture().Pixels() == shown.LastShown().Pixels());
  }
}

}  // namespace
}  // namespace slopewright
