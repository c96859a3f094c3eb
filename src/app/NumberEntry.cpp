#include "app/NumberEntry.h"

namespace slopewright {

// Placeholder until number entry lands: reads one line and returns zero.
Real48 PromptNumber(Devices devices, int x, int y, std::string_view prompt) {
  devices.console.ClearText();
  devices.graphics.ClearGraph();
  devices.graphics.DrawText(x, y, prompt);
  devices.console.ReadLine();
  return Real48{};
}

}  // namespace slopewright
