#include "app/LineQuestions.h"

#include <array>
#include <string_view>

#include "app/NumberEntry.h"
#include "ending/FailureSites.h"

namespace slopewright {

namespace {

struct Prompt {
  Real48 LineParams::*field;
  std::string_view text;
};

constexpr int kCoordinatesPromptX = 0;
constexpr int kCoordinatesPromptY = 30;
constexpr std::array<Prompt, 4> kCoordinatesPrompts{{
    {&LineParams::x1, "What is the first X coordinate?"},
    {&LineParams::y1, "What is the first Y coordinate?"},
    {&LineParams::x2, "What is the second X coordinate?"},
    {&LineParams::y2, "What is the second Y coordinate?"},
}};

constexpr int kEquationPromptX = 10;
constexpr int kEquationPromptY = 40;
constexpr std::array<Prompt, 3> kEquationPrompts{{
    {&LineParams::rise, "Enter the rise."},
    {&LineParams::run, "Enter the run."},
    {&LineParams::intercept, "Enter the Y-intercept."},
}};

}  // namespace

void CollectCoordinates(Devices devices, LineParams& line) {
  for (const Prompt& prompt : kCoordinatesPrompts) {
    line.*prompt.field = PromptNumber(devices, kCoordinatesPromptX, kCoordinatesPromptY, prompt.text);
  }
  line.rise = Real48::Store(line.y2.Load() - line.y1.Load(), sites::kStoreRise);
  line.run = Real48::Store(line.x2.Load() - line.x1.Load(), sites::kStoreRun);
}

void CollectEquation(Devices devices, LineParams& line) {
  for (const Prompt& prompt : kEquationPrompts) {
    line.*prompt.field = PromptNumber(devices, kEquationPromptX, kEquationPromptY, prompt.text);
  }
}

}  // namespace slopewright
