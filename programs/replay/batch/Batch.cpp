#include "replay/batch/Batch.h"

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "files/OutputFile.h"
#include "keyboard/KeyScript.h"
#include "replay/EndingSignals.h"
#include "replay/FileIdentity.h"
#include "replay/ScriptFile.h"
#include "replay/batch/BatchLine.h"
#include "replay/batch/BatchProgress.h"
#include "replay/batch/LineStream.h"
#include "replay/batch/OutputNames.h"
#include "run/Replay.h"
#include "text/ShownText.h"

namespace slopewright {

namespace {

// A line holds an output name and a key script, which alone may be as long
// as a --keys-file script.
constexpr std::size_t kLargestLine = kLargestScriptBytes + 4096;
// Freed memory a batch's heaps keep for the next runs rather than give
// back, and the size from which a block is mapped on its own (a picture's
// rows are well below it).
constexpr int kKeptFreeBytes = 64 * 1024 * 1024;
constexpr int kMappedAlone = 4 * 1024 * 1024;
// Status lines are written when this many bytes are ready, or this long
// after the last were.
constexpr std::size_t kStatusPieceBytes = 16 * 1024;
constexpr std::chrono::milliseconds kStatusDelay{100};
// How much of a malformed line's output (all of a line without a tab) its
// status line shows.
constexpr std::size_t kShownLineBytes = 80;

bool WriteAll(int descriptor, std::string_view text, std::string* reason = nullptr) {
  while (!text.empty()) {
    const ssize_t written = write(descriptor, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (reason != nullptr) *reason = written < 0 ? std::strerror(errno) : "nothing written";
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

struct Job {
  std::size_t index = 0;  // among the lines that run, from 0
  std::size_t line = 0;   // in the list, from 1
  std::string output;
  std::string script;
};

// A line's result, kept until the lines before it are out.
struct Finished {
  int status = 0;
  std::string output;
  bool done = false;
};

// Who finished a line: a job that ran it, or the list's reader, which
// settles a line that does not run (malformed, or naming a refused file).
enum class FinishedBy : std::uint8_t { kJob, kReader };

struct LineOutcome {
  int status;
  std::string error;
};

// Why a line's words cannot go where --words-dir puts them: "line 3: its
// words would go to alt/g.png.txt, named on an earlier line too".
std::string WordsRefused(const std::string& at, const std::string& words_file, std::string_view why) {
  std::string reason = at;
  reason += "its words would go to ";
  reason += words_file;
  reason += ", ";
  reason += why;
  return reason;
}

class BatchRunner {
 public:
  BatchRunner(int jobs, PictureRunSettings run)
      : jobs_(jobs),
        run_(std::move(run)),
        finished_(std::max<std::size_t>(64, static_cast<std::size_t>(jobs) * 8)),
        progress_(STDERR_FILENO,
                  isatty(STDERR_FILENO) == 1 ? BatchProgress::Shown::kOnTerminal : BatchProgress::Shown::kNo) {}

  int Run(int list, const std::string& list_name);

 private:
  void Work();
  LineOutcome RunLine(Job& job, ReplayResult& reused) const;
  std::optional<std::size_t> Admit();
  void Finish(std::size_t index, int status, std::string output, const std::string& error, FinishedBy by);
  void Report(const std::string& line);  // under the lock
  void FlushStatusLines();               // under the lock
  // What an output must not be written over, the list or the status lines'
  // stream, or empty when it is neither.
  std::string_view TakenStream(const std::string& output) const;
  // Clears the output's folder of abandoned temporary files, once a folder.
  void CleanFolderOf(std::string_view output);
  void WaitForSignals(sigset_t signals);
  BatchProgress::Counts Counts() const { return {printed_, read_, failed_}; }

  const int jobs_;
  const PictureRunSettings run_;

  std::mutex mutex_;
  std::condition_variable work_;  // a job queued, or no more to come
  std::condition_variable room_;  // a line finished
  std::deque<Job> queue_;
  std::vector<Finished> finished_;  // a ring: index % size
  std::size_t read_ = 0;            // lines admitted
  std::size_t printed_ = 0;         // status lines written, in order
  std::size_t running_ = 0;
  std::size_t failed_ = 0;
  bool no_more_ = false;
  bool stopping_ = false;
  bool list_failed_ = false;
  bool standard_output_failed_ = false;
  bool over_ = false;  // the batch has ended; a signal now changes nothing
  bool reader_waiting_ = false;
  std::string status_lines_;  // finished in order, not yet written
  std::chrono::steady_clock::time_point last_flush_ = std::chrono::steady_clock::now();
  BatchProgress progress_;
  std::unordered_set<std::string> cleaned_folders_;  // the reader's own
  std::optional<FileIdentity> list_identity_;
  std::optional<FileIdentity> status_identity_;
};

void BatchRunner::Report(const std::string& line) {
  progress_.Clear();
  WriteAll(STDERR_FILENO, "slopewright-replay: " + line + "\n");
}

std::optional<std::size_t> BatchRunner::Admit() {
  std::unique_lock lock(mutex_);
  if (read_ - printed_ >= finished_.size() && !stopping_) {
    reader_waiting_ = true;
    room_.wait(lock, [&] { return read_ - printed_ < finished_.size() || stopping_; });
    reader_waiting_ = false;
  }
  if (stopping_) return std::nullopt;
  return read_++;
}

std::string_view BatchRunner::TakenStream(const std::string& output) const {
  const std::optional<FileIdentity> named = IdentityOfPath(output);
  if (!named) return {};
  if (named == list_identity_) return "the batch list being read";
  // Pictures thrown away where the lines are too spoil nothing.
  if (named == status_identity_ && named != IdentityOfPath("/dev/null")) {
    return "the standard output the status lines go to";
  }
  return {};
}

void BatchRunner::CleanFolderOf(std::string_view output) {
  const std::size_t slash = output.rfind('/');
  std::string folder = slash == std::string_view::npos ? "." : slash == 0 ? "/" : std::string(output.substr(0, slash));
  if (cleaned_folders_.insert(folder).second) RemoveAbandonedTemporaryFiles(folder);
}

void BatchRunner::FlushStatusLines() {
  last_flush_ = std::chrono::steady_clock::now();
  if (status_lines_.empty() || standard_output_failed_) return;
  std::string reason;
  if (!WriteAll(STDOUT_FILENO, status_lines_, &reason)) {
    standard_output_failed_ = true;
    stopping_ = true;
    work_.notify_all();
    Report("cannot write the status lines to standard output (" + reason + "); the batch stops");
  }
  status_lines_.clear();
}

void BatchRunner::Finish(std::size_t index, int status, std::string output, const std::string& error, FinishedBy by) {
  std::lock_guard lock(mutex_);
  if (!error.empty()) {
    ++failed_;
    Report(error);
  }
  finished_[index % finished_.size()] = {status, std::move(output), true};
  while (printed_ < read_) {
    Finished& next = finished_[printed_ % finished_.size()];
    if (!next.done) break;
    status_lines_ += std::to_string(next.status);
    status_lines_ += '\t';
    status_lines_ += next.output;
    status_lines_ += '\n';
    next = {};
    ++printed_;
  }
  if (by == FinishedBy::kJob) --running_;
  // The lines go out in pieces, but never later than a moment after their
  // runs, nor later than when the batch has nothing to do but read more of
  // the list, so a reader of the pipe sees them as the batch goes.
  if (status_lines_.size() >= kStatusPieceBytes || (running_ == 0 && queue_.empty()) ||
      std::chrono::steady_clock::now() - last_flush_ >= kStatusDelay) {
    FlushStatusLines();
  }
  progress_.Update(Counts());
  // The list's reader is woken once half the window is free, not at every
  // line: each wake-up costs a thread switch, and on a busy machine a wait
  // for a processor.
  if (stopping_ || (reader_waiting_ && read_ - printed_ <= finished_.size() / 2)) room_.notify_all();
}

LineOutcome BatchRunner::RunLine(Job& job, ReplayResult& reused) const {
  const std::string at = "line " + std::to_string(job.line) + ": ";
  try {
    auto keys = ParseKeyScript(job.script);
    if (auto* error = std::get_if<KeyScriptError>(&keys)) {
      return {kMisuseStatus, at + "bad key script at column " + std::to_string(error->column) + ": " + error->message};
    }
    PictureRunOutcome outcome =
        RunToPicture(std::get<std::vector<KeyPress>>(std::move(keys)), job.output, run_, reused);
    if (!outcome.error.empty()) outcome.error.insert(0, at);
    return {outcome.status, std::move(outcome.error)};
  } catch (const std::exception& unexpected) {
    return {kMisuseStatus, at + "unexpected failure: " + unexpected.what()};
  }
}

void BatchRunner::Work() {
  // One run's memory, the pictures' above all, serves this job's every run.
  ReplayResult reused;
  while (true) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [&] { return !queue_.empty() || no_more_ || stopping_; });
      if (stopping_ || queue_.empty()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      ++running_;
    }
    const LineOutcome outcome = RunLine(job, reused);
    Finish(job.index, outcome.status, std::move(job.output), outcome.error, FinishedBy::kJob);
  }
}

// On a signal: no run starts any more, the runs under way finish and their
// lines are written, and the process ends at once, whatever the list's
// reading is waiting for.
void BatchRunner::WaitForSignals(sigset_t signals) {
  while (true) {
    int signal_number = 0;
    if (sigwait(&signals, &signal_number) != 0) continue;
    std::unique_lock lock(mutex_);
    if (over_) return;
    stopping_ = true;
    queue_.clear();
    work_.notify_all();
    room_.wait(lock, [&] { return running_ == 0; });
    FlushStatusLines();
    progress_.Finish(Counts());
    // As a single run ends on the signal outside its run.
    EndAsSignalWould(signal_number);
  }
}

int BatchRunner::Run(int list, const std::string& list_name) {
  // The signals go to one thread that waits for them. (SIGPIPE is ignored
  // from the tool's start, so a closed standard output is an error to
  // report, not a signal that ends the process.)
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal_number : kEndingSignals) sigaddset(&signals, signal_number);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &signals, &previous);

