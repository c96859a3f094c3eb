#include "app/FramingScreens.h"

namespace slopewright {

// Placeholder until the screens land.
void ShowTitleScreen(Devices) {}
void ShowOpeningCredits(Devices) {}
void ShowClosingCredits(Devices) {}

}  // namespace slopewright
