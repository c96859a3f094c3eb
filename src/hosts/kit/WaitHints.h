// The words a host shows the user about the program's waits, in a title or
// a status line: what the wait now wants, how long a pause has left, and
// how to quit; and the page's name for each kind of wait. One wording for
// every host (the window's title and the page's tab and status line are
// made of them). Plain ASCII, so every window manager, browser tab and tool
// shows them alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/WaitDescription.h"

namespace slopewright {

// The keys that end the program at any wait.
inline constexpr std::string_view kQuitHint = "Ctrl+Break or Ctrl+Shift+B quits";

// What the wait wants: "press a key (2 keys left)", "press a key" when the
// keys are not counted, "press C to give two points, E to give the
// equation", "type a number, Enter to finish".
std::string WaitHint(const WaitDescription& wait);

// A pause with that much of it left, in whole seconds rounded up
// (PauseCountdown.h): "9 s - keys you type now are kept".
std::string PauseHint(std::uint32_t milliseconds_left);

// The same once Ctrl+Break has been pressed, which the program acts on only
// when the pause is over: "9 s - Ctrl+Break pressed: the program ends when
// the pause is over".
std::string PauseHintAfterBreak(std::uint32_t milliseconds_left);

// The page's name for the kind of wait, by which it chooses its keys:
// "any-key", "menu", "number".
std::string_view KindName(WaitKind kind);

}  // namespace slopewright
