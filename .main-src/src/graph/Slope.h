// The slope step of the driver.
#pragma once

#include "graph/LineParams.h"

namespace slopewright {

// slope = rise / run, stored. A zero run ends the program: 200 when the rise
// is not zero, 207 when it is.
void ComputeSlope(LineParams& line);

}  // namespace slopewright
