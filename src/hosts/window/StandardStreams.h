// The window program's standard output and error.
//
// Descriptors 0, 1 and 2 are kept taken. Started with one of them closed
// (`slopewright >&- 2>&-`), the window would get its X connection, or a
// record's file, on it, and the program's output or its explanations would
// be written into that connection or file. Each one closed is opened on
// the null device instead, so what goes to it is dropped, as a closed
// stream's writes would fail.
//
// Writes wait for a reader that is slow to read (a full pipe, a terminal
// stopped with Ctrl+S) as long as it takes, but not past a stop signal: they
// go through a non-blocking opening of their own (OpenDescriptorTwin in
// OutputStream.h), whose waits a stop signal abandons.
#pragma once

#include <cstdint>
#include <string_view>

namespace slopewright {

// Call first, before anything is opened.
void OccupyStandardDescriptors();

enum class StandardStream : std::uint8_t { kOutput, kError };

// Writes all of `bytes`; returns 0, or the errno of the failure (ECANCELED
// when a stop signal ended a wait for room).
int WriteStandardStream(StandardStream stream, std::string_view bytes);

// "slopewright: `line`" and a line feed on standard error.
void SayOnStandardError(std::string_view line);

}  // namespace slopewright
