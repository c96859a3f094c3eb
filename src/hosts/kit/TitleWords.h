// The words of the window's title in two groups, for where the title cannot
// be seen (a full-screen window shows them beside its picture): what is
// happening or wanted now, and the keys that act there. Titles.h builds
// every title from them: the program's name, then each part in turn, " - "
// between them. Example, at the graph:
//   now  {"press a key (2 keys left)"}
//   keys {"Ctrl+Shift+S saves the picture", "Ctrl+Break or Ctrl+Shift+B quits"}
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/WaitDescription.h"

namespace slopewright {

struct TitleWords {
  std::vector<std::string> now;
  std::vector<std::string> keys;
  friend bool operator==(const TitleWords&, const TitleWords&) = default;
};

// A wait's hint and how to quit: {{hint}, {quit}}.
TitleWords HintWords(std::string_view hint);

// At a key wait: the hint, then the words the place adds (WaitPlaceWords::
// title_hint) and how to quit.
TitleWords KeyWaitWords(const WaitDescription& wait);

// During a pause: its count of whole seconds and that keys are kept; how to quit.
TitleWords PauseWords(std::uint32_t milliseconds_left);

// During a pause once Ctrl+Break has been pressed: {{"9 s", "Ctrl+Break
// pressed: the program ends when the pause is over"}, {}}.
TitleWords PauseWordsAfterBreak(std::uint32_t milliseconds_left);

// A note about something the host did, alone: {{note}, {}}.
TitleWords NoteWords(std::string_view note);

// "Slopewright - <now...> - <keys...>", or "Slopewright" with no words.
std::string TitleOf(const TitleWords& words);

}  // namespace slopewright
