// The whole program on a host: start-up, the driver's sequence, and the
// termination sequence that every ending goes through.
#pragma once

#include "console/Host.h"
#include "screen/Screen.h"
#include "screen/StrokeFont.h"
#include "trace/Trace.h"

namespace slopewright {

// Runs the program once on `screen`, which it resets first, and returns the
// exit status. The trace, when given, receives every operation in call
// order, ending with {"op":"End",...}.
// Nothing but the termination sequence stops the run, with one exception:
// a host may throw its own type to abandon a run (the replay tool does when
// its key script runs out); that passes through here unchanged.
// The screen holds every drawing of the run once RunProgram has returned or
// an abandonment has passed through it: its Picture() is the run's last.
int RunProgram(Host& host, Screen& screen, Trace* trace, StrokeFontLoader load_gothic);

}  // namespace slopewright
