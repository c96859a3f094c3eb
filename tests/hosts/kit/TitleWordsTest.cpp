// The title's words in their two groups: what is happening or wanted now,
// and the keys that act there. The titles themselves are in TitlesTest.
#include <gtest/gtest.h>

#include <string>

#include "hosts/kit/TitleWords.h"

namespace slopewright {
namespace {

TEST(TitleWords, HintsAndNotesAreNowTheKeysAfterThem) {
  struct Case {
    TitleWords got;
    TitleWords words;
  };
  // clang-format off
  const Case cases[] = {
      {KeyWaitWords(AfterGraphWait(2, "y = x", "y = x")),
       {{"press a key (2 keys left)"}, {"Ctrl+Shift+S saves the picture", "Ctrl+Break or Ctrl+Shift+B quits"}}},
      {KeyWaitWords(MenuWait()),
       {{"press C to give two points, E to give the equation"}, {"Ctrl+Break or Ctrl+Shift+B quits"}}},
      {PauseWords(9001),
       {{"10 s - keys you type now are kept"}, {"Ctrl+Break or Ctrl+Shift+B quits"}}},
      // After a break no key is worth naming: the program is ending.
      {PauseWordsAfterBreak(1),
       {{"1 s", "Ctrl+Break pressed: the program ends when the pause is over"}, {}}},
      {NoteWords("picture saved as a.png"),
       {{"picture saved as a.png"}, {}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(TitleOf(c.words));
    EXPECT_EQ(c.got, c.words);
  }
}

TEST(TitleWords, TheTitleIsTheNameThenEveryPart) {
  EXPECT_EQ(TitleOf({}), "Slopewright");
  EXPECT_EQ(TitleOf({{"a", "b"}, {"c"}}), "Slopewright - a - b - c");
  EXPECT_EQ(TitleOf({{}, {"press a key to close"}}), "Slopewright - press a key to close");
}

}  // namespace
}  // namespace slopewright
