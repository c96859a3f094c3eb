#include "replay/EndingSignals.h"

#include <pthread.h>
#include <unistd.h>

#include <csignal>

#include "ending/Termination.h"
#include "files/OutputFile.h"

namespace slopewright {

namespace {

volatile std::sig_atomic_t interrupt_as_break = 0;
volatile std::sig_atomic_t break_requested = 0;

extern "C" void EndOnSignal(int signal_number) {
  if (signal_number == SIGINT && interrupt_as_break != 0) {
    break_requested = 1;
    return;
  }
  OutputFile::RemoveTemporaryFiles();
  EndAsSignalWould(signal_number);
}

}  // namespace

void CatchEndingSignals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);
  // A write past the file-size limit (ulimit -f) then fails with EFBIG, and
  // the file is reported and its temporary file removed.
  sigaction(SIGXFSZ, &ignore, nullptr);

  struct sigaction ending {};
  ending.sa_handler = EndOnSignal;
  sigfillset(&ending.sa_mask);
  for (const int signal_number : kEndingSignals) sigaction(signal_number, &ending, nullptr);
}

void EndAsSignalWould(int signal_number) {
  if (signal_number == SIGINT) _exit(static_cast<int>(ExitStatus::kUserBreak));
  // Ends the way the signal itself would, once it is let through: it may be
  // blocked here, in its own handler or in a thread that waits for it.
  struct sigaction usual {};
  usual.sa_handler = SIG_DFL;
  sigaction(signal_number, &usual, nullptr);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  raise(signal_number);
  pthread_sigmask(SIG_UNBLOCK, &just_this, nullptr);
  // Not reached: the signal ends the process as it is let through.
  _exit(128 + signal_number);
}

void TakeInterruptAs(Interrupt meaning) { interrupt_as_break = meaning == Interrupt::kBreaksRun ? 1 : 0; }

bool TakeBreakRequest() {
  if (break_requested == 0) return false;
  break_requested = 0;
  return true;
}

}  // namespace slopewright
