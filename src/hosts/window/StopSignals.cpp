#include "hosts/window/StopSignals.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <system_error>
#include <thread>

#include "files/OutputStream.h"

namespace slopewright {

namespace {

constexpr std::array kStopSignals{SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t caught_signal = 0;
int wake_write_end = -1;

void NoteStopSignal(int signal) {
  if (caught_signal == 0) caught_signal = signal;
  // A record or an output waiting for a reader that never comes, or for
  // room a reader never makes, gives up: the handler restarts the wait's
  // system calls, so without this nothing would end it.
  AbandonWaits();
  const int saved_errno = errno;
  // Non-blocking: a full pipe already holds a wake-up.
  [[maybe_unused]] const ssize_t written = write(wake_write_end, "", 1);
  errno = saved_errno;
}

// Turns each byte from the handler into an SDL event. The stop signals are
// blocked here, so they interrupt the main thread's wait instead.
void PassOnWakeUps(int read_end, std::uint32_t wake_event_type) {
  sigset_t stops;
  sigemptyset(&stops);
  for (const int signal : kStopSignals) sigaddset(&stops, signal);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  for (;;) {
    char byte = 0;
    const ssize_t got = read(read_end, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    SDL_Event wake{};
    wake.type = wake_event_type;
    SDL_PushEvent(&wake);
  }
}

}  // namespace

void CatchStopSignals(std::uint32_t wake_event_type) {
  std::array<int, 2> pipe_ends{};
  if (pipe2(pipe_ends.data(), O_CLOEXEC) != 0) return;
  fcntl(pipe_ends[1], F_SETFL, O_NONBLOCK);
  try {
    std::thread(PassOnWakeUps, pipe_ends[0], wake_event_type).detach();
  } catch (const std::system_error&) {
    // Without the thread a stop is still noticed, at the next event or key.
  }
  wake_write_end = pipe_ends[1];
  for (const int signal : kStopSignals) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction stop {};
    stop.sa_handler = NoteStopSignal;
    stop.sa_flags = SA_RESTART;
    sigemptyset(&stop.sa_mask);
    sigaction(signal, &stop, nullptr);
  }
}

int CaughtStopSignal() { return caught_signal; }

}  // namespace slopewright
