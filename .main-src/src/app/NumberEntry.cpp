#include "app/NumberEntry.h"

#include "app/TypedNumber.h"
#include "ending/FailureSites.h"

namespace slopewright {

Real48 PromptNumber(Devices devices, int x, int y, std::string_view prompt, std::string& typed) {
  devices.console.ClearText();
  devices.graphics.ClearGraph();
  devices.graphics.DrawText(x, y, prompt);

  TypedNumber number = ReadNumber(devices.console);
  typed = std::move(number.token);
  // The store comes first: a value beyond Real48 ends the run before the
  // rest of the line is read.
  const Real48 stored = Real48::Store(number.value, sites::kStoreTypedNumber);
  SkipRestOfLine(devices.console, number.pending);
  if (number.pending == InputError::kMalformedNumber) {
    RuntimeError(RuntimeErrorNumber::kMalformedNumber, sites::kMalformedNumber);
  }
  return stored;
}

}  // namespace slopewright
