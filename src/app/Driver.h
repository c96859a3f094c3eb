// The program's main sequence: open the display, title and credits, the mode
// menu, the numbers, the plot area, the slope, the line, the closing credits.
// It never returns: every path ends through EndProgram or RuntimeError.
// What it asks and is told goes into `record` as the run goes.
#pragma once

#include "app/RunRecord.h"
#include "console/Devices.h"
#include "graph/LineParams.h"

namespace slopewright {

[[noreturn]] void RunDriver(Devices devices, RunRecord& record);

// The keys the graph stays for before the closing credits: two in the
// Coordinates mode, one in the Equation mode.
int KeysAfterGraph(InputMode mode);

}  // namespace slopewright
