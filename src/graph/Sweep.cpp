/*
 * Draws the line by lengthening one segment at both ends, then blacks out what spilled past the
 * plot. The unrounded ends carry over from step to step; DrawSegment rounds only copies for the
 * screen.
 */
#include "graph/Sweep.h"

#include <array>
#include <cstdint>

#include "ending/FailureSites.h"
#include "graph/PlotArea.h"
#include "num/PixelRounding.h"
#include "screen/Palette.h"

namespace slopewright {

namespace {

constexpr int kEraseFrom = kPlotSize + 1;
constexpr int kEraseTo = 1000;

// All four coordinates are rounded before anything is drawn, so one out of range leaves no part of
// its segment. The entries of `at` follow the same order: ax, ay, bx, by.
void DrawSegment(GraphicsSurface& graphics, const SweepEnds& ends, const sites::LineSites& at) {
  // Separate statements fix the order in which the coordinates are rounded.
  const int ax = RoundToPixel(ends.ax, at[0].conversion, at[0].range);
  const int ay = RoundToPixel(ends.ay, at[1].conversion, at[1].range);
  const int bx = RoundToPixel(ends.bx, at[2].conversion, at[2].range);
  const int by = RoundToPixel(ends.by, at[3].conversion, at[3].range);
  graphics.DrawLine(ax, ay, bx, by);
}

}  // namespace

void Sweep(Devices devices, SweepEnds ends, Real48 rise, Real48 run, SweepProgress& progress) {
  progress.step = 0;
  DrawSegment(devices.graphics, ends, sites::kSeedLine);
  progress.drawn = ends;
  for (int step = 0; step < kSweepSteps; ++step) {
    // Raised before the arithmetic, while `drawn` changes only after the drawing: a failure in
    // step 5 leaves step 5 with the ends from step 4.
    progress.step = step + 1;
    // With run 3 and rise 1, b moves 30 pixels right and 10 up, and a moves 30 left and 10 down.
    ends.bx = Real48::Store(ends.bx.Load() + PixelExtent(run.Load()), sites::kStoreSweepBx);
    ends.by = Real48::Store(ends.by.Load() - PixelExtent(rise.Load()), sites::kStoreSweepBy);
    ends.ax = Real48::Store(ends.ax.Load() - PixelExtent(run.Load()), sites::kStoreSweepAx);
    ends.ay = Real48::Store(ends.ay.Load() + PixelExtent(rise.Load()), sites::kStoreSweepAy);
    DrawSegment(devices.graphics, ends, sites::kSweepLine);
    progress.drawn = ends;
  }
  // The bars start at 201, which keeps the box's edge at 200.
  devices.graphics.SetBarPattern(kSolidFill, kBlack);
  devices.graphics.FillBar(0, kEraseFrom, kEraseTo, kEraseTo);  // below the box
  devices.graphics.FillBar(kEraseFrom, 0, kEraseTo, kEraseTo);  // right of the box
}

}  // namespace slopewright
