// slopewright-replay: runs the whole program headless from a key script and
// writes what it showed. See --help.
//
// A single run goes step by step: the options are read, the key script is
// read, the outputs are checked and then opened before the run (so a path
// that cannot be written fails at once), SIGINT becomes the run's break,
// the program runs, and its files are committed. The tool's own failure at
// any step is a ToolFailure, reported here as one line with status 2.
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "Version.h"
#include "replay/ClosedStreams.h"
#include "replay/EndingSignals.h"
#include "replay/OutputChecks.h"
#include "replay/ReplayOptions.h"
#include "replay/ScriptFile.h"
#include "replay/SingleRun.h"
#include "replay/ToolMessages.h"
#include "replay/batch/Batch.h"
#include "run/Replay.h"

namespace slopewright {

namespace {

ReplayOptions ParseOptions(const std::vector<std::string_view>& arguments) {
  auto parsed = ParseReplayOptions(arguments);
  if (auto* error = std::get_if<std::string>(&parsed)) throw ToolFailure{*error};
  return std::get<ReplayOptions>(std::move(parsed));
}

int RunBatchOfOptions(const ReplayOptions& options, const ClosedStreams& closed) {
  if (auto refusal = closed.RefusedInput("--batch", *options.batch)) throw ToolFailure{*refusal};
  BatchSettings batch;
  batch.list = *options.batch;
  batch.jobs = options.jobs.value_or(ProcessorCount());
  batch.lines = options.lines.value_or(LineContent::kKeys);
  batch.reasons = options.reasons ? StatusReasons::kGiven : StatusReasons::kLeftOut;
  batch.run.display = options.display;
  batch.run.scale = options.scale;
  batch.run.picture_at = options.PngMoment();
  if (options.words_dir) {
    // Made when missing, as --frames' folder is; its parent must exist.
    std::error_code error;
    std::filesystem::create_directory(*options.words_dir, error);
    if (error) throw ToolFailure{"cannot make the words folder " + *options.words_dir + ": " + error.message()};
    batch.run.words_dir = options.words_dir;
  }
  return RunBatch(batch);
}

int Run(const std::vector<std::string_view>& arguments, const ClosedStreams& closed) {
  const ReplayOptions options = ParseOptions(arguments);
  if (const std::optional<int> answered = AnswerHelpOrVersion(options, kVersion)) return *answered;
  if (options.batch) return RunBatchOfOptions(options, closed);

  RunScript script = ReadRunScript(options, closed);
  CheckOutputs(options, script.files, closed);
  RunFiles files = OpenRunFiles(options);
  // From here on, SIGINT is the run's break: acted on at its first key wait,
  // with the files written as for a {Ctrl+Break} there. (Opening an output
  // may block, on a pipe, and SIGINT must be able to end that.)
  TakeInterruptAs(Interrupt::kBreaksRun);
  PrepareFrames(options, script.files);
  const ReplayResult result = RunSession(options, std::move(script.keys), files);
  return CommitAndReport(result, files, options);
}

}  // namespace

}  // namespace slopewright

int main(int argc, char** argv) {
  slopewright::CatchEndingSignals();
  const slopewright::ClosedStreams closed = slopewright::ClosedStreams::Hold();
  if (argc < 2) {
    slopewright::WriteUsage();
    return slopewright::kMisuseStatus;
  }
  try {
    return slopewright::Run(std::vector<std::string_view>(argv + 1, argv + argc), closed);
  } catch (const slopewright::ToolFailure& failure) {
    slopewright::ReportLine(failure.message);
  } catch (const std::exception& unexpected) {
    slopewright::ReportLine(std::string("unexpected failure: ") + unexpected.what());
  } catch (...) {
    slopewright::ReportLine("unexpected failure");
  }
  return slopewright::kMisuseStatus;
}
