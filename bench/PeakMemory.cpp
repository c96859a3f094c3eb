// Runs a command and prints its peak resident memory under a label, so
// `make bench` needs no tool beyond the build:
//   peak-memory LABEL COMMAND [ARGUMENTS...]
// Exits with the command's status (127 when it cannot be started).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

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
    execvp(argv[2], argv + 2);
    std::perror("peak-memory: exec");
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) < 0) {
    std::perror("peak-memory: wait");
    return 127;
  }
  // Linux reports ru_maxrss in KiB.
  std::printf("  %-58s %6ld KiB (%.1f MiB)\n", argv[1], usage.ru_maxrss, static_cast<double>(usage.ru_maxrss) / 1024.0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
