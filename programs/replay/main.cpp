// slopewright-replay: runs the whole program headless from a key script and
// writes what it showed. See --help.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Version.h"
#include "files/OutputFile.h"
#include "files/PngImage.h"
#include "keyboard/KeyScript.h"
#include "replay/ClosedStreams.h"
#include "replay/EndingSignals.h"
#include "replay/FileIdentity.h"
#include "replay/FrameFolder.h"
#include "replay/ReplayOptions.h"
#include "replay/ScriptFile.h"
#include "replay/batch/Batch.h"
#include "run/Replay.h"
#include "run/StoppedWait.h"
#include "text/ShownText.h"

namespace {

using slopewright::ReplayOptions;

constexpr const char* kHelp = R"(Usage: slopewright-replay [OPTIONS]

Runs Slopewright on a headless screen, typing the keys of a script whenever
the program waits for a key, and writes what the run showed.

The keys (give one of these):
  --keys TEXT         the key script
  --keys-file FILE    read the key script from FILE (- for standard input);
                      a regular file, a pipe or a device, at most 4 MiB
  --points X1,Y1,X2,Y2
                      the whole run of the Coordinates mode: a key for the
                      title and one for the credits, C, the four numbers
                      each with Enter, and the two keys the graph waits for,
                      so the run ends with status 0 (and --png writes the
                      graph)
  --equation RISE,RUN,INTERCEPT
                      the same for the Equation mode (one key after the graph)

What to write (each at most once, no two naming the same file):
  --png FILE          a picture of the run (640 x 480): by default the graph
                      for --points and --equation, and the screen when the
                      run ends or stops for a key script
  --png-at WHEN       which picture --png writes: 'graph', the screen at the
                      last key wait after the graph (the screen at the end
                      when the run shows no graph), or 'end'
  --scale N           write the PNGs N times larger (1-8), each pixel an
                      N x N square (with --png or --frames)
  --frames DIR        DIR/frame-0001.png, ... one at every key wait that
                      blocks, each written when the run reaches it. DIR is
                      created if missing (its parent must exist) and must be
                      writable; the frame-NNNN.png files of an earlier run in
                      it are removed first, and nothing else is touched (only
                      names the tool writes: four digits, or more with no
                      leading zero). A folder or a pipe under such a name
                      stops the tool before the run.
  --trace FILE        every operation as JSON Lines, written as the run goes

Many runs in one process:
  --batch FILE        run one session a line of FILE (- for standard input):
                      OUTPUT, a tab, and the key script (a line break in it
                      is {Enter}); empty lines and lines starting with # are
                      skipped. Each run's picture goes to OUTPUT with the
                      same bytes as --keys SCRIPT --png OUTPUT alone gives
                      (--scale, --png-at and --no-display apply to every
                      run). Standard output gets one line a run in the
                      list's order, STATUS, a tab and OUTPUT, STATUS being
                      the status the run alone ends with. A malformed line,
                      a picture that cannot be written, a file named on an
                      earlier line, and the list or standard output named
                      as a picture are reported on standard error with the
                      line number and get status 2; the other lines still
                      run. The list is read as it comes, so its
                      length does not matter. A terminal on standard error
                      shows the progress. Exits with 0 when every line was
                      run and its picture written, else 2 (255 when
                      interrupted).
  --jobs N            runs of --batch at once (1-256; default: one for each
                      processor)

