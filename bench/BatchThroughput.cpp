// Times a batch of graphs, in interleaved rounds, against the other ways of
// making the same pictures on this machine (each graph's session stops at
// the key wait after the graph, as the whole-process comparison's does):
//   - slopewright-replay --batch, one process, at --jobs 1, 2, 4, 8 and one
//     a processor (those the machine has);
//   - the limit at each of those: file-write-limit writing as many 1,454-byte
//     files into one folder as the batch does (temporary name, then rename),
//     with as many threads as the batch has jobs;
//   - one replay process per graph, as `xargs -P` starts them, one a
//     processor;
//   - gnuplot, one process per processor, each drawing its share of the
//     graphs to 640 x 480 PNGs (when gnuplot is installed).
// The load average before and after is printed beside the figures.
// Then the peak memory of a 1,000-line and a 100,000-line batch.
//
//   batch-throughput REPLAY FILE_WRITE_LIMIT WORK_DIR [GRAPHS] [ROUNDS]
//
// A ratio is the median over the rounds of one command's time divided by
// the other's in the same round, so drifting load falls on both alike.
// Exits non-zero if a command fails or the batch's pictures differ from the
// single runs'.
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "batch-throughput: %s\n", why.c_str());
  std::exit(1);
}

struct Graph {
  int x1, y1, x2, y2;
};

// Varied lines through the plot: every slope sign, steep and shallow.
std::vector<Graph> Graphs(int count) {
  std::vector<Graph> graphs;
  for (int i = 0; i < count; ++i) {
    const int x1 = i % 17 - 8;
    const int y1 = (i / 17) % 17 - 8;
    graphs.push_back({x1, y1, x1 + 1 + i % 5, y1 + i % 7 - 3});
  }
  return graphs;
}

// As the typical run of the whole-process comparison: the session stops at
// the key wait after the graph (status 3), whose screen is the picture.
std::string Script(const Graph& g) {
  return "  c" + std::to_string(g.x1) + "{Enter}" + std::to_string(g.y1) + "{Enter}" + std::to_string(g.x2) +
         "{Enter}" + std::to_string(g.y2) + "{Enter}";
}

std::string Numbered(const std::string& folder, int i) {
  char name[32];
  std::snprintf(name, sizeof name, "/g-%06d.png", i);
  return folder + name;
}

struct Finished {
  int status;
  long peak_kib;
};

// Starts a command with standard input from `input` and its output dropped.
pid_t Start(const std::vector<std::string>& arguments, const std::string& input = "/dev/null") {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) Fail("cannot start " + arguments[0]);
  return child;
}

Finished Wait(pid_t child) {
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) < 0) Fail("wait failed");
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), usage.ru_maxrss};
}

// A way of making the pictures: one or more processes started together.
struct Maker {
  std::string name;
  std::vector<std::vector<std::string>> processes;
  std::string input = "/dev/null";
  int expected_status = 0;
  std::vector<double> seconds = {};
};

double TimeOnce(const Maker& maker) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<pid_t> children;
  for (const auto& arguments : maker.processes) children.push_back(Start(arguments, maker.input));
  for (pid_t child : children) {
    if (Wait(child).status != maker.expected_status) Fail(maker.name + " failed");
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The median over the rounds of a's time / b's.
double RatioOfTimes(const Maker& a, const Maker& b) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < a.seconds.size(); ++i) ratios.push_back(a.seconds[i] / b.seconds[i]);
  return Median(ratios);
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteBatchList(const std::string& path, const std::vector<Graph>& graphs, const std::string& folder) {
  std::ofstream list(path, std::ios::binary);
  for (std::size_t i = 0; i < graphs.size(); ++i) {
    list << Numbered(folder, static_cast<int>(i)) << '\t' << Script(graphs[i]) << '\n';
  }
  if (!list) Fail("cannot write " + path);
}

// The job counts the batch is timed at: 1, 2, 4, 8 and one a processor,
// those up to the processors there are.
std::vector<int> JobCounts(int processors) {
  std::vector<int> counts;
  for (const int jobs : {1, 2, 4, 8}) {
    if (jobs < processors) counts.push_back(jobs);
  }
  counts.push_back(processors);
  return counts;
}

// The system's load averages over 1, 5 and 15 minutes, as /proc/loadavg gives them.
std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double one = 0, five = 0, fifteen = 0;
  if (!(in >> one >> five >> fifteen)) return "unknown";
  char text[64];
  std::snprintf(text, sizeof text, "%.2f, %.2f, %.2f", one, five, fifteen);
  return text;
}

int Processors() {
  cpu_set_t usable;
  CPU_ZERO(&usable);
  if (sched_getaffinity(0, sizeof usable, &usable) == 0) return std::max(1, CPU_COUNT(&usable));
  return 1;
}

