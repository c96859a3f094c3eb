#include "replay/SingleRun.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "files/OutputFolder.h"
#include "files/OutputTarget.h"
#include "files/PngImage.h"
#include "replay/EndingSignals.h"
#include "replay/FrameFolder.h"
#include "replay/ToolMessages.h"
#include "run/StoppedWait.h"

namespace slopewright {

namespace {

// A run abandoned because a frame could not be written.
struct FrameFailure {
  OutputFileError error;
};

// Whether every file asked for was written.
enum class Written : std::uint8_t { kAll, kNotAll };

std::unique_ptr<OutputFile> OpenOrFail(const std::string& path) {
  auto file = std::make_unique<OutputFile>(path);
  if (file->Failed()) throw ToolFailure{file->Commit()->Describe()};
  return file;
}

// Where the program's own standard output goes.
enum class ProgramOutput : std::uint8_t { kToStandardOutput, kToStandardError };

// The picture or the trace going to standard output (by name, or as the
// file it writes into) keeps it for themselves: the program's output, a
// run-time error line, goes to standard error.
ProgramOutput WhereProgramOutputGoes(const ReplayOptions& options) {
  const std::optional<SameFileKey> standard_output = SameFileKeyOfDescriptor(STDOUT_FILENO);
  if (!standard_output) return ProgramOutput::kToStandardOutput;
  for (const auto* path : {&options.png, &options.trace}) {
    if (!*path) continue;
    const std::vector<SameFileKey> keys = SameFileKeys(FindOutputTarget(**path));
    if (std::find(keys.begin(), keys.end(), *standard_output) != keys.end()) return ProgramOutput::kToStandardError;
  }
  return ProgramOutput::kToStandardOutput;
}

// The program's standard output, passed on (shown on standard error when
// standard output cannot take it, or is the picture's or the trace's), and
// its explanation of a run-time error. Where the output goes is looked up
// only when there is some.
void PassProgramOutputOn(const ReplayResult& result, const ReplayOptions& options) {
  if (result.output.empty()) {
    // Nothing to pass on, and nothing to look up.
  } else if (WhereProgramOutputGoes(options) == ProgramOutput::kToStandardError) {
    [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, result.output.data(), result.output.size());
  } else if (auto reason = WriteStandardOutput(result.output)) {
    std::string lost = result.output;
    while (!lost.empty() && (lost.back() == '\n' || lost.back() == '\r')) lost.pop_back();
    ReportLine("cannot write the program's output to standard output (" + *reason + "); it was: " + lost);
  }
  if (!result.explanation.empty()) {
    const std::string line = "slopewright: " + result.explanation + "\n";
    [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
  }
}

// Commits the trace, then the picture, then the words; each file that fails
// is reported.
Written CommitFiles(const ReplayResult& result, RunFiles& files, const ReplayOptions& options) {
  Written written = Written::kAll;
  if (files.trace) {
    if (auto error = files.trace->Commit()) {
      ReportLine(error->Describe());
      written = Written::kNotAll;
    }
  }
  if (files.png) {
    const std::vector<std::uint8_t> png = EncodeScaledPng(result.picture, options.scale);
    if (png.empty()) throw ToolFailure{"cannot write " + *options.png + ": the PNG encoder failed"};
    files.png->Write(png);
    if (auto error = files.png->Commit()) {
      ReportLine(error->Describe());
      written = Written::kNotAll;
    }
  }
  if (files.words) {
    files.words->Write(std::string_view(result.words));
    if (auto error = files.words->Commit()) {
      ReportLine(error->Describe());
      written = Written::kNotAll;
    }
  }
  return written;
}

}  // namespace

RunFiles OpenRunFiles(const ReplayOptions& options) {
  RunFiles files;
  if (options.trace) files.trace = OpenOrFail(*options.trace);
  if (options.png) files.png = OpenOrFail(*options.png);
  if (options.words) files.words = OpenOrFail(*options.words);
  return files;
}

void PrepareFrames(const ReplayOptions& options, const std::vector<FileIdentity>& inputs) {
  if (!options.frames) return;
  if (std::string error = PrepareFrameFolder(*options.frames, inputs); !error.empty()) throw ToolFailure{error};
}

ReplayResult RunSession(const ReplayOptions& options, HeadlessKeys keys, RunFiles& files) {
  ReplayRequest request;
  request.keys = std::move(keys);
  request.display = options.display;
  // Without --trace the run makes no trace at all.
  request.keep_trace = false;
  request.picture_at = options.PngMoment();
  request.keep_words = options.words.has_value();
  if (files.trace) request.trace_sink = [&trace = *files.trace](std::string_view line) { trace.Write(line); };
  std::size_t frames_written = 0;
  LastFrame last_frame;
  std::optional<OutputFolder> frame_folder;
  if (options.frames) {
    frame_folder.emplace(*options.frames);
    request.frame_sink = [&](const Framebuffer& picture) {
      if (auto error = WriteFrame(*frame_folder, ++frames_written, picture, options.scale, last_frame)) {
        throw FrameFailure{*error};
      }
    };
  }
  request.break_requested = TakeBreakRequest;

  // Run into the result returned, so its picture is never copied.
  ReplayResult result;
  try {
    ReplayInto(std::move(request), result);
  } catch (const FrameFailure& failure) {
    TakeInterruptAs(Interrupt::kEndsTool);
    throw ToolFailure{failure.error.Describe()};
  }
  TakeInterruptAs(Interrupt::kEndsTool);
  return result;
}

int CommitAndReport(const ReplayResult& result, RunFiles& files, const ReplayOptions& options) {
  PassProgramOutputOn(result, options);
  if (CommitFiles(result, files, options) == Written::kNotAll) return kMisuseStatus;
  if (result.keys_ran_out) ReportLine("keys ran out " + DescribeStoppedWait(result.stopped_at));
  return result.status;
}

}  // namespace slopewright
