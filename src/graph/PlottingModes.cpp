/*
 * Collects a line from typed answers and draws it, for both ways of giving it. Each collection
 * step fills LineParams through a table of prompts, and each plotting step turns those fields into
 * two seed ends in pixels and passes them to Sweep with rise and run. The slope is read here but
 * not computed, so it has to be stored in the line before PlotCoordinates runs.
 */
#include "graph/PlottingModes.h"

#include <array>
#include <string>
#include <string_view>

#include "app/FailureSites.h"
#include "app/NumberEntry.h"
#include "graph/PlotArea.h"
#include "graph/Sweep.h"
#include "num/ScientificText.h"
#include "platform/Palette.h"

namespace slopewright {

namespace {

// Pairs a question with the field that receives its answer; the order of a table is the order of
// asking.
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

constexpr int kEquationX = 210;
constexpr int kEquationY = 100;
// Width 23 gives 23 - 8 = 15 significant digits.
constexpr int kNumberWidth = 23;

const Working kTen{10};
const Working kOrigin{kOriginPixel};

// Line units to pixels, in the working precision.
Working ScreenX(Working x) { return x * kTen + kOrigin; }
// Pixel rows grow downwards, so y is subtracted: y = 3 gives 100 - 30 = 70, above the axis.
Working ScreenY(Working y) { return kOrigin - y * kTen; }

}  // namespace

void CollectCoordinates(Devices devices, LineParams& line) {
  for (const Prompt& prompt : kCoordinatesPrompts) {
    line.*prompt.field = PromptNumber(devices, kCoordinatesPromptX, kCoordinatesPromptY, prompt.text);
  }
  // Both differences are second minus first, so swapping the points flips both signs and keeps
  // their ratio. Equal x coordinates give a run of 0, which is accepted at this point.
  line.rise = Real48::Store(line.y2.Load() - line.y1.Load(), sites::kStoreRise);
  line.run = Real48::Store(line.x2.Load() - line.x1.Load(), sites::kStoreRun);
}

void PlotCoordinates(Devices devices, LineParams& line) {
  devices.graphics.SetDrawColor(kMagenta);
  SweepEnds ends;
  // Points (1, 2) and (3, 8) give ax = 110, bx = 130, ay = 80 and by = 20. Each store has its own
  // site, so reordering them could change which one a failure names.
  ends.ax = Real48::Store(ScreenX(line.x1.Load()), sites::kStoreCoordinatesAx);
  ends.bx = Real48::Store(ScreenX(line.x2.Load()), sites::kStoreCoordinatesBx);
  ends.ay = Real48::Store(ScreenY(line.y1.Load()), sites::kStoreCoordinatesAy);
  ends.by = Real48::Store(ScreenY(line.y2.Load()), sites::kStoreCoordinatesBy);
  Sweep(devices, ends, line.rise, line.run);

  // With slope 3 through (1, 2) this is 2 - 3 * 1 = -1.
  line.intercept = Real48::Store(line.y1.Load() - line.slope.Load() * line.x1.Load(), sites::kStoreIntercept);

  devices.graphics.SetDrawColor(kBlue);
  devices.graphics.SetTextFont(0, 0, 1);
  const std::string slope = ScientificText(line.slope.Load(), kNumberWidth);
  const std::string intercept = ScientificText(line.intercept.Load(), kNumberWidth);
  devices.graphics.DrawText(kEquationX, kEquationY, "Y=" + slope + " X+" + "(" + intercept + " )");
  // The key's code is dropped.
  devices.console.NextKey();
}

void CollectEquation(Devices devices, LineParams& line) {
  for (const Prompt& prompt : kEquationPrompts) {
    line.*prompt.field = PromptNumber(devices, kEquationPromptX, kEquationPromptY, prompt.text);
  }
}

void PlotEquation(Devices devices, const LineParams& line) {
  devices.graphics.SetDrawColor(kMagenta);
  SweepEnds ends;
  // The first point lies at x = 0. Rise 3, run 2 and intercept 1 give ax = 100, bx = 120, ay = 90
  // and by = 60.
  ends.ax = Real48::Store(kOrigin, sites::kStoreEquationAx);
  ends.bx = Real48::Store(ScreenX(line.run.Load()), sites::kStoreEquationBx);
  ends.ay = Real48::Store(ScreenY(line.intercept.Load()), sites::kStoreEquationAy);
  ends.by = Real48::Store(ScreenY(line.intercept.Load() + line.rise.Load()), sites::kStoreEquationBy);
  Sweep(devices, ends, line.rise, line.run);
}

}  // namespace slopewright
