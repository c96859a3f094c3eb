// The words hosts show for the program's waits: each kind of wait, the keys
// left counted in the right number, and a pause's seconds rounded up so the
// count never shows 0 while the pause lasts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "hosts/kit/WaitHints.h"

namespace slopewright {
namespace {

WaitDescription Wait(WaitKind kind, int keys_left) {
  return {.kind = kind,
          .place = WaitPlace::kAfterGraph,
          .keys_left = keys_left,
          .copy_text = {},
          .prompt = {},
          .prompt_form = {},
          .equation = {}};
}

TEST(WaitHints, EachWaitSaysWhatItWants) {
  struct Case {
    WaitKind kind;
    int keys_left;
    std::string hint;
  };
  // clang-format off
  const Case cases[] = {
      {WaitKind::kAnyKey, 0, "press a key"},
      {WaitKind::kAnyKey, 1, "press a key (1 key left)"},
      {WaitKind::kAnyKey, 2, "press a key (2 keys left)"},
      {WaitKind::kMenu,   0, "press C to give two points, E to give the equation"},
      {WaitKind::kNumber, 0, "type a number, Enter to finish"},
      {WaitKind::kNumber, 3, "type a number, Enter to finish"},  // only any-key waits count keys
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hint);
    EXPECT_EQ(WaitHint(Wait(c.kind, c.keys_left)), c.hint);
  }
}

TEST(WaitHints, APauseCountsWholeSecondsUp) {
  struct Case {
    std::uint32_t milliseconds_left;
    std::string hint;
  };
  // clang-format off
  const Case cases[] = {
      {10000,      "10 s - keys you type now are kept"},
      {9001,       "10 s - keys you type now are kept"},
      {9000,       "9 s - keys you type now are kept"},
      {1,          "1 s - keys you type now are kept"},
      {0,          "0 s - keys you type now are kept"},
      {4294967295, "4294968 s - keys you type now are kept"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.milliseconds_left);
    EXPECT_EQ(PauseHint(c.milliseconds_left), c.hint);
  }
}

}  // namespace
}  // namespace slopewright
