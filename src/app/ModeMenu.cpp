#include "app/ModeMenu.h"

#include <array>
#include <string_view>

namespace slopewright {

namespace {

struct MenuLine {
  int x;
  int y;
  std::string_view text;
};

constexpr std::array<MenuLine, 3> kMenuLines{{
    {0, 10, "What do you know"},
    {0, 30, "            Some [C]oordinates, or"},
    {0, 50, "            The  [E]quation?"},
}};

}  // namespace

InputMode ChooseInputMode(Devices devices) {
  for (;;) {
    devices.graphics.ClearGraph();
    devices.graphics.SetTextFont(0, 0, 1);
    for (const MenuLine& line : kMenuLines) devices.graphics.DrawText(line.x, line.y, line.text);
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
