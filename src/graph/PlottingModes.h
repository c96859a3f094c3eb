// The two ways the line can be given: two points (Coordinates) or rise, run
// and intercept (Equation). Each has a collection step, run right after the
// menu, and a plotting step, run after the plot area and the slope.
#pragma once

#include "app/Devices.h"
#include "graph/LineParams.h"

namespace slopewright {

// Asks for x1, y1, x2, y2, then stores rise = y2 - y1 and run = x2 - x1.
void CollectCoordinates(Devices devices, LineParams& line);

// Draws the line through the two points, then the equation
// "Y= <slope> X+(<intercept> )" at (210, 100), then waits for a key.
void PlotCoordinates(Devices devices, LineParams& line);

// Asks for rise, run and intercept.
void CollectEquation(Devices devices, LineParams& line);

// Draws the line through (0, intercept) and (run, intercept + rise).
void PlotEquation(Devices devices, const LineParams& line);

}  // namespace slopewright
