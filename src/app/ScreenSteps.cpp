/*
 * Carries out a screen's steps in order on the graphics surface and the console. Colour and font
 * are not restored at the end, so what one screen sets carries over to the next.
 */
#include "app/ScreenSteps.h"

namespace slopewright {

void RunScreen(Devices devices, std::span<const ScreenStep> steps) {
  for (const ScreenStep& step : steps) {
    // There is no default case: a kind added to StepKind but not here would do nothing at run
    // time.
    switch (step.kind) {
      case StepKind::kClear:
        devices.graphics.ClearGraph();
        break;
      case StepKind::kColour:
        devices.graphics.SetDrawColor(step.colour);
        break;
      case StepKind::kFont:
        devices.graphics.SetTextFont(step.font, TextDirection::kHorizontal, step.size);
        break;
      case StepKind::kText:
        devices.graphics.DrawText(step.x, step.y, step.text);
        break;
      case StepKind::kDescribeWait:
        devices.console.DescribeWaits(AnyKeyWait(step.place));
        break;
      case StepKind::kWaitKey:
        devices.console.NextKey();
        break;
      case StepKind::kPause:
        devices.console.PauseMillis(step.milliseconds);
        break;
    }
  }
}

}  // namespace slopewright
