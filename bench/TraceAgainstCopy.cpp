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

#include "ProcessTiming.h"

namespace {

using bench::Median;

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
  const bench::ProcessTiming first = bench::TimeProcess(session);
  if (first.seconds < 0) Fail("the session did not run: " + std::string(argv[1]));
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(dir + "/session.trace", error);
  if (error || bytes == 0) Fail("the session wrote no trace");

  std::vector<double> wall, cpu, session_wall, copy_wall;
  for (int round = 0; round < rounds; ++round) {
    const bench::ProcessTiming traced = bench::TimeProcess(session);
    const bench::ProcessTiming copied = bench::TimeProcess(copy);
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
