// Outputs written in place, as a stream: a FIFO, a pipe, a terminal or a
// device, named or given as a descriptor. Nothing here waits without end on
// the other side: descriptors are the tool's own and non-blocking where
// that can be had, a FIFO with no reader yet is opened again and again
// rather than blocked in, and a write that finds no room waits in short
// slices. AbandonWaits makes every such wait, now and later, give up with
// ECANCELED, so that a program stopping on a signal is not held by a
// reader that never comes or never reads; a write that can go on without
// waiting still goes on.
#pragma once

#include <string>
#include <string_view>

namespace slopewright {

struct OpenedStream {
  int descriptor = -1;  // close-on-exec; -1 on failure
  int error = 0;        // the errno when it failed
};

// Opens the stream at `path` for writing, non-blocking. A FIFO nobody reads
// yet is tried again every few milliseconds until someone does.
OpenedStream OpenStreamInPlace(const std::string& path);

// A descriptor of the tool's own that writes where `descriptor` does. For
// a pipe, FIFO, terminal or device it is a new opening of that same file,
// non-blocking without changing what others sharing the descriptor see;
// for a regular file (whose position and append mode must be shared), a
// socket, or a descriptor not open for writing, a duplicate.
OpenedStream OpenDescriptorTwin(int descriptor);

// Writes all of `bytes`, waiting for room when the descriptor is
// non-blocking and full. Returns 0, or the errno of the failure (ECANCELED
// when waits were abandoned while this one had to wait).
int WriteWhole(int descriptor, std::string_view bytes);

// Makes every wait for a reader or for room give up from now on. Safe to
// call from any thread, and from a signal handler (it is one lock-free
// store), so a program's stop signal can end a write that waits.
void AbandonWaits();
bool WaitsAbandoned();

}  // namespace slopewright
