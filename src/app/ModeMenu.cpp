/*
 * Shows the menu and turns one key into the input mode, redrawing until a key fits. The menu sets
 * a font but no colour, so it is drawn in the colour the opening credits left.
 */
#include "app/ModeMenu.h"

#include "app/ScreenSteps.h"
#include "console/WaitDescription.h"

namespace slopewright {

namespace {

// clang-format off
constexpr ScreenStep kMenuScreen[] = {
    ClearScreen(), UseFont(TextFont::kBitmap, 1),
    WriteText(0, 10, "What do you know"),
    WriteText(0, 30, "            Some [C]oordinates, or"),
    WriteText(0, 50, "            The  [E]quation?"),
};
// clang-format on

}  // namespace

InputMode ChooseInputMode(Devices devices) {
  // Set once, outside the loop, because the description holds for every key wait that follows,
  // repeats included.
  devices.console.DescribeWaits(MenuWait());
  for (;;) {
    RunScreen(devices, kMenuScreen);
    switch (Console::UpperKey(devices.console.NextKey())) {
      case 'C':
        return InputMode::kCoordinates;
      case 'E':
        return InputMode::kEquation;
      default:
        break;  // any other key shows the menu again
    }
  }
}

}  // namespace slopewright
