/*
 * Asks for the numbers that define the line and stores them in LineParams, one table of prompts
 * for each input mode. Both collectors go through Ask, which updates the run's record around each
 * read, so that a run ended by a bad number can still be explained. The Coordinates mode then
 * derives the rise and run that the Equation mode asks for directly.
 */
#include "app/LineQuestions.h"

#include <array>
#include <string>
#include <string_view>

#include "app/NumberEntry.h"
#include "console/WaitDescription.h"
#include "ending/FailureSites.h"

namespace slopewright {

namespace {

// The member pointer says which LineParams field receives the answer, so one loop can serve the
// whole table. The order of the rows is the order of the questions.
struct Prompt {
  Real48 LineParams::*field;
  Quantity quantity;
  std::string_view text;
  PromptForm form;
};

constexpr int kCoordinatesPromptX = 0;
constexpr int kCoordinatesPromptY = 30;
constexpr std::array<Prompt, 4> kCoordinatesPrompts{{
    {&LineParams::x1, Quantity::kX1, "What is the first X coordinate?", PromptForm::kQuestion},
    {&LineParams::y1, Quantity::kY1, "What is the first Y coordinate?", PromptForm::kQuestion},
    {&LineParams::x2, Quantity::kX2, "What is the second X coordinate?", PromptForm::kQuestion},
    {&LineParams::y2, Quantity::kY2, "What is the second Y coordinate?", PromptForm::kQuestion},
}};

constexpr int kEquationPromptX = 10;
constexpr int kEquationPromptY = 40;
constexpr std::array<Prompt, 3> kEquationPrompts{{
    {&LineParams::rise, Quantity::kRise, "Enter the rise.", PromptForm::kScreenToRead},
    {&LineParams::run, Quantity::kRun, "Enter the run.", PromptForm::kScreenToRead},
    {&LineParams::intercept, Quantity::kIntercept, "Enter the Y-intercept.", PromptForm::kScreenToRead},
}};

// Records the question before it is asked and its token as it is read.
Real48 Ask(Devices devices, const Prompt& prompt, int x, int y, RunRecord& record) {
  // PromptNumber may end the run and not return, and the explanation of that ending names this
  // quantity.
  record.asked = prompt.quantity;
  const std::string typed = NumbersTyped(record);
  devices.console.DescribeWaits(NumberWait(prompt.text, prompt.form, typed));
  return PromptNumber(devices, x, y, prompt.text, record.Typed(prompt.quantity));
}

}  // namespace

std::string NumbersTyped(const RunRecord& record) {
  std::string numbers;
  for (const std::string& token : record.typed) {
    // Questions not asked, or not yet answered, have empty tokens. Skipping them keeps stray
    // commas out: "", "3", "", "4" gives "3, 4".
    if (token.empty()) continue;
    if (!numbers.empty()) numbers += ", ";
    numbers += token;
  }
  return numbers;
}

void CollectCoordinates(Devices devices, LineParams& line, RunRecord& record) {
  for (const Prompt& prompt : kCoordinatesPrompts) {
    line.*prompt.field = Ask(devices, prompt, kCoordinatesPromptX, kCoordinatesPromptY, record);
  }
  // Needs all four coordinates. For (1, 2) and (4, 8) the rise is 8 - 2 = 6 and the run 4 - 1 = 3.
  // Two storable numbers can still differ by too much to store, and as the rise is stored first,
  // it is the one reported if both are too large.
  line.rise = Real48::Store(line.y2.Load() - line.y1.Load(), sites::kStoreRise);
  line.run = Real48::Store(line.x2.Load() - line.x1.Load(), sites::kStoreRun);
}

void CollectEquation(Devices devices, LineParams& line, RunRecord& record) {
  for (const Prompt& prompt : kEquationPrompts) {
    line.*prompt.field = Ask(devices, prompt, kEquationPromptX, kEquationPromptY, record);
  }
}

}  // namespace slopewright
