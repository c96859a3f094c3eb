// A fixed screen as data: an ordered list of steps on the graphics surface
// and the console, run by RunScreen from first to last. Text positions and
// fonts follow DrawText; the text direction is always horizontal.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/Devices.h"

namespace slopewright {

enum class StepKind : std::uint8_t { kClear, kColour, kFont, kText, kWaitKey, kPause };

// One step. Which fields count depends on the kind: kColour uses `value`;
// kFont `value` (the font) and `size`; kText `x`, `y` and `text`; kPause
// `value` (milliseconds). Build steps with the functions below.
struct ScreenStep {
  StepKind kind;
  int value = 0;
  int size = 0;
  int x = 0;
  int y = 0;
  std::string_view text = {};
};

constexpr ScreenStep ClearScreen() { return {StepKind::kClear}; }
constexpr ScreenStep UseColour(int colour) { return {StepKind::kColour, colour}; }
constexpr ScreenStep UseFont(int font, int size) { return {StepKind::kFont, font, size}; }
constexpr ScreenStep WriteText(int x, int y, std::string_view text) { return {StepKind::kText, 0, 0, x, y, text}; }
constexpr ScreenStep WaitForKey() { return {StepKind::kWaitKey}; }
constexpr ScreenStep PauseFor(std::uint16_t milliseconds) { return {StepKind::kPause, milliseconds}; }

// Runs the steps in order: clear is ClearGraph, colour SetDrawColor, font
// SetTextFont(font, 0, size), text DrawText, pause PauseMillis, and a key
// wait reads one code with NextKey and ignores it (a two-code key leaves its
// second code queued for the next read).
void RunScreen(Devices devices, std::span<const ScreenStep> steps);

}  // namespace slopewright
