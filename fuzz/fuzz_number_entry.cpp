// Fuzzes number entry as the Coordinates mode uses it: up to four numbers
// prompted for in a row, typed from a random key stream through the line
// editor (template keys, erasing keys, two-code keys and breaks included).
//
// Input bytes become key presses: 00 00 is Ctrl+Break, 00 then another byte
// is a key with that scan code, any other byte is a key with that character
// code. Each prompt must return a number or end the program with 106, 205
// (both with a failure location) or 255 (without one); the line buffer's
// positions stay inside it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/Devices.h"
#include "app/NumberEntry.h"
#include "app/Termination.h"
#include "num/ArithmeticSettings.h"
#include "platform/Console.h"
#include "platform/Framebuffer.h"
#include "platform/GraphicsSurface.h"
#include "platform/HeadlessHost.h"
#include "platform/Palette.h"
#include "platform/Trace.h"

using namespace slopewright;

namespace {

std::vector<KeyPress> DecodeKeys(const std::uint8_t* data, std::size_t size) {
  std::vector<KeyPress> keys;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != 0 || i + 1 == size) {
      keys.push_back({PcKeyKind::kCharacter, data[i]});
    } else if (data[++i] == 0) {
      keys.push_back({PcKeyKind::kBreak, 0});
    } else {
      keys.push_back({PcKeyKind::kScanCode, data[i]});
    }
  }
  return keys;
}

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
  const LineBuffer& line = console.Line();
  if (line.end > LineBuffer::kCapacity || line.position > line.end) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EstablishArithmeticSettings();
  auto picture = std::make_unique<Framebuffer>();
  HeadlessHost host(DecodeKeys(data, size), HeadlessHost::Display::kPresent);
  Trace trace;
  GraphicsSurface graphics(*picture, host, &trace);
  Console console(*picture, host, &trace);
  graphics.InitGraph(0, "");
  graphics.SetDrawColor(kLightGrey);
  try {
    for (int number = 0; number < 4; ++number) {
      (void)PromptNumber(Devices{graphics, console}, 0, 30, "What is the first X coordinate?");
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
