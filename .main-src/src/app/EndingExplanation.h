// The plain sentence that tells the user what a run-time error means, for
// standard error after the run-time error line. It is chosen by the failure
// site (and, where one site serves both, by the error number and the way the
// line was given) and names what the run recorded: the question asked, the
// text typed for it, the sweep step.
// Example: 106 at the malformed-number site while the second Y coordinate,
// typed as 1,5, was asked for gives
// "the second Y coordinate, '1,5', is not a number".
#pragma once

#include <string>

#include "app/RunRecord.h"
#include "ending/Termination.h"

namespace slopewright {

// The sentence, without a final full stop; empty for an ending that is not a
// run-time error (the normal end, no display, a break).
std::string ExplainEnding(const ProgramEnd& ending, const RunRecord& record);

}  // namespace slopewright
