// The window's title: the program's name, then what the current wait wants
// and how to quit, or for a few seconds a note about something the window
// did (the picture saved, the equation copied). The words are the ones every
// host shows for the waits (WaitHints.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/WaitDescription.h"
#include "console/WaitHints.h"

namespace slopewright {

// At a key wait: "Slopewright - press a key (2 keys left) - Ctrl+Break or
// Ctrl+Shift+B quits"; at the graph it also says "Ctrl+Shift+S saves the
// picture".
std::string KeyWaitTitle(const WaitDescription& wait);

// During a pause with that much of it left, counting down whole seconds:
// "Slopewright - 9 s - keys you type now are kept - ...".
std::string PauseTitle(std::uint32_t milliseconds_left);

// The same once Ctrl+Break has been pressed, which the program acts on only
// when the pause is over: "Slopewright - 9 s - Ctrl+Break pressed: the
// program ends when the pause is over".
std::string PauseTitleAfterBreak(std::uint32_t milliseconds_left);

// "Slopewright - <note>".
std::string NoteTitle(std::string_view note);

}  // namespace slopewright
