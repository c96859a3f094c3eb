// The drawn line in words' terms: the facts a host says of the graph
// (console/DrawnLine.h), from the line's parameters and the ends of the
// segment the sweep drew, never from pixels.
#pragma once

#include "console/DrawnLine.h"
#include "graph/LineParams.h"
#include "graph/Sweep.h"

namespace slopewright {

// `line` holds the slope and the intercept as the graph computed them (in
// the Coordinates mode the intercept is the one the equation shows) and
// `drawn` the ends of the last segment drawn, in screen pixels. The line is
// Y = slope * X + intercept in the plot's units; the part shown is the drawn
// segment cut to the plot's square, -10 to 10 both ways, edges included.
// Where the segment ends inside the square its end is kInside, at the end's
// own position. An end exactly on a corner is on the left or right edge.
// The arithmetic is the working format's, with no step that can end the
// program; each number is rounded to three significant digits only when it
// becomes text. Example: the line through (1, 2) and (4, 3) rises, crosses
// the Y axis at 1.67 and the X axis at -5, enters at the left edge at
// Y = -1.67 and leaves at the right edge at Y = 5.
DrawnLine SurveyLine(const LineParams& line, const SweepEnds& drawn, InputMode mode);

}  // namespace slopewright
