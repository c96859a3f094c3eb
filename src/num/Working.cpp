#include "num/Working.h"

namespace slopewright {

Working Divide(Working dividend, Working divisor, FailureLocation location) {
  // Checked here rather than trapped: the unit runs with every exception
  // masked, and a division by zero must end the run before any result exists.
  if (divisor.value == 0.0L) {
    RuntimeError(dividend.value == 0.0L ? RuntimeErrorNumber::kInvalidOperation : RuntimeErrorNumber::kDivisionByZero,
                 location);
  }
  return Working{dividend.value / divisor.value};
}

}  // namespace slopewright
