#include "app/NumberEntry.h"

#include "app/TypedNumber.h"
#include "ending/FailureSites.h"

namespace slopewright {

Real48 PromptNumber(Devices devices, int x, int y, std::string_view prompt) {
  devices.console.ClearText();
  devices.graphics.ClearGraph();
  devices.graphics.DrawText(x, y, prompt);

  const TypedNumber typed = ReadNumber(devices.console);
  // The store comes first: a value beyond Real48 ends the run before the
  // rest of the line is read.
  const Real48 stored = Real48::Store(typed.value, sites::kStoreTypedNumber);
  SkipRestOfLine(devices.console, typed.pending);
  if (typed.pending == InputError::kMalformedNumber) {
    RuntimeError(RuntimeErrorNumber::kMalformedNumber, sites::kMalformedNumber);
  }
  return stored;
}

}  // namespace slopewright
