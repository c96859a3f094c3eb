// The menu that asks how the line will be given.
#pragma once

#include "console/Devices.h"
#include "graph/LineParams.h"

namespace slopewright {

// Draws the menu and reads keys until C or E (either case); any other code,
// the zero of a two-code key included, redraws the menu and reads again.
InputMode ChooseInputMode(Devices devices);

}  // namespace slopewright
