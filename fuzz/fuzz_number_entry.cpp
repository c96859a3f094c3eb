// Fuzzes number entry as the Coordinates mode uses it: up to four numbers
// prompted for in a row, typed from a random key stream through the line
// editor (template keys, erasing keys, two-code keys and breaks included).
//
// Input bytes become key presses as FuzzKeys.h says. Each prompt must
// return a number or end the program with 106, 205 (both with a failure
// location) or 255 (without one); the line buffer's positions stay inside it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/NumberEntry.h"
#include "console/Console.h"
#include "console/Devices.h"
#include "ending/Termination.h"
#include "files/StrokeFontFile.h"
#include "fuzz/FuzzKeys.h"
#include "hosts/headless/HeadlessHost.h"
#include "screen/GraphicsSurface.h"
#include "screen/Palette.h"
#include "screen/Screen.h"
#include "trace/Trace.h"

using namespace slopewright;

namespace {

void CheckEnding(const ProgramEnd& ending) {
  switch (ending.status) {
    case 106:
    case 205:
      if (!ending.location) __builtin_trap();
      return;
    case 255:
      if (ending.location) __builtin_trap();
      return;
    default:
      __builtin_trap();
  }
}

void CheckLine(Console& console) {
  const LineBuffer& line = console.TypedLine();
  if (line.end > LineBuffer::kCapacity || line.position > line.end) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto screen = std::make_unique<Screen>();
  HeadlessHost host(DecodeFuzzKeys(data, size), HeadlessHost::Display::kPresent);
  Trace trace;
  GraphicsSurface graphics(*screen, host, &trace, LoadGothicFont);
  Console console(*screen, host, &trace);
  graphics.InitGraph(0, "");
  graphics.SetDrawColor(kLightGrey);
  std::string typed;
  try {
    for (int number = 0; number < 4; ++number) {
      (void)PromptNumber(Devices{graphics, console}, 0, 30, "What is the first X coordinate?", typed);
      CheckLine(console);
    }
  } catch (const ProgramEnd& ending) {
    CheckEnding(ending);
    CheckLine(console);
  } catch (const KeysRanOut&) {
    CheckLine(console);
  }
  return 0;
}
