#include "replay/batch/Batch.h"

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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
#include <utility>
#include <variant>
#include <vector>

#include "files/OutputStream.h"
#include "files/OutputTarget.h"
#include "keyboard/KeyScript.h"
#include "replay/EndingSignals.h"
#include "replay/ScriptFile.h"
#include "replay/batch/BatchLine.h"
#include "replay/batch/BatchProgress.h"
#include "replay/batch/LineContent.h"
#include "replay/batch/LineStream.h"
#include "replay/batch/OutputNames.h"
#include "run/Replay.h"
#include "text/ShownText.h"

namespace slopewright {

namespace {

// A line holds an output name and a key script, which alone may be as long
// as a --keys-file script.
constexpr std::size_t kLargestLine = kLargestScriptBytes + 4096;
// A line too long is skipped up to its line feed, but only this far: a list
// of one endless line (/dev/zero) ends the batch.
constexpr std::size_t kEndlessLine = 64 * 1024 * 1024;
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
// The descriptors a line may hold open at most (its picture and its words,
// each a file and its folder), and those the batch holds besides.
constexpr rlim_t kDescriptorsALine = 4;
constexpr rlim_t kDescriptorsBesides = 64;

// Writes all of `text`, waiting for a slow reader only until a signal stops
// the batch (see OutputStream.h); the errno of a failure, 0 when written.
int WriteAll(int descriptor, std::string_view text) { return WriteWhole(descriptor, text); }

// The batch's own way into a standard stream, so that a reader who stops
// reading cannot hold the batch past a signal; the stream itself when none
// can be had (its writes then fail as the stream's would).
int OwnWayInto(int stream) {
  const OpenedStream own = OpenDescriptorTwin(stream);
  return own.descriptor >= 0 ? own.descriptor : stream;
}

struct Job {
  std::size_t index = 0;  // among the lines that run, from 0
  std::size_t line = 0;   // in the list, from 1
  std::string output;
  std::string script;
};

// A job whose picture is drawn, waiting for a thread to write its files.
struct DrawnJob {
  Job job;
  PictureFiles files;
  DrawnPicture picture;
};

// A line's result, kept until the lines before it are out, so that its
// status line and its error go out in the list's order.
struct Finished {
  int status = 0;
  std::string output;
  std::string error;   // for standard error, "line N: ..."; empty for none
  std::string reason;  // the status line's third field
  bool done = false;
};

// The endings a batch counts apart: the run-time errors are the program's
// numbered endings (106, 200, ...); 0, 1 (no display), 3 (the keys ran out)
// and 255 (a break) end a run whose picture is as wanted.
enum class Ending : std::uint8_t { kWritten, kRunTimeError, kFailed };

Ending EndingOf(int status) {
  if (status == kMisuseStatus) return Ending::kFailed;
  constexpr int kLowestRunTimeError = 100;
  constexpr int kBreakStatus = 255;
  if (status >= kLowestRunTimeError && status != kBreakStatus) return Ending::kRunTimeError;
  return Ending::kWritten;
}

// Who finished a line: a job that ran it, or the list's reader, which
// settles a line that does not run (malformed, or naming a refused file).
enum class FinishedBy : std::uint8_t { kJob, kReader };

struct LineOutcome {
  int status;
  std::string error;        // why the line ran wrong, without its "line N: "; empty for none
  std::string explanation;  // the program's sentence for its run-time error
};

// Why a line's words cannot go where --words-dir puts them: "its words
// would go to alt/g.png.txt, named on an earlier line too".
std::string WordsRefused(const std::string& words_file, std::string_view why) {
  std::string reason = "its words would go to ";
  reason += words_file;
  reason += ", ";
  reason += why;
  return reason;
}

// Drawn pictures that may wait for a writer, for each job.
constexpr std::size_t kDrawnAJob = 4;

// Raises the limit of open descriptors to `count` when the system allows,
// for a batch of many jobs: each line in hand holds its files open.
void AllowOpenFiles(rlim_t count) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= count) return;
  limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? count : std::min(count, limit.rlim_max);
  setrlimit(RLIMIT_NOFILE, &limit);
}

