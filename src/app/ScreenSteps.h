// A fixed screen as data: an ordered list of steps on the graphics surface
// and the console, run by RunScreen from first to last. Text positions and
// fonts follow DrawText; the text direction is always horizontal.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "console/Devices.h"
#include "console/WaitDescription.h"
#include "screen/GraphicsSurface.h"
#include "screen/Palette.h"

namespace slopewright {

enum class StepKind : std::uint8_t { kClear, kColour, kFont, kText, kDescribeWait, kWaitKey, kPause };

// One step. Which fields count depends on the kind: kColour uses `colour`;
// kFont `font` and `size`; kText `x`, `y` and `text`; kDescribeWait `place`;
// kPause `milliseconds`.
// Build steps with the functions below.
struct ScreenStep {
  StepKind kind;
  Colour colour = kBlack;
  TextFont font = TextFont::kBitmap;
  int size = 0;
  int x = 0;
  int y = 0;
  std::string_view text = {};
  std::uint16_t milliseconds = 0;
  WaitPlace place = WaitPlace::kTitle;
};

constexpr ScreenStep ClearScreen() { return {.kind = StepKind::kClear}; }
constexpr ScreenStep UseColour(Colour colour) { return {.kind = StepKind::kColour, .colour = colour}; }
constexpr ScreenStep UseFont(TextFont font, int size) { return {.kind = StepKind::kFont, .font = font, .size = size}; }
constexpr ScreenStep WriteText(int x, int y, std::string_view text) {
  return {.kind = StepKind::kText, .x = x, .y = y, .text = text};
}
// Says that the key waits from here on are any-key waits at `place`.
constexpr ScreenStep DescribeKeyWait(WaitPlace place) { return {.kind = StepKind::kDescribeWait, .place = place}; }
constexpr ScreenStep WaitForKey() { return {.kind = StepKind::kWaitKey}; }
constexpr ScreenStep PauseFor(std::uint16_t milliseconds) {
  return {.kind = StepKind::kPause, .milliseconds = milliseconds};
}

// How many keys the steps wait for.
constexpr int KeyWaitsIn(std::span<const ScreenStep> steps) {
  int waits = 0;
  for (const ScreenStep& step : steps) waits += step.kind == StepKind::kWaitKey ? 1 : 0;
  return waits;
}

// Runs the steps in order: clear is ClearGraph, colour SetDrawColor, font
// SetTextFont(font, horizontal, size), text DrawText, a wait's description
// DescribeWaits (an any-key wait, no copy text), pause PauseMillis, and a key
// wait reads one code with NextKey and ignores it (a two-code key leaves its
// second code queued for the next read).
void RunScreen(Devices devices, std::span<const ScreenStep> steps);

}  // namespace slopewright
