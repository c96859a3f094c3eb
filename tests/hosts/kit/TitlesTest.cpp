// The titles the window shows, word for word (the page's tab has the hint's
// title), and the pause's count: whole seconds rounded up, changing exactly
// when a whole second is left.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "hosts/kit/PauseCountdown.h"
#include "hosts/kit/Titles.h"

namespace slopewright {
namespace {

TEST(Titles, EachWaitsTitle) {
  struct Case {
    std::string got;
    std::string title;
  };
  // clang-format off
  const Case cases[] = {
      {KeyWaitTitle(AnyKeyWait(WaitPlace::kTitle)),
       "Slopewright - press a key - Ctrl+Break or Ctrl+Shift+B quits"},
      {KeyWaitTitle(MenuWait()),
       "Slopewright - press C to give two points, E to give the equation - Ctrl+Break or Ctrl+Shift+B quits"},
      {KeyWaitTitle(NumberWait("Enter the rise.", PromptForm::kScreenToRead, "1")),
       "Slopewright - type a number, Enter to finish - Ctrl+Break or Ctrl+Shift+B quits"},
      // Only the graph names the key that saves it, before how to quit.
      {KeyWaitTitle(AfterGraphWait(2, "y = x", "y = x")),
       "Slopewright - press a key (2 keys left) - Ctrl+Shift+S saves the picture - Ctrl+Break or Ctrl+Shift+B quits"},
      {HintTitle("press a key"),
       "Slopewright - press a key - Ctrl+Break or Ctrl+Shift+B quits"},
      {PauseTitle(9001),
       "Slopewright - 10 s - keys you type now are kept - Ctrl+Break or Ctrl+Shift+B quits"},
      {PauseTitleAfterBreak(1),
       "Slopewright - 1 s - Ctrl+Break pressed: the program ends when the pause is over"},
      {NoteTitle("copied 1, 2"),
       "Slopewright - copied 1, 2"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(c.got, c.title);
}

TEST(Titles, ThePauseCountChangesOnWholeSeconds) {
  struct Case {
    std::uint32_t milliseconds_left;
    std::uint32_t seconds;
    std::uint32_t until_change;
  };
  // clang-format off
  const Case cases[] = {
      {10000,      10,      1000},
      {9001,       10,      1},
      {9000,       9,       1000},
      {999,        1,       999},
      {1,          1,       1},
      {4294967295, 4294968, 295},  // no overflow at the top
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.milliseconds_left);
    EXPECT_EQ(WholeSecondsLeft(c.milliseconds_left), c.seconds);
    EXPECT_EQ(UntilCountChanges(c.milliseconds_left), c.until_change);
  }
}

}  // namespace
}  // namespace slopewright
