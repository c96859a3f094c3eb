#include "app/ScreenSteps.h"

namespace slopewright {

void RunScreen(Devices devices, std::span<const ScreenStep> steps) {
  constexpr int kHorizontal = 0;
  for (const ScreenStep& step : steps) {
    switch (step.kind) {
      case StepKind::kClear:
        devices.graphics.ClearGraph();
        break;
      case StepKind::kColour:
        devices.graphics.SetDrawColor(step.value);
        break;
      case StepKind::kFont:
        devices.graphics.SetTextFont(step.value, kHorizontal, step.size);
        break;
      case StepKind::kText:
        devices.graphics.DrawText(step.x, step.y, step.text);
        break;
      case StepKind::kWaitKey:
        devices.console.NextKey();
        break;
      case StepKind::kPause:
        devices.console.PauseMillis(static_cast<std::uint16_t>(step.value));
        break;
    }
  }
}

}  // namespace slopewright
