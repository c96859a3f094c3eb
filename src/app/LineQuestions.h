// The questions of each way of giving the line: one prompt screen per
// number, asked right after the menu. The prompts are screen text, like the
// menu; the graph step only plots what they collected. Each question and
// the token typed for it go into the run's record as they come.
#pragma once

#include <string>

#include "app/RunRecord.h"
#include "console/Devices.h"
#include "graph/LineParams.h"

namespace slopewright {

// The numbers typed so far, each token as typed, joined by ", " ("1, 2.5").
// Each question's wait offers them to the host's copy key.
std::string NumbersTyped(const RunRecord& record);

// Asks for x1, y1, x2, y2, then stores rise = y2 - y1 and run = x2 - x1.
void CollectCoordinates(Devices devices, LineParams& line, RunRecord& record);

// Asks for rise, run and intercept.
void CollectEquation(Devices devices, LineParams& line, RunRecord& record);

}  // namespace slopewright