  std::thread signal_waiter([this, signals] { WaitForSignals(signals); });
  std::vector<std::thread> workers;
  try {
    for (int i = 0; i < jobs_; ++i) workers.emplace_back([this] { Work(); });
  } catch (const std::system_error& error) {
    if (workers.empty()) {
      std::lock_guard lock(mutex_);
      list_failed_ = true;
      stopping_ = true;
      Report(std::string("cannot start the batch's runs: ") + error.what());
    }
  }

  OutputNames names;
  list_identity_ = IdentityOfDescriptor(list);
  status_identity_ = IdentityOfDescriptor(STDOUT_FILENO);
  LineStream lines(list, kLargestLine);
  while (!workers.empty()) {
    const std::optional<LineStream::Line> line = lines.Next();
    if (!line) break;
    BatchLine read = ReadBatchLine(line->text);
    if (line->too_long) {
      read.kind = BatchLine::Kind::kMalformed;
      read.fault = "longer than " + std::to_string(kLargestScriptBytes / (1024 * 1024)) + " MiB";
    }
    if (read.kind == BatchLine::Kind::kSkipped) continue;
    const std::optional<std::size_t> index = Admit();
    if (!index) break;
    const std::string at = "line " + std::to_string(line->number) + ": ";
    const std::string words_file = run_.words_dir ? WordsFileFor(std::string(read.output), *run_.words_dir) : "";
    if (read.kind == BatchLine::Kind::kMalformed) {
      Finish(*index, kMisuseStatus, ShownText(read.output.substr(0, kShownLineBytes)), at + read.fault,
             FinishedBy::kReader);
    } else if (names.NamedBefore(read.output)) {
      Finish(*index, kMisuseStatus, std::string(read.output),
             at + std::string(read.output) + " is named on an earlier line too", FinishedBy::kReader);
    } else if (!words_file.empty() && names.NamedBefore(words_file)) {
      Finish(*index, kMisuseStatus, std::string(read.output),
             WordsRefused(at, words_file, "named on an earlier line too"), FinishedBy::kReader);
    } else if (const std::string_view words_taken = words_file.empty() ? "" : TakenStream(words_file);
               !words_taken.empty()) {
      Finish(*index, kMisuseStatus, std::string(read.output), WordsRefused(at, words_file, words_taken),
             FinishedBy::kReader);
    } else if (const std::string_view taken = TakenStream(std::string(read.output)); !taken.empty()) {
      Finish(*index, kMisuseStatus, std::string(read.output),
             at + std::string(read.output) + " is " + std::string(taken) + "; a picture there would spoil it",
             FinishedBy::kReader);
    } else {
      CleanFolderOf(read.output);
      if (!words_file.empty()) CleanFolderOf(words_file);
      {
        std::lock_guard lock(mutex_);
        queue_.push_back({*index, line->number, std::string(read.output), std::string(read.script)});
      }
      work_.notify_one();
    }
  }
  {
    std::lock_guard lock(mutex_);
    if (!lines.Error().empty()) {
      list_failed_ = true;
      Report("cannot read the batch list " + list_name + ": " + lines.Error());
    }
    no_more_ = true;
  }
  work_.notify_all();
  for (std::thread& worker : workers) worker.join();

