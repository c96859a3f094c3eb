// The titles the hosts give the program's window or tab: the program's name,
// then what the current wait wants and how to quit, or a note about
// something the host did (the picture saved, the equation copied). Built
// only here, from the words every host shows for the waits (WaitHints.h,
// WaitPlaces.h), grouped as TitleWords.h says.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/WaitDescription.h"

namespace slopewright {

inline constexpr std::string_view kProgramName = "Slopewright";

// "Slopewright - <hint> - Ctrl+Break or Ctrl+Shift+B quits": the page's tab
// at every wait, the window's during a pause.
std::string HintTitle(std::string_view hint);

// The window's title at a key wait: the hint's title, with the words the
// place adds to the hint (WaitPlaceWords::title_hint) after it: at the graph
// "Slopewright - press a key (2 keys left) - Ctrl+Shift+S saves the picture
// - Ctrl+Break or Ctrl+Shift+B quits".
std::string KeyWaitTitle(const WaitDescription& wait);

// During a pause with that much of it left, counting down whole seconds:
// "Slopewright - 9 s - keys you type now are kept - Ctrl+Break or
// Ctrl+Shift+B quits".
std::string PauseTitle(std::uint32_t milliseconds_left);

// The same once Ctrl+Break has been pressed, which the program acts on only
// when the pause is over: "Slopewright - 9 s - Ctrl+Break pressed: the
// program ends when the pause is over".
std::string PauseTitleAfterBreak(std::uint32_t milliseconds_left);

// "Slopewright - <note>".
std::string NoteTitle(std::string_view note);

}  // namespace slopewright
