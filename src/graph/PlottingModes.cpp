/*
 * Turns the line's parameters into two end points in pixels and hands them to Sweep, once for each
 * way of giving the line. Every coordinate is computed in the working format, then stored as a
 * Real48 under its own failure site. PlotCoordinates needs the slope already set, and derives the
 * intercept itself.
 */
#include "graph/PlottingModes.h"

#include <string>
#include <string_view>

#include "ending/FailureSites.h"
#include "graph/PlotArea.h"
#include "graph/Sweep.h"
#include "num/ScientificText.h"
#include "screen/Palette.h"

namespace slopewright {

namespace {

constexpr int kEquationX = 210;
constexpr int kEquationY = 100;
constexpr int kNumberWidth = 23;

}  // namespace

std::string PlotCoordinates(Devices devices, LineParams& line, SweepProgress& progress) {
  devices.graphics.SetDrawColor(kMagenta);
  SweepEnds ends;
  ends.ax = Real48::Store(PixelX(line.x1.Load()), sites::kStoreCoordinatesAx);
  ends.bx = Real48::Store(PixelX(line.x2.Load()), sites::kStoreCoordinatesBx);
  ends.ay = Real48::Store(PixelY(line.y1.Load()), sites::kStoreCoordinatesAy);
  ends.by = Real48::Store(PixelY(line.y2.Load()), sites::kStoreCoordinatesBy);
  Sweep(devices, ends, line.rise, line.run, progress);

  // Written back into `line` for the caller. For (1, 2) and (4, 3) the slope is 1/3, so the
  // intercept is 2 - 1/3, about 1.67.
  line.intercept = Real48::Store(line.y1.Load() - line.slope.Load() * line.x1.Load(), sites::kStoreIntercept);

  devices.graphics.SetDrawColor(kBlue);
  devices.graphics.SetTextFont(TextFont::kBitmap, TextDirection::kHorizontal, 1);
  const std::string slope = ScientificText(line.slope.Load(), kNumberWidth);
  const std::string intercept = ScientificText(line.intercept.Load(), kNumberWidth);
  std::string equation = "Y=" + slope + " X+" + "(" + intercept + " )";
  // This spot is right of the box, in the area Sweep paints black, so the text must be drawn after
  // the sweep.
  devices.graphics.DrawText(kEquationX, kEquationY, equation);
  return equation;
}

void PlotEquation(Devices devices, const LineParams& line, SweepProgress& progress) {
  devices.graphics.SetDrawColor(kMagenta);
  SweepEnds ends;
  ends.ax = Real48::Store(PixelX(Working{0}), sites::kStoreEquationAx);
  ends.bx = Real48::Store(PixelX(line.run.Load()), sites::kStoreEquationBx);
  ends.ay = Real48::Store(PixelY(line.intercept.Load()), sites::kStoreEquationAy);
  // With rise 1, run 3 and intercept 2 the ends are (100, 80) and (130, 70).
  ends.by = Real48::Store(PixelY(line.intercept.Load() + line.rise.Load()), sites::kStoreEquationBy);
  Sweep(devices, ends, line.rise, line.run, progress);
}

}  // namespace slopewright
