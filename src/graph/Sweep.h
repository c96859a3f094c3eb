// The line sweep: the seed segment is drawn, then both ends are pushed
// outward by one (run, rise) step at a time, 30 times, the whole segment
// redrawn after each step; finally everything right of and below the plot
// area is painted black. The screen's own left and top edges trim the rest.
#pragma once

#include "console/Devices.h"
#include "num/Real48.h"

namespace slopewright {

// The two ends of the drawn segment in screen pixels, not rounded.
struct SweepEnds {
  Real48 ax, ay, bx, by;
};

inline constexpr int kSweepSteps = 30;

// How far the sweep got, so that an ending inside it can say where: 0 while
// the seed segment is drawn, then the step being made, 1 to kSweepSteps;
// and the ends of the segment last drawn, which a finished sweep leaves at
// the ends of the whole line drawn.
struct SweepProgress {
  int step = 0;
  SweepEnds drawn;
};

// Draws with the current colour. Each step computes bx, by, ax, ay in that
// order, each in the working precision and stored, so rounding errors
// accumulate as a chain of stores does. Each line rounds its coordinates in
// the order ax, ay, bx, by, ending the program with 207 or 201 when one is
// out of range (the lines drawn before stay). Leaves the fill pattern solid
// black. `progress` follows the steps as they are made.
void Sweep(Devices devices, SweepEnds ends, Real48 rise, Real48 run, SweepProgress& progress);

}  // namespace slopewright
