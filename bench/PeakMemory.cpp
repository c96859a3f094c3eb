// Runs a command and prints its peak resident memory under a label, so
// `make bench` needs no tool beyond the build:
//   peak-memory LABEL COMMAND [ARGUMENTS...]
// The peak is the process's own high-water mark (VmHWM), read from
// /proc/PID/status while it stops at its exit under ptrace, after everything
// it ran but before its memory goes. (rusage's ru_maxrss would not do: a
// child started by fork or vfork begins with its parent's size, so it never
// reads below this tool's own.)
// Exits with the command's status (127 when it cannot be started or traced).
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// VmHWM of `child` in KiB; negative when it cannot be read.
long HighWaterMark(pid_t child) {
  const std::string path = "/proc/" + std::to_string(child) + "/status";
  std::FILE* status = std::fopen(path.c_str(), "r");
  if (!status) return -1;
  long kib = -1;
  char line[256];
  while (std::fgets(line, sizeof line, status)) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
  }
  std::fclose(status);
  return kib;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: peak-memory LABEL COMMAND [ARGUMENTS...]\n");
    return 2;
  }
  const pid_t child = fork();
  if (child < 0) {
    std::perror("peak-memory: fork");
    return 127;
  }
  if (child == 0) {
    // Stopped at the exec, so the tracer sets its options before the
    // command runs.
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execvp(argv[2], argv + 2);
    std::perror("peak-memory: exec");
    _exit(127);
  }
  long peak_kib = -1;
  int status = 0;
  while (true) {
    if (waitpid(child, &status, 0) < 0) {
      std::perror("peak-memory: wait");
      return 127;
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    int pass_on = 0;
    if (WIFSTOPPED(status)) {
      const int event = status >> 16;
      if (event == PTRACE_EVENT_EXIT) {
        peak_kib = HighWaterMark(child);
      } else if (WSTOPSIG(status) == SIGTRAP && event == 0 && peak_kib < 0) {
        // The stop after the exec: from here on, stop at the exit too.
        ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
      } else if (WSTOPSIG(status) != SIGTRAP) {
        pass_on = WSTOPSIG(status);
      }
    }
    ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<long>(pass_on)));
  }
  if (peak_kib < 0) {
    std::fprintf(stderr, "peak-memory: the command's peak memory could not be read\n");
    return 127;
  }
  std::printf("  %-58s %6ld KiB (%.2f MiB)\n", argv[1], peak_kib, static_cast<double>(peak_kib) / 1024.0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