class BatchRunner {
 public:
  BatchRunner(int jobs, PictureRunSettings run, LineContent lines, StatusReasons reasons)
      : jobs_(jobs),
        run_(std::move(run)),
        lines_(lines),
        reasons_(reasons),
        status_out_(OwnWayInto(STDOUT_FILENO)),
        error_out_(OwnWayInto(STDERR_FILENO)),
        finished_(std::max<std::size_t>(64, static_cast<std::size_t>(jobs) * 16)),
        progress_(error_out_,
                  isatty(STDERR_FILENO) == 1 ? BatchProgress::Shown::kOnTerminal : BatchProgress::Shown::kNo) {}
  ~BatchRunner() {
    if (status_out_ != STDOUT_FILENO) close(status_out_);
    if (error_out_ != STDERR_FILENO) close(error_out_);
  }
  BatchRunner(const BatchRunner&) = delete;
  BatchRunner& operator=(const BatchRunner&) = delete;

  int Run(int list, const std::string& list_name);

  // The lines whose files are open at once at most: one drawn and one
  // written a job, and those waiting between.
  static std::size_t LinesOpenAtMost(int jobs) { return (2 + kDrawnAJob) * static_cast<std::size_t>(jobs); }

 private:
  void Draw();
  void Write();
  // The job's files opened and its picture drawn, or its outcome when it
  // cannot be.
  std::variant<DrawnJob, LineOutcome> DrawLine(Job& job, ReplayResult& reused) const;
  LineOutcome WriteLine(DrawnJob& drawn) const;
  // Forgets a job taken that a signal keeps from being written; under the lock.
  void Drop();
  // No job starts any more, and no drawn picture's file; under the lock.
  void Stop();
  std::optional<std::size_t> Admit();
  void Finish(const Job& job, std::string output, const LineOutcome& outcome, FinishedBy by);
  void Report(const std::string& line);  // under the lock
  void FlushStatusLines();               // under the lock
  // What an output must not be written over, the list, the status lines'
  // stream or the errors' stream, or empty when it is none of them.
  std::string_view TakenStream(const OutputTarget& target, const std::vector<SameFileKey>& keys) const;
  void WaitForSignals(sigset_t signals);
  BatchProgress::Counts Counts() const { return {printed_, read_, run_time_errors_, failed_}; }

  const int jobs_;
  const PictureRunSettings run_;
  const LineContent lines_;
  const StatusReasons reasons_;
  const int status_out_;  // where the status lines go
  const int error_out_;   // where the errors and the progress go

  std::mutex mutex_;
  std::condition_variable work_;        // a job queued, or no more to come
  std::condition_variable room_;        // a line finished
  std::condition_variable drawn_;       // a picture drawn, or no more to come
  std::condition_variable write_room_;  // a drawn picture taken for writing
  std::deque<Job> queue_;
  std::deque<DrawnJob> drawn_jobs_;  // at most write_depth_, oldest first
  std::size_t write_depth_ = 0;
  bool drawing_over_ = false;        // every drawing thread has ended
  std::size_t drawers_waiting_ = 0;  // for room among the drawn jobs
  std::vector<Finished> finished_;   // a ring: index % size
  std::size_t read_ = 0;             // lines admitted
  std::size_t printed_ = 0;          // status lines written, in order
  std::size_t running_ = 0;          // jobs taken and not finished: drawing, drawn or writing
  std::size_t failed_ = 0;
  std::size_t run_time_errors_ = 0;
  bool no_more_ = false;
  bool stopping_ = false;
  bool list_failed_ = false;
  bool standard_output_failed_ = false;
  std::atomic<bool> over_{false};  // the batch has ended; a signal now changes nothing
  // The signal the batch is ending on, set before any wait is abandoned: a
  // run or write given up for it may let the batch reach its end before
  // the signal's thread does, and the end is then the signal's.
  std::atomic<int> ending_signal_{0};
  bool reader_waiting_ = false;
  std::string status_lines_;  // finished in order, not yet written
  std::chrono::steady_clock::time_point last_flush_ = std::chrono::steady_clock::now();
  BatchProgress progress_;
  std::optional<SameFileKey> list_key_;
  std::optional<SameFileKey> status_key_;
  std::optional<SameFileKey> error_key_;
};

