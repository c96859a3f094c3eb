// What the replay tool does on the signals that end a program. SIGPIPE is
// ignored, so a write to a reader that has gone fails as a write and the
// run keeps its own status and message; SIGXFSZ likewise, so a file past
// the size limit is a write that fails with EFBIG. INT, TERM and HUP remove the
// temporary files of the outputs being written and end the tool: INT with
// 255, as the program's break, the others with their own default ending
// (128 + the signal's number to a shell). While a run is going, INT is
// instead the break key: it is acted on at the next key read, as a
// {Ctrl+Break} there would be, and the run's files are written.
#pragma once

#include <array>
#include <csignal>
#include <cstdint>

namespace slopewright {

// The signals that end the tool.
inline constexpr std::array kEndingSignals{SIGINT, SIGTERM, SIGHUP};

// Installs the handlers; call once, first thing.
void CatchEndingSignals();

// Ends the process as `signal_number` ends the tool: INT with the break's
// status, the others by their own default ending. Safe in a signal handler.
[[noreturn]] void EndAsSignalWould(int signal_number);

// What INT does: end the tool at once, or, while a run is going, break it.
enum class Interrupt : std::uint8_t { kEndsTool, kBreaksRun };
void TakeInterruptAs(Interrupt meaning);

// Whether an INT came as a break since the last call; the request is used
// up by asking.
bool TakeBreakRequest();

}  // namespace slopewright
