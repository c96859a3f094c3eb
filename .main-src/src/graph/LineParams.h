// The line being graphed, and how it was given.
#pragma once

#include "num/Real48.h"

namespace slopewright {

// Every quantity in line units; all zero at start-up.
struct LineParams {
  Real48 x1, y1, x2, y2;
  Real48 rise, run;
  Real48 slope, intercept;
};

enum class InputMode { kCoordinates, kEquation };

}  // namespace slopewright
