// The three screens that frame a run: the title, the opening credits and the
// closing credits.
#pragma once

#include "console/Devices.h"

namespace slopewright {

// Drawn on the screen the driver has just cleared; waits for a key.
void ShowTitleScreen(Devices devices);

// Clears the screen, pauses 10 s (keys typed meanwhile stay queued), waits
// for a key. Leaves colour 7 and font 0 at size 1 for the menu.
void ShowOpeningCredits(Devices devices);

// The keys a run takes before the menu: one for each key wait of the title
// and of the opening credits.
int KeysBeforeMenu();

// Clears the screen and draws the credits once more; does not wait.
void ShowClosingCredits(Devices devices);

}  // namespace slopewright
