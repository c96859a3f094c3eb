// The plotting step of each way the line can be given: two points
// (Coordinates) or rise, run and intercept (Equation), run after the plot
// area and the slope, once the numbers have been asked for. Both follow the
// sweep's steps in `progress`.
#pragma once

#include <string>

#include "console/Devices.h"
#include "graph/LineParams.h"
#include "graph/Sweep.h"

namespace slopewright {

// Draws the line through the two points, then the equation
// "Y= <slope> X+(<intercept> )" at (210, 100), and returns that text.
std::string PlotCoordinates(Devices devices, LineParams& line, SweepProgress& progress);

// Draws the line through (0, intercept) and (run, intercept + rise).
void PlotEquation(Devices devices, const LineParams& line, SweepProgress& progress);

}  // namespace slopewright
