// Times whole processes: fresh slopewright-replay runs of the typical session
// to a PNG, interleaved with the C reference that only writes that PNG with
// libpng, with a floor that only puts the PNG's bytes in the file (the least
// any program producing that file can cost here), with /bin/true, and with
// gnuplot drawing the same line when it is installed.
//
//   whole-process REPLAY PNG_REFERENCE FILE_WRITE_FLOOR WORK_DIR [ROUNDS]
//
// Each round runs every command once, in turn, so drifting load on the
// machine falls on all of them alike. A ratio is the median over the rounds
// of one command's time divided by the other's in the same round. Prints the
// medians and the ratios; exits non-zero if a command fails.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProcessTiming.h"

namespace {

struct Command {
  std::string name;
  std::vector<std::string> arguments;
  int expected_status = 0;
  std::vector<double> seconds = {};      // wall time, one a round
  std::vector<double> cpu_seconds = {};  // user + system time, one a round
};

using bench::Median;

// Runs the command with its output discarded; its time is negative when it
// did not exit with the expected status.
bench::ProcessTiming TimeOnce(const Command& command) {
  const bench::ProcessTiming timing = bench::TimeProcess(command.arguments);
  if (timing.status != command.expected_status) return {};
  return timing;
}

// The median over the rounds of a's time over b's.
double PairedRatio(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < a.size(); ++i) ratios.push_back(a[i] / b[i]);
  return Median(ratios);
}

void PrintRatio(const char* label, const Command& a, const Command& b, const char* aim) {
  std::printf("  %-40s %6.2f wall, %6.2f CPU%s\n", label, PairedRatio(a.seconds, b.seconds),
              PairedRatio(a.cpu_seconds, b.cpu_seconds), aim);
}

bool Runs(const std::string& program) {
  Command probe{program, {program, "--version"}};
  return TimeOnce(probe).seconds >= 0;
}

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "whole-process: %s\n", message.c_str());
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || argc > 6) {
    std::fprintf(stderr, "usage: whole-process REPLAY PNG_REFERENCE FILE_WRITE_FLOOR WORK_DIR [ROUNDS]\n");
    return 2;
  }
  const std::string replay = argv[1];
  const std::string reference = argv[2];
  const std::string floor_writer = argv[3];
  const std::string dir = argv[4];
  const int rounds = argc == 6 ? std::atoi(argv[5]) : 300;
  if (rounds < 1) Fail("ROUNDS must be a positive number");

  // The typical run: title, credits, C, the points (1, 2) and (4, 3); it stops
  // at the key wait after the graph (status 3) with the graph written.
  Command run{
      "slopewright-replay", {replay, "--keys", "  c1{Enter}2{Enter}4{Enter}3{Enter}", "--png", dir + "/replay.png"}, 3};
  // The reference encodes the same picture, read from rows unpacked once.
  Command unpack{"unpack", {reference, "--unpack", dir + "/replay.png", dir + "/picture.raw"}};
  Command encode{"png-reference", {reference, dir + "/picture.raw", dir + "/reference.png"}};
  Command exit_only{"/bin/true", {"/bin/true"}};
  if (TimeOnce(run).seconds < 0) Fail("the replay run failed: " + replay);
  if (TimeOnce(unpack).seconds < 0 || TimeOnce(encode).seconds < 0) Fail("the reference failed: " + reference);
  std::error_code size_error;
  const std::uintmax_t png_bytes = std::filesystem::file_size(dir + "/replay.png", size_error);
  if (size_error) Fail("the replay wrote no PNG: " + dir + "/replay.png");
  Command floor{"file-write-floor", {floor_writer, std::to_string(png_bytes), dir + "/floor.png"}};
  if (TimeOnce(floor).seconds < 0) Fail("the floor failed: " + floor_writer);

  // The same run writing into a folder of 100,000 other files: it costs
  // what it costs in an empty one, as no run lists the folder it writes into.
  const std::string crowded = dir + "/crowded";
  std::filesystem::create_directories(crowded);
  for (int i = 0; i < 100000; ++i) {
    const std::string other = crowded + "/other-" + std::to_string(i);
    if (!std::filesystem::exists(other)) std::ofstream{other};
  }
  Command crowded_run{"in-100000-files",
                      {replay, "--keys", "  c1{Enter}2{Enter}4{Enter}3{Enter}", "--png", crowded + "/replay.png"},
                      3};
  if (TimeOnce(crowded_run).seconds < 0) Fail("the replay run failed in " + crowded);

  std::vector<Command*> commands{&run, &encode, &floor, &exit_only, &crowded_run};
  // gnuplot's png terminal drawing the same line on a grid of -10 ... 10.
  Command gnuplot{"gnuplot", {"/usr/bin/gnuplot", dir + "/line.gp"}};
  const bool with_gnuplot = Runs("/usr/bin/gnuplot");
  if (with_gnuplot) {
    std::ofstream script(dir + "/line.gp");
    script << "set terminal png size 640,480\n"
           << "set output '" << dir << "/gnuplot.png'\n"
           << "set xrange [-10:10]\nset yrange [-10:10]\nset grid\n"
           << "plot x/3.0 + 5.0/3.0 notitle\n";
    if (!script || TimeOnce(gnuplot).seconds < 0) Fail("gnuplot failed on " + dir + "/line.gp");
    commands.push_back(&gnuplot);
  }

  for (int round = 0; round < rounds; ++round) {
    for (Command* command : commands) {
      const bench::ProcessTiming timing = TimeOnce(*command);
      if (timing.seconds < 0) Fail(command->name + " failed");
      command->seconds.push_back(timing.seconds);
      command->cpu_seconds.push_back(timing.cpu_seconds);
    }
  }

  std::printf("Whole processes, %d interleaved rounds (medians; only ratios carry over between machines):\n", rounds);
  for (const Command* command : commands) {
    std::printf("  %-20s %8.3f ms wall, %8.3f ms CPU\n", command->name.c_str(), Median(command->seconds) * 1e3,
                Median(command->cpu_seconds) * 1e3);
  }
  std::error_code ignored;
  std::printf("  the typical PNG: %ju bytes from the replay, %ju from the reference\n",
              static_cast<std::uintmax_t>(std::filesystem::file_size(dir + "/replay.png", ignored)),
              static_cast<std::uintmax_t>(std::filesystem::file_size(dir + "/reference.png", ignored)));
  std::printf("Medians of the ratios in each round:\n");
  PrintRatio("replay / png-reference:", run, encode, " (the aim: at most 0.6)");
  PrintRatio("replay / a process that only exits:", run, exit_only, "");
  PrintRatio("replay / one that only writes the file:", run, floor, "");
  PrintRatio("replay among 100,000 files / alone:", crowded_run, run, " (the aim: at most 1.5)");
  if (with_gnuplot) {
    PrintRatio("gnuplot / replay:", gnuplot, run, " (the aim: at least 21 CPU)");
    PrintRatio("gnuplot / the file-writing floor:", gnuplot, floor, " (no program writing the file gets past this)");
  } else {
    std::printf("  gnuplot is not installed: no comparison with it\n");
  }
  return 0;
}
