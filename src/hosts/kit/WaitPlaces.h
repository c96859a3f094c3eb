// The words every host and the replay tool use for the program's key waits,
// from one table of wait places: the page's name for each (by which it
// chooses its keys and words), where a run is when it waits there (the
// replay tool's "keys ran out" line), and what the window's title adds to the hint there.
#pragma once

#include <string>
#include <string_view>

#include "console/WaitDescription.h"

namespace slopewright {

struct WaitPlaceWords {
  WaitPlace place;
  std::string_view name;        // the page's name: "credits"
  std::string_view where;       // "at the end of the opening credits"; for kPrompt, see WhereWaiting
  std::string_view title_hint;  // what the window's title adds to the wait's hint there, or empty
};

// The row of `place`.
const WaitPlaceWords& WordsOf(WaitPlace place);

// Where a run waits: the place's `where`, and at a number's screen its text,
// as a prompt when it asks a question and as a screen showing it when it is
// there to be read:
//   "at the menu", "at the prompt 'What is the first X coordinate?'",
//   "at the screen showing 'Enter the rise.'", "after the graph"
std::string WhereWaiting(WaitPlace place, PromptForm form, std::string_view prompt);

}  // namespace slopewright
