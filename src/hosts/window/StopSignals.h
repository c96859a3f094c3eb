// SIGINT, SIGTERM and SIGHUP as requests to stop the window program. The
// program's own handler notes the signal in a flag, which the window checks
// at every key read, after every wait and at every event SDL reads, so a
// stop never waits behind queued keys. To wake a wait that sleeps in SDL,
// the handler also writes a byte to a pipe, which a small thread turns into
// an SDL event of `wake_event_type`, carrying nothing. Every wait of an
// output for its reader is abandoned (AbandonWaits in OutputStream.h), so
// a record or output held by a reader that never reads ends too.
//
// A signal that is ignored when the window starts (nohup, a background job
// without job control) stays ignored. Call once, after SDL's events have
// started and with SDL's own signal handling turned off.
#pragma once

#include <cstdint>

namespace slopewright {

void CatchStopSignals(std::uint32_t wake_event_type);

// The first stop signal caught, 0 while there is none.
int CaughtStopSignal();

}  // namespace slopewright