  int status = 0;
  {
    std::lock_guard lock(mutex_);
    over_ = true;
    FlushStatusLines();
    progress_.Finish(Counts());
    if (failed_ > 0 || list_failed_ || standard_output_failed_) status = kMisuseStatus;
  }
  pthread_kill(signal_waiter.native_handle(), SIGINT);
  signal_waiter.join();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return status;
}

}  // namespace

int ProcessorCount() {
  cpu_set_t usable;
  CPU_ZERO(&usable);
  if (sched_getaffinity(0, sizeof usable, &usable) == 0) return std::max(1, CPU_COUNT(&usable));
  return static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
}

int RunBatch(const BatchSettings& settings) {
  const bool standard_input = settings.list == "-";
  const std::string shown = standard_input ? "from standard input" : settings.list;
  const int list = standard_input ? STDIN_FILENO : open(settings.list.c_str(), O_RDONLY | O_CLOEXEC);
  std::string failure;
  struct stat status {};
  if (list < 0 || fstat(list, &status) != 0) {
    failure = std::strerror(errno);
  } else if (S_ISDIR(status.st_mode)) {
    failure = "it is a folder";
  }
  if (!failure.empty()) {
    if (list >= 0 && !standard_input) close(list);
    WriteAll(STDERR_FILENO, "slopewright-replay: cannot read the batch list " + shown + ": " + failure + "\n");
    return kMisuseStatus;
  }

  // Each thread's runs take memory from its own heap and give it back. Left
  // to itself the allocator maps a picture's rows afresh for each run and
  // returns freed memory to the system after it, and the next run takes
  // every page in again; in a process of many threads each of those changes
  // to the address space also stops the others. Kept, the pages serve run
  // after run.
  mallopt(M_MMAP_THRESHOLD, kMappedAlone);
  mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);

  // The Gothic face is read once for the whole batch; each run gets a copy,
  // as each run alone reads the same file.
  PictureRunSettings run = settings.run;
  run.leftovers = OutputFile::Leftovers::kAlreadyRemoved;
  std::shared_ptr<const StrokeFont> gothic = run.load_gothic ? run.load_gothic() : nullptr;
  run.load_gothic = [gothic]() -> std::unique_ptr<StrokeFont> {
    return gothic ? std::make_unique<StrokeFont>(*gothic) : nullptr;
  };

  BatchRunner runner(std::max(1, settings.jobs), std::move(run));
  const int ending = runner.Run(list, shown);
  if (!standard_input) close(list);
  return ending;
}

}  // namespace slopewright