  --no-display        run with the display absent, so opening the screen fails
  --version           show the tool's name and version
  --help              show this text

Options take their value as the next argument or after '=' (--keys=TEXT).

Key scripts are UTF-8. Each character is one key press with its code page 437
code; a line break is Enter; {Name} is a named key, case-insensitive: Enter,
Esc, Tab, Backspace, Space, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins,
Del, F1-F12, Shift+F1-F10, Ctrl+F1-F10, Alt+F1-F10, Ctrl+A-Ctrl+Z,
Alt+A-Alt+Z, Alt+0-Alt+9, Ctrl+Break; {#N} queues the raw code N (0-255);
{{ and }} are literal braces. A key is typed when the program waits for a key
and the queue is empty. An unknown name is misuse; the message names the
nearest known one.

Standard output and the exit status are the program's own. When the script
runs out while the program waits for a key, the run stops there, the files
asked for are written, standard error names the wait, and the exit
status is 3. Misuse, and a file that cannot be read or written, exit with
status 2 and one line on standard error; no file is left half-written under
its name. No output may name an input (the key script, under any name). An
output that is a symbolic link is written at the file it names; a replaced
file keeps its permissions.

SIGINT during the run is a break: acted on at the next key wait, as a
{Ctrl+Break} there would be, with the files written (status 255). SIGTERM and
SIGHUP, and SIGINT before or after the run, remove the temporary files and
end the tool at once.

Examples:
  slopewright-replay --points 1,2,4,3 --png graph.png
      the graph of the line through (1, 2) and (4, 3); the run ends with 0
  slopewright-replay --keys '  c1{Enter}2{Enter}4{Enter}3{Enter}' --png graph.png
      the same graph; the keys run out after it, so the status is 3
  printf 'a.png\t  c1{Enter}2{Enter}4{Enter}3{Enter}  \n' | slopewright-replay --batch -
      the same graph's run in a batch; standard output says "0<TAB>a.png"
)";

constexpr const char* kUsage =
    "Usage: slopewright-replay [--keys TEXT | --keys-file FILE | --points X1,Y1,X2,Y2 | --equation "
    "RISE,RUN,INTERCEPT]\n"
    "                          [--png FILE [--png-at graph|end]] [--scale N] [--frames DIR] [--trace FILE]\n"
    "                          [--no-display]\n"
    "       slopewright-replay --batch FILE [--jobs N] [--scale N] [--png-at graph|end] [--no-display]\n"
    "Runs Slopewright headless from a key script; --help tells more.\n";

// The tool's own failure: misuse, or a file it cannot read or write. Thrown
// so that the files being written are abandoned (their temporary files
// removed) on the way out.
struct ToolFailure {
  std::string message;
};

// A run abandoned because a frame could not be written.
struct FrameFailure {
  slopewright::OutputFileError error;
};

// One line on standard error; control characters in it (from a path) are
// shown escaped, so it stays one line.
void ReportLine(std::string_view text) {
  const std::string line = "slopewright-replay: " + slopewright::ShownText(text) + "\n";
  [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
}

// Writes all of `text` to standard output; the system's reason if it could not.
std::optional<std::string> WriteStandardOutput(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return std::string(written < 0 ? std::strerror(errno) : "nothing written");
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

// The key script's text, and the file it came from when that is one an
// output could overwrite.
struct ScriptSource {
  std::string text;
  std::vector<slopewright::FileIdentity> files;
};

ScriptSource ReadScript(const ReplayOptions& options, const slopewright::ClosedStreams& closed) {
  if (options.script_kind != ReplayOptions::Script::kFile) return {options.script, {}};
  if (auto refusal = closed.RefusedInput("--keys-file", options.script)) throw ToolFailure{*refusal};
  slopewright::ScriptFile file = slopewright::ReadScriptFile(options.script);
  if (!file.error.empty()) throw ToolFailure{file.error};
  ScriptSource source{std::move(file.text), {}};
  if (file.identity) source.files.push_back(*file.identity);
  return source;
}

// The file a path will name once written: the same file under any spelling,
// through links.
std::filesystem::path Resolved(const std::string& path) {
  std::error_code error;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  return error ? std::filesystem::path(path).lexically_normal() : resolved;
}

// Refuses two outputs naming the same file, or a file among the frames.
void CheckOutputsApart(const ReplayOptions& options) {
  struct Output {
    const char* option;
    const std::optional<std::string>& path;
  };
  const Output outputs[] = {{"--png", options.png}, {"--trace", options.trace}, {"--frames", options.frames}};
  for (std::size_t i = 0; i < std::size(outputs); ++i) {
    if (!outputs[i].path) continue;
    for (std::size_t j = i + 1; j < std::size(outputs); ++j) {
      if (outputs[j].path && Resolved(*outputs[i].path) == Resolved(*outputs[j].path)) {
        throw ToolFailure{std::string(outputs[i].option) + " and " + outputs[j].option + " name the same file " +
                          *outputs[j].path};
      }
    }
    if (options.frames && outputs[i].path != options.frames) {
      const std::filesystem::path file = Resolved(*outputs[i].path);
      if (file.parent_path() == Resolved(*options.frames) && slopewright::IsFrameName(file.filename().string())) {
        throw ToolFailure{std::string(outputs[i].option) + " " + *outputs[i].path + " is one of the frames"};
      }
    }
  }
}

// Refuses an output that would write over an input of the run (the same
// file under any name, through links), or into a standard stream the tool
// was started without.
void CheckOutputsSpareInputs(const ReplayOptions& options, const std::vector<slopewright::FileIdentity>& inputs,
                             const slopewright::ClosedStreams& closed) {
  struct Output {
    const char* option;
    const std::optional<std::string>& path;
  };
  for (const Output& output : {Output{"--png", options.png}, Output{"--trace", options.trace}}) {
    if (!output.path) continue;
    const std::optional<slopewright::FileIdentity> named = slopewright::IdentityOfPath(*output.path);
    if (named && std::find(inputs.begin(), inputs.end(), *named) != inputs.end()) {
      throw ToolFailure{std::string(output.option) + " " + *output.path +
                        " names the key script, which would be overwritten"};
    }
    if (const std::string stream = closed.StreamNamedBy(*output.path); !stream.empty()) {
      throw ToolFailure{"cannot write " + *output.path + ": " + stream + " is closed"};
    }
  }
}

void ThrowIfFailed(slopewright::OutputFile& file) {
  if (file.Failed()) throw ToolFailure{file.Commit()->Describe()};
}

int Run(const std::vector<std::string_view>& arguments, const slopewright::ClosedStreams& closed) {
  auto parsed = slopewright::ParseReplayOptions(arguments);
  if (auto* error = std::get_if<std::string>(&parsed)) throw ToolFailure{*error};
  const ReplayOptions& options = std::get<ReplayOptions>(parsed);
  if (options.help) {
    if (WriteStandardOutput(kHelp)) throw ToolFailure{"cannot write the help to standard output"};
    return 0;
  }
  if (options.version) {
    if (WriteStandardOutput("slopewright-replay " + std::string(slopewright::kVersion) + "\n")) {
      throw ToolFailure{"cannot write the version to standard output"};
    }
    return 0;
  }

  if (options.batch) {
    if (auto refusal = closed.RefusedInput("--batch", *options.batch)) throw ToolFailure{*refusal};
    slopewright::BatchSettings batch;
    batch.list = *options.batch;
    batch.jobs = options.jobs.value_or(slopewright::ProcessorCount());
    batch.run.display = options.display;
    batch.run.scale = options.scale;
    batch.run.picture_at = options.PngMoment();
    return slopewright::RunBatch(batch);
  }

  const ScriptSource source = ReadScript(options, closed);
  auto script = slopewright::ParseKeyScript(source.text);
  if (auto* error = std::get_if<slopewright::KeyScriptError>(&script)) {
    throw ToolFailure{"bad key script at " + error->Describe()};
  }
  CheckOutputsApart(options);
  CheckOutputsSpareInputs(options, source.files, closed);

  // Every output is opened (or its folder made ready) before the run, so a
  // path that cannot be written fails at once.
  std::unique_ptr<slopewright::OutputFile> trace_file;
  std::unique_ptr<slopewright::OutputFile> png_file;
  if (options.trace) {
    trace_file = std::make_unique<slopewright::OutputFile>(*options.trace);
    ThrowIfFailed(*trace_file);
  }
  if (options.png) {
    png_file = std::make_unique<slopewright::OutputFile>(*options.png);
    ThrowIfFailed(*png_file);
  }
  // From here on, SIGINT is the run's break: acted on at its first key wait,
  // with the files written as for a {Ctrl+Break} there. (Opening an output
  // may block, on a pipe, and SIGINT must be able to end that.)
  slopewright::TakeInterruptAs(slopewright::Interrupt::kBreaksRun);
  if (options.frames) {
    if (std::string error = slopewright::PrepareFrameFolder(*options.frames, source.files); !error.empty())
      throw ToolFailure{error};
  }

  slopewright::ReplayRequest request;
  request.keys = std::get<std::vector<slopewright::KeyPress>>(std::move(script));
  request.display = options.display;
  // Without --trace the run makes no trace at all.
  request.keep_trace = false;
  request.picture_at = options.PngMoment();
  if (trace_file) request.trace_sink = [&](std::string_view line) { trace_file->Write(line); };
  std::size_t frames_written = 0;
  if (options.frames) {
    request.frame_sink = [&](const slopewright::Framebuffer& picture) {
      const std::string path = slopewright::FramePath(*options.frames, ++frames_written);
      const std::vector<std::uint8_t> png = slopewright::EncodeScaledPng(picture, options.scale);
      if (png.empty()) throw FrameFailure{{path, "the PNG encoder failed"}};
      // The folder was cleared of abandoned temporary files once, before the run.
      if (auto error = slopewright::WriteOutputFile(path, png, slopewright::OutputFile::Existing::kReplace,
                                                    slopewright::OutputFile::Leftovers::kAlreadyRemoved)) {
        throw FrameFailure{*error};
      }
    };
  }

  request.break_requested = slopewright::TakeBreakRequest;
  // Built in place: a result holds a whole picture.
  const slopewright::ReplayResult result = [&] {
    try {
      slopewright::ReplayResult run = slopewright::Replay(std::move(request));
      slopewright::TakeInterruptAs(slopewright::Interrupt::kEndsTool);
      return run;
    } catch (const FrameFailure& failure) {
      slopewright::TakeInterruptAs(slopewright::Interrupt::kEndsTool);
      throw ToolFailure{failure.error.Describe()};
    }
  }();

  if (auto reason = WriteStandardOutput(result.output); reason && !result.output.empty()) {
    std::string lost = result.output;
    while (!lost.empty() && (lost.back() == '\n' || lost.back() == '\r')) lost.pop_back();
    ReportLine("cannot write the program's output to standard output (" + *reason + "); it was: " + lost);
  }
  if (!result.explanation.empty()) {
    const std::string line = "slopewright: " + result.explanation + "\n";
    [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
  }

  bool written = true;
  if (trace_file) {
    if (auto error = trace_file->Commit()) {
      ReportLine(error->Describe());
      written = false;
    }
  }
  if (png_file) {
    const std::vector<std::uint8_t> png = slopewright::EncodeScaledPng(result.picture, options.scale);
    if (png.empty()) throw ToolFailure{"cannot write " + *options.png + ": the PNG encoder failed"};
    png_file->Write(png);
    if (auto error = png_file->Commit()) {
      ReportLine(error->Describe());
      written = false;
    }
  }
  if (!written) return slopewright::kMisuseStatus;
  if (result.keys_ran_out) ReportLine("keys ran out " + slopewright::DescribeStoppedWait(result.stopped_at));
  return result.status;
}

}  // namespace

int main(int argc, char** argv) {
  slopewright::CatchEndingSignals();
  const slopewright::ClosedStreams closed = slopewright::ClosedStreams::Hold();
  if (argc < 2) {
    [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, kUsage, std::strlen(kUsage));
    return slopewright::kMisuseStatus;
  }
  try {
    return Run(std::vector<std::string_view>(argv + 1, argv + argc), closed);
  } catch (const ToolFailure& failure) {
    ReportLine(failure.message);
  } catch (const std::exception& unexpected) {
    ReportLine(std::string("unexpected failure: ") + unexpected.what());
  } catch (...) {
    ReportLine("unexpected failure");
  }
  return slopewright::kMisuseStatus;
}
