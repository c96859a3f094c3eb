#include "app/Driver.h"

#include <string>

#include "app/FramingScreens.h"
#include "app/LineQuestions.h"
#include "app/ModeMenu.h"
#include "console/WaitDescription.h"
#include "ending/Termination.h"
#include "graph/LineParams.h"
#include "graph/LineSurvey.h"
#include "graph/PlotArea.h"
#include "graph/PlottingModes.h"
#include "graph/Slope.h"

namespace slopewright {

int KeysAfterGraph(InputMode mode) { return mode == InputMode::kCoordinates ? 2 : 1; }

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

  // The copy key copies the equation, or the typed numbers.
  std::string copy_text = NumbersTyped(record);
  std::string equation;
  if (mode == InputMode::kCoordinates) {
    equation = PlotCoordinates(devices, line, record.sweep);
    copy_text = equation;
  } else {
    PlotEquation(devices, line, record.sweep);
  }
  if (devices.console.DescribesLines()) devices.console.DescribeLine(SurveyLine(line, record.sweep.drawn, mode));
  for (int keys_left = KeysAfterGraph(mode); keys_left > 0; --keys_left) {
    devices.console.DescribeWaits(AfterGraphWait(keys_left, copy_text, equation));
    devices.console.NextKey();
  }

  ShowClosingCredits(devices);
  EndProgram(ExitStatus::kNormal);
}

}  // namespace slopewright
