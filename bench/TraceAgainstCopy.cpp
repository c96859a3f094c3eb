// Times a replay session writing its trace against dd copying the same
// bytes, file to file, in interleaved rounds, so that the machine's load
// falls on both alike: what writing a long run's trace costs over the least
// it takes to put those bytes in a file.
//
//   trace-against-copy REPLAY KEY_SCRIPT WORK_DIR [ROUNDS]
//
// The session runs with --keys-file KEY_SCRIPT --trace WORK_DIR/session.trace
// and nothing else; dd then copies that trace to WORK_DIR/copy.trace in
// blocks of 1 MiB. A ratio is the median over the rounds of the session's
// time over dd's in the same round, wall and CPU (user + system).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Timing {
  double seconds = -1;  // negative when the command could not run
  double cpu_seconds = 0;
  int status = -1;
};

double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

Timing TimeOnce(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return {};
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) < 0) return {};
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status)) return {};
  return {std::chrono::duration<double>(end - start).count(), Seconds(usage.ru_utime) + Seconds(usage.ru_stime),
          WEXITSTATUS(status)};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "trace-against-copy: %s\n", why.c_str());
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::fprintf(stderr, "usage: trace-against-copy REPLAY KEY_SCRIPT WORK_DIR [ROUNDS]\n");
    return 2;
  }
  const std::string dir = argv[3];
  const int rounds = argc == 5 ? std::atoi(argv[4]) : 51;
  if (rounds < 1) Fail("ROUNDS must be a positive number");
  std::filesystem::create_directories(dir);
  const std::vector<std::string> session{argv[1], "--keys-file", argv[2], "--trace", dir + "/session.trace"};
  const std::vector<std::string> copy{"/bin/dd", "if=" + dir + "/session.trace", "of=" + dir + "/copy.trace", "bs=1M",
                                      "status=none"};
  const Timing first = TimeOnce(session);
  if (first.seconds < 0) Fail("the session did not run: " + std::string(argv[1]));
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(dir + "/session.trace", error);
  if (error || bytes == 0) Fail("the session wrote no trace");

  std::vector<double> wall, cpu, session_wall, copy_wall;
  for (int round = 0; round < rounds; ++round) {
    const Timing traced = TimeOnce(session);
    const Timing copied = TimeOnce(copy);
    if (traced.status != first.status || copied.seconds < 0 || copied.status != 0) Fail("a round failed");
    wall.push_back(traced.seconds / copied.seconds);
    // CPU times below the clock's grain would divide by nothing.
    cpu.push_back(traced.cpu_seconds / std::max(copied.cpu_seconds, 1e-6));
    session_wall.push_back(traced.seconds);
    copy_wall.push_back(copied.seconds);
  }
  std::printf("Writing a long session's trace, %d interleaved rounds (medians):\n", rounds);
  std::printf("  the session's trace: %ju bytes; the session %.3f ms, dd copying the trace %.3f ms\n",
              static_cast<std::uintmax_t>(bytes), Median(session_wall) * 1e3, Median(copy_wall) * 1e3);
  std::printf("  the session writing its trace / dd copying the same bytes: %.2f wall, %.2f CPU (the aim: at most 3)\n",
              Median(wall), Median(cpu));
  return 0;
}