void BatchRunner::Report(const std::string& line) {
  progress_.Clear();
  WriteAll(error_out_, "slopewright-replay: " + line + "\n");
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

std::string_view BatchRunner::TakenStream(const OutputTarget& target, const std::vector<SameFileKey>& keys) const {
  const auto taken = [&](const std::optional<SameFileKey>& stream) {
    return stream && std::find(keys.begin(), keys.end(), *stream) != keys.end();
  };
  if (taken(list_key_)) return "the batch list being read";
  // (Pictures thrown away where the lines are too spoil nothing: the null
  // device has no key.)
  if (taken(status_key_)) return "the standard output the status lines go to";
  // Standard error by its name, or the file it writes into; a terminal it
  // shares with standard output is not taken for it.
  const bool terminal = target.exists && S_ISCHR(target.status.st_mode);
  if ((target.kind == OutputTarget::Kind::kDescriptor && target.descriptor == STDERR_FILENO) ||
      (taken(error_key_) && !terminal)) {
    return "the standard error the explanations go to";
  }
  return {};
}

void BatchRunner::FlushStatusLines() {
  last_flush_ = std::chrono::steady_clock::now();
  if (status_lines_.empty() || standard_output_failed_) return;
  if (const int failure = WriteAll(status_out_, status_lines_)) {
    standard_output_failed_ = true;
    Stop();
    // Given up on a signal: the batch is ending as the signal says.
    if (failure != ECANCELED) {
      Report("cannot write the status lines to standard output (" + std::string(std::strerror(failure)) +
             "); the batch stops");
    }
  }
  status_lines_.clear();
}

void BatchRunner::Finish(const Job& job, std::string output, const LineOutcome& outcome, FinishedBy by) {
  std::lock_guard lock(mutex_);
  Finished& finished = finished_[job.index % finished_.size()];
  finished = {outcome.status, std::move(output), {}, {}, true};
  if (!outcome.error.empty()) finished.error = "line " + std::to_string(job.line) + ": " + outcome.error;
  if (reasons_ == StatusReasons::kGiven) {
    finished.reason = ShownText(outcome.error.empty() ? outcome.explanation : outcome.error);
  }
  while (printed_ < read_) {
    Finished& next = finished_[printed_ % finished_.size()];
    if (!next.done) break;
    if (!next.error.empty()) Report(next.error);
    const Ending ending = EndingOf(next.status);
    if (ending == Ending::kFailed) ++failed_;
    if (ending == Ending::kRunTimeError) ++run_time_errors_;
    status_lines_ += std::to_string(next.status);
    status_lines_ += '\t';
    status_lines_ += next.output;
    if (reasons_ == StatusReasons::kGiven) {
      status_lines_ += '\t';
      status_lines_ += next.reason;
    }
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

std::variant<DrawnJob, LineOutcome> BatchRunner::DrawLine(Job& job, ReplayResult& reused) const {
  try {
    auto keys = KeysOfLine(lines_, job.script);
    if (auto* fault = std::get_if<std::string>(&keys)) return LineOutcome{kMisuseStatus, std::move(*fault), {}};
    auto files = OpenPictureFiles(job.output, run_);
    if (auto* failed = std::get_if<PictureRunOutcome>(&files)) {
      return LineOutcome{failed->status, std::move(failed->error), std::move(failed->explanation)};
    }
    DrawnPicture picture = DrawPicture(std::get<std::vector<KeyPress>>(std::move(keys)), run_, reused);
    return DrawnJob{std::move(job), std::get<PictureFiles>(std::move(files)), std::move(picture)};
  } catch (const std::exception& unexpected) {
    return LineOutcome{kMisuseStatus, std::string("unexpected failure: ") + unexpected.what(), {}};
  }
}

LineOutcome BatchRunner::WriteLine(DrawnJob& drawn) const {
  try {
    PictureRunOutcome outcome = WritePicture(drawn.files, drawn.picture);
    return {outcome.status, std::move(outcome.error), std::move(outcome.explanation)};
  } catch (const std::exception& unexpected) {
    return {kMisuseStatus, std::string("unexpected failure: ") + unexpected.what(), {}};
  }
}

void BatchRunner::Stop() {
  stopping_ = true;
  queue_.clear();
  running_ -= drawn_jobs_.size();
  drawn_jobs_.clear();
  work_.notify_all();
  drawn_.notify_all();
  write_room_.notify_all();
  room_.notify_all();
}

void BatchRunner::Drop() {
  --running_;
  room_.notify_all();
}

// The drawing threads open each run's files (as a single run does, before
// its run) and draw and encode its picture; the writing threads, as many,
// write the files and give them their names. A picture's file is written
// while the next one is drawn, and a few drawn pictures wait for a writer
// at most, so a slow reader of one output holds up no more than that.
void BatchRunner::Draw() {
  // One run's memory, the pictures' above all, serves this thread's every run.
  ReplayResult reused;
  while (true) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [&] { return !queue_.empty() || no_more_ || stopping_; });
      if (stopping_ || queue_.empty()) break;
      job = std::move(queue_.front());
      queue_.pop_front();
      ++running_;
    }
    std::variant<DrawnJob, LineOutcome> drawn = DrawLine(job, reused);
    if (auto* outcome = std::get_if<LineOutcome>(&drawn)) {
      Finish(job, std::move(job.output), *outcome, FinishedBy::kJob);
      continue;
    }
    {
      std::unique_lock lock(mutex_);
      if (drawn_jobs_.size() >= write_depth_ && !stopping_) {
        ++drawers_waiting_;
        write_room_.wait(lock, [&] { return drawn_jobs_.size() <= write_depth_ / 2 || stopping_; });
        --drawers_waiting_;
      }
      // A signal writes no picture that waits for a writer: its temporary
      // files go before the batch may end.
      if (stopping_) {
        drawn.emplace<LineOutcome>();
        Drop();
        break;
      }
      drawn_jobs_.push_back(std::get<DrawnJob>(std::move(drawn)));
    }
    drawn_.notify_one();
  }
}

