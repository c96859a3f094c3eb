/*
 * Divides in the working format, then stores; each step has its own site.
 */
#include "graph/Slope.h"

#include "ending/FailureSites.h"

namespace slopewright {

void ComputeSlope(LineParams& line) {
  line.slope = Real48::Store(Divide(line.rise.Load(), line.run.Load(), sites::kSlopeDivision), sites::kStoreSlope);
}

}  // namespace slopewright
