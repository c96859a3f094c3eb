// The key record as both hosts keep it: each case adds presses with the
// number of codes the program had not read when each was queued, and may
// stop the record at the program's end; the script is what a replay types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/kit/KeyRecord.h"

namespace slopewright {
namespace {

constexpr KeyPress kBreak{PcKeyKind::kBreak, 0};
constexpr KeyPress kSpace{PcKeyKind::kCharacter, ' '};
constexpr KeyPress kF9{PcKeyKind::kScanCode, 0x43};
constexpr KeyPress Char(char c) { return {PcKeyKind::kCharacter, static_cast<std::uint8_t>(c)}; }

// A press added with the codes still unread when it was queued, or the
// program's end.
struct Step {
  enum class Action { kAdd, kStop };
  Action action = Action::kAdd;
  KeyPress press{};
  std::size_t unread_codes = 0;
};
constexpr Step Add(KeyPress press, std::size_t unread_codes) { return {Step::Action::kAdd, press, unread_codes}; }
constexpr Step kStop{Step::Action::kStop};

TEST(KeyRecord, HoldsWhatTheProgramTookOrStillHolds) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::string script;
  };
  // clang-format off
  const Case cases[] = {
      // The title takes a space; space, c and - are typed ahead in the
      // credits' pause, then the break: the break discards all three.
      {"typed ahead, then a break",
       {Add(kSpace, 0), Add(kSpace, 0), Add(Char('c'), 1), Add(Char('-'), 2), Add(kBreak, 3)}, " {Ctrl+Break}"},
      {"a break with nothing queued",
       {Add(kSpace, 0), Add(kSpace, 0), Add(Char('c'), 0), Add(kBreak, 0)},                    "  c{Ctrl+Break}"},
      // F9 at the title: its 0 is read, its scan code is left for the
      // credits' wait, and a break in the pause discards it.
      {"a two-code key half read",       {Add(kF9, 0), Add(kBreak, 1)},                        "{#0}{Ctrl+Break}"},
      {"half read, a key queued after",  {Add(kF9, 0), Add(Char('x'), 1), Add(kBreak, 2)},     "{#0}{Ctrl+Break}"},
      {"a two-code key unread",          {Add(Char('1'), 0), Add(kF9, 0), Add(kBreak, 2)},     "1{Ctrl+Break}"},
      {"keys after the break",
       {Add(Char('1'), 0), Add(kBreak, 0), Add(Char('2'), 0), Add(kBreak, 0)},                 "1{Ctrl+Break}"},
      {"keys after the end",             {Add(kSpace, 0), kStop, Add(Char('x'), 0), Add(kBreak, 0)}, " "},
      // Share at a wait: the keys queued there are the run's too.
      {"mid-run, keys queued",
       {Add(kSpace, 0), Add(Char('c'), 0), Add(Char('1'), 1), Add(Char('2'), 2)},              " c12"},
      {"mid-run, nothing yet",           {},                                                   ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyRecord record;
    for (const Step& step : c.steps) {
      if (step.action == Step::Action::kStop) {
        record.Stop();
      } else {
        record.Add(step.press, step.unread_codes);
      }
    }
    EXPECT_EQ(record.Script(), c.script);
  }
}

}  // namespace
}  // namespace slopewright