// The peak memory of a batch of `lines` graphs, run once.
long BatchPeakKib(const std::string& replay, const std::string& dir, int lines, int jobs) {
  const std::string folder = dir + "/memory-" + std::to_string(lines);
  fs::create_directories(folder);
  const std::string list = dir + "/memory-" + std::to_string(lines) + ".txt";
  WriteBatchList(list, Graphs(lines), folder);
  const Finished finished = Wait(Start({replay, "--batch", list, "--jobs", std::to_string(jobs)}));
  if (finished.status != 0) Fail("the " + std::to_string(lines) + "-line batch failed");
  fs::remove_all(folder);
  fs::remove(list);
  return finished.peak_kib;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 6) {
    std::fprintf(stderr, "usage: batch-throughput REPLAY FILE_WRITE_LIMIT WORK_DIR [GRAPHS] [ROUNDS]\n");
    return 2;
  }
  const std::string replay = argv[1];
  const std::string limit_writer = argv[2];
  const std::string dir = argv[3];
  const int count = argc >= 5 ? std::atoi(argv[4]) : 3000;
  const int rounds = argc >= 6 ? std::atoi(argv[5]) : 9;
  if (count < 1 || rounds < 1) Fail("GRAPHS and ROUNDS must be positive numbers");
  const int jobs = Processors();
  const std::vector<Graph> graphs = Graphs(count);
  for (const char* folder : {"batch", "single", "gnuplot", "limit"}) fs::create_directories(dir + "/" + folder);

  // The batch and the limit at each job count, side by side in each round.
  const std::vector<int> job_counts = JobCounts(jobs);
  std::vector<Maker> batches;
  std::vector<Maker> limits;
  for (const int threads : job_counts) {
    const std::string n = std::to_string(threads);
    batches.push_back({"replay --batch --jobs " + n, {{replay, "--batch", dir + "/batch.txt", "--jobs", n}}});
    limits.push_back({"the limit, " + n + (threads == 1 ? " thread" : " threads"),
                      {{limit_writer, "1454", std::to_string(count), n, dir + "/limit"}}});
  }
  Maker& batch = batches.back();
  WriteBatchList(dir + "/batch.txt", graphs, dir + "/batch");

  // xargs reads NUL-separated arguments, four a process.
  {
    std::ofstream arguments(dir + "/single.args", std::ios::binary);
    for (int i = 0; i < count; ++i) {
      for (const std::string& word : {std::string("--keys"), Script(graphs[static_cast<std::size_t>(i)]),
                                      std::string("--png"), Numbered(dir + "/single", i)}) {
        arguments << word << '\0';
      }
    }
  }
  // Each run ends with 3, which xargs reports as 123.
  Maker single{"a process per graph",
               {{"/usr/bin/xargs", "-0", "-n", "4", "-P", std::to_string(jobs), replay}},
               dir + "/single.args",
               123};

  // gnuplot: one process a processor, each plotting its share, one PNG a graph.
  Maker gnuplot{"gnuplot", {}};
  const bool with_gnuplot = access("/usr/bin/gnuplot", X_OK) == 0;
  if (with_gnuplot) {
    for (int process = 0; process < jobs; ++process) {
      const std::string path = dir + "/gnuplot-" + std::to_string(process) + ".gp";
      std::ofstream script(path);
      script << "set terminal png size 640,480\nset xrange [-10:10]\nset yrange [-10:10]\nset grid\n";
      for (int i = process; i < count; i += jobs) {
        const Graph& g = graphs[static_cast<std::size_t>(i)];
        const double slope = static_cast<double>(g.y2 - g.y1) / (g.x2 - g.x1);
        script << "set output '" << Numbered(dir + "/gnuplot", i) << "'\nplot " << slope << "*x + "
               << (g.y1 - slope * g.x1) << " notitle\n";
      }
      gnuplot.processes.push_back({"/usr/bin/gnuplot", path});
    }
  }

  std::vector<Maker*> makers;
  for (std::size_t i = 0; i < batches.size(); ++i) {
    makers.push_back(&batches[i]);
    makers.push_back(&limits[i]);
  }
  makers.push_back(&single);
  if (with_gnuplot) makers.push_back(&gnuplot);
  const std::string load_before = LoadAverage();
  for (int round = 0; round < rounds; ++round) {
    for (Maker* maker : makers) maker->seconds.push_back(TimeOnce(*maker));
  }

  // The batch's pictures are the single runs' own, byte for byte.
  for (int i = 0; i < count; ++i) {
    if (ReadAll(Numbered(dir + "/batch", i)) != ReadAll(Numbered(dir + "/single", i))) {
      Fail("the batch's picture " + Numbered(dir + "/batch", i) + " differs from the single run's");
    }
  }

  const std::string load_after = LoadAverage();

  std::printf("A batch of %d graphs, %d interleaved rounds (medians; only ratios carry over):\n", count, rounds);
  for (const Maker* maker : makers) {
    const double seconds = Median(maker->seconds);
    std::printf("  %-30s %8.1f ms, %8.0f graphs/s\n", maker->name.c_str(), seconds * 1e3, count / seconds);
  }
  std::printf("  the load average (1, 5, 15 minutes): %s before, %s after\n", load_before.c_str(), load_after.c_str());
  std::printf("  the batch's pictures are byte-identical to the single runs'\n");
  std::printf("Medians of the ratios in each round:\n");
  std::printf("  batch against a process per graph, %d jobs: %5.2f x faster (the aim: at least 3)\n", jobs,
              RatioOfTimes(single, batch));
  if (with_gnuplot) {
    // The limit over gnuplot bounds what any batch writing these files can reach.
    std::printf("  batch against gnuplot:             %5.2f x faster (the file-writing limit: %.2f x)\n",
                RatioOfTimes(gnuplot, batch), RatioOfTimes(gnuplot, limits.back()));
  } else {
    std::printf("  gnuplot is not installed: no comparison with it\n");
  }
  std::printf("  batch against the file-writing limit with as many threads (the aim: at least 0.9 at each):\n");
  for (std::size_t i = 0; i < batches.size(); ++i) {
    std::printf("    --jobs %2d: %4.2f of its rate\n", job_counts[i], RatioOfTimes(limits[i], batches[i]));
  }

  const long small = BatchPeakKib(replay, dir, 1000, jobs);
  const long large = BatchPeakKib(replay, dir, 100000, jobs);
  std::printf("Peak memory of a batch: 1,000 lines %.1f MiB, 100,000 lines %.1f MiB\n", small / 1024.0, large / 1024.0);
  return 0;
}
