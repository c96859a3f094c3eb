#include "app/Driver.h"

#include "app/ModeMenu.h"
#include "app/Termination.h"
#include "graph/LineParams.h"

namespace slopewright {

void RunDriver(Devices devices) {
  LineParams line;
  InputMode mode = InputMode::kEquation;

  // The outcome of opening is not examined: a surface that failed to open
  // ends the program at its first drawing call.
  devices.graphics.InitGraph(0, " ");
  devices.console.ClearText();
  devices.graphics.ClearGraph();

  const InputMode chosen = ChooseInputMode(devices);
  (void)chosen;
  (void)line;
  (void)mode;

  EndProgram(ExitStatus::kNormal);
}

}  // namespace slopewright
