#include "app/Driver.h"

#include "app/FramingScreens.h"
#include "app/LineQuestions.h"
#include "app/ModeMenu.h"
#include "ending/Termination.h"
#include "graph/LineParams.h"
#include "graph/PlotArea.h"
#include "graph/PlottingModes.h"
#include "graph/Slope.h"

namespace slopewright {

void RunDriver(Devices devices, RunRecord& record) {
  LineParams line;

  // The outcome of opening is not examined: a surface that failed to open
  // ends the program at its first drawing call.
  devices.graphics.InitGraph(0, " ");
  devices.console.ClearText();
  devices.graphics.ClearGraph();

  ShowTitleScreen(devices);
  ShowOpeningCredits(devices);

  const InputMode mode = ChooseInputMode(devices);
  record.mode = mode;
  if (mode == InputMode::kCoordinates) {
    CollectCoordinates(devices, line, record);
  } else {
    CollectEquation(devices, line, record);
  }

  DrawPlotArea(devices);
  // Both modes divide, so a zero run ends the run here even in the Equation
  // mode, which never shows the slope.
  ComputeSlope(line);

  if (mode == InputMode::kCoordinates) {
    PlotCoordinates(devices, line, record.sweep);  // ends with its own key wait
  } else {
    PlotEquation(devices, line, record.sweep);
  }
  devices.console.NextKey();

  ShowClosingCredits(devices);
  EndProgram(ExitStatus::kNormal);
}

}  // namespace slopewright