void BatchRunner::Write() {
  while (true) {
    DrawnJob drawn;
    {
      std::unique_lock lock(mutex_);
      drawn_.wait(lock, [&] { return !drawn_jobs_.empty() || drawing_over_ || stopping_; });
      if (stopping_ || drawn_jobs_.empty()) return;
      drawn = std::move(drawn_jobs_.front());
      drawn_jobs_.pop_front();
      // The drawers are woken once half the pictures are taken, not at
      // every one: each wake-up costs the writer a system call.
      if (drawers_waiting_ > 0 && drawn_jobs_.size() <= write_depth_ / 2) write_room_.notify_all();
    }
    const LineOutcome outcome = WriteLine(drawn);
    Finish(drawn.job, std::move(drawn.job.output), outcome, FinishedBy::kJob);
  }
}

// On a signal: no run starts any more, the runs under way finish and their
// lines are written, and the process ends at once, whatever the list's
// reading is waiting for. A run waiting to write its picture into a FIFO or
// a pipe nobody reads, and status lines or errors a reader does not take,
// are given up rather than waited for: such a line is reported as not
// written.
void BatchRunner::WaitForSignals(sigset_t signals) {
  while (true) {
    int signal_number = 0;
    if (sigwait(&signals, &signal_number) != 0) continue;
    if (over_.load()) return;
    ending_signal_.store(signal_number);
    // Whatever waits for a reader now gives up.
    AbandonWaits();
    std::unique_lock lock(mutex_);
    if (over_) return;
    Stop();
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
  // As many threads write as draw, so that the files go out as fast as
  // the same number of threads could write them alone.
  std::vector<std::thread> writers;
  std::vector<std::thread> drawers;
  {
    std::lock_guard lock(mutex_);
    write_depth_ = kDrawnAJob * static_cast<std::size_t>(jobs_);
  }
  try {
    for (int i = 0; i < jobs_; ++i) writers.emplace_back([this] { Write(); });
    for (int i = 0; i < jobs_; ++i) drawers.emplace_back([this] { Draw(); });
  } catch (const std::system_error& error) {
    if (writers.empty() || drawers.empty()) {
      std::lock_guard lock(mutex_);
      list_failed_ = true;
      Stop();
      Report(std::string("cannot start the batch's runs: ") + error.what());
    }
  }
  const bool started = !writers.empty() && !drawers.empty();

  OutputNames names;
  list_key_ = SameFileKeyOfDescriptor(list);
  status_key_ = SameFileKeyOfDescriptor(STDOUT_FILENO);
  error_key_ = SameFileKeyOfDescriptor(STDERR_FILENO);
  LineStream lines(list, kLargestLine, kEndlessLine);
  while (started) {
    const std::optional<LineStream::Line> line = lines.Next();
    if (!line) break;
    BatchLine read = ReadBatchLine(line->text, LineContentNoun(lines_));
    if (line->too_long) {
      read.kind = BatchLine::Kind::kMalformed;
      read.fault = "longer than " + std::to_string(kLargestScriptBytes / (1024 * 1024)) + " MiB";
    }
    if (read.kind == BatchLine::Kind::kSkipped) continue;
    const std::optional<std::size_t> index = Admit();
    if (!index) break;
    const Job refused{*index, line->number, {}, {}};
    const bool malformed = read.kind == BatchLine::Kind::kMalformed;
    const OutputTarget target = malformed ? OutputTarget{} : FindOutputTarget(std::string(read.output));
    const std::vector<SameFileKey> keys = SameFileKeys(target);
    const std::string words_file =
        !malformed && run_.words_dir ? WordsFileFor(std::string(read.output), *run_.words_dir) : "";
    const OutputTarget words_target = words_file.empty() ? OutputTarget{} : FindOutputTarget(words_file);
    const std::vector<SameFileKey> words_keys = SameFileKeys(words_target);
    if (read.kind == BatchLine::Kind::kMalformed) {
      Finish(refused, ShownText(read.output.substr(0, kShownLineBytes)), {kMisuseStatus, read.fault, {}},
             FinishedBy::kReader);
    } else if (names.NamedBefore(keys)) {
      Finish(refused, std::string(read.output),
             {kMisuseStatus, std::string(read.output) + " is named on an earlier line too", {}}, FinishedBy::kReader);
    } else if (!words_file.empty() && names.NamedBefore(words_keys)) {
      Finish(refused, std::string(read.output),
             {kMisuseStatus, WordsRefused(words_file, "named on an earlier line too"), {}}, FinishedBy::kReader);
    } else if (const std::string_view words_taken = words_file.empty() ? "" : TakenStream(words_target, words_keys);
               !words_taken.empty()) {
      Finish(refused, std::string(read.output), {kMisuseStatus, WordsRefused(words_file, words_taken), {}},
             FinishedBy::kReader);
    } else if (const std::string_view taken = TakenStream(target, keys); !taken.empty()) {
      Finish(refused, std::string(read.output),
             {kMisuseStatus,
              std::string(read.output) + " is " + std::string(taken) + "; a picture there would spoil it",
              {}},
             FinishedBy::kReader);
    } else {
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
  for (std::thread& drawer : drawers) drawer.join();
  {
    std::lock_guard lock(mutex_);
    drawing_over_ = true;
  }
  drawn_.notify_all();
  for (std::thread& writer : writers) writer.join();

  int status = 0;
  {
    std::lock_guard lock(mutex_);
    over_ = true;
    FlushStatusLines();
    progress_.Finish(Counts());
    if (failed_ > 0 || list_failed_ || standard_output_failed_) status = kMisuseStatus;
  }
  // A signal that came before the end gave up the waits that let it come.
  if (const int signal_number = ending_signal_.load(); signal_number != 0) EndAsSignalWould(signal_number);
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
  AllowOpenFiles(kDescriptorsBesides + kDescriptorsALine * BatchRunner::LinesOpenAtMost(std::max(1, settings.jobs)));

  // The Gothic face is read once for the whole batch; each run gets a copy,
  // as each run alone reads the same file.
  PictureRunSettings run = settings.run;
  std::shared_ptr<const StrokeFont> gothic = run.load_gothic ? run.load_gothic() : nullptr;
  run.load_gothic = [gothic]() -> std::unique_ptr<StrokeFont> {
    return gothic ? std::make_unique<StrokeFont>(*gothic) : nullptr;
  };

  BatchRunner runner(std::max(1, settings.jobs), std::move(run), settings.lines, settings.reasons);
  const int ending = runner.Run(list, shown);
  if (!standard_input) close(list);
  return ending;
}

}  // namespace slopewright
