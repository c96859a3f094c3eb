#include "replay/OutputChecks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/OutputTarget.h"
#include "replay/FrameFolder.h"
#include "replay/ToolMessages.h"

namespace slopewright {

namespace {

// The file a path will name once written: the same file under any spelling,
// through links.
std::filesystem::path Resolved(const std::string& path) {
  std::error_code error;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  return error ? std::filesystem::path(path).lexically_normal() : resolved;
}

// Refuses two outputs naming the same file, or a file among the frames.
// The picture and the trace are one file when they share a same-file key
// (so /dev/null may be both); the frames' folder is compared by its path.
void CheckOutputsApart(const ReplayOptions& options) {
  struct Output {
    const char* option;
    const std::optional<std::string>& path;
  };
  const Output files[] = {{"--png", options.png}, {"--trace", options.trace}, {"--words", options.words}};
  // Each file's keys are looked up only when there is another to compare
  // them with, so a run of one output looks nothing up here.
  std::optional<std::vector<SameFileKey>> keys[std::size(files)];
  const auto keys_of = [&](std::size_t i) -> const std::vector<SameFileKey>& {
    if (!keys[i]) keys[i] = SameFileKeys(FindOutputTarget(*files[i].path));
    return *keys[i];
  };
  for (std::size_t i = 0; i < std::size(files); ++i) {
    if (!files[i].path) continue;
    for (std::size_t j = i + 1; j < std::size(files); ++j) {
      if (files[j].path && ShareAKey(keys_of(i), keys_of(j))) {
        throw ToolFailure{std::string(files[i].option) + " and " + files[j].option + " name the same file " +
                          *files[j].path};
      }
    }
  }
  const Output outputs[] = {
      {"--png", options.png}, {"--trace", options.trace}, {"--words", options.words}, {"--frames", options.frames}};
  for (std::size_t i = 0; i < std::size(outputs); ++i) {
    if (!outputs[i].path) continue;
    for (std::size_t j = i + 1; j < std::size(outputs); ++j) {
      if (outputs[j].option != std::string_view("--frames")) continue;
      if (outputs[j].path && Resolved(*outputs[i].path) == Resolved(*outputs[j].path)) {
        throw ToolFailure{std::string(outputs[i].option) + " and " + outputs[j].option + " name the same file " +
                          *outputs[j].path};
      }
    }
    if (options.frames && outputs[i].path != options.frames) {
      const std::filesystem::path file = Resolved(*outputs[i].path);
      if (file.parent_path() == Resolved(*options.frames) && IsFrameName(file.filename().string())) {
        throw ToolFailure{std::string(outputs[i].option) + " " + *outputs[i].path + " is one of the frames"};
      }
    }
  }
}

// Whether `target` is standard error, which carries the explanations: by
// its name, or as the file it writes into (a terminal it shares with
// standard output is not taken for it).
bool IsStandardError(const OutputTarget& target) {
  if (target.kind == OutputTarget::Kind::kDescriptor && target.descriptor == STDERR_FILENO) return true;
  const std::optional<SameFileKey> error = SameFileKeyOfDescriptor(STDERR_FILENO);
  if (!error || (target.exists && S_ISCHR(target.status.st_mode))) return false;
  const std::vector<SameFileKey> keys = SameFileKeys(target);
  return std::find(keys.begin(), keys.end(), *error) != keys.end();
}

// Refuses an output that would write over an input of the run (the same
// file under any name, through links), into a standard stream the tool
// was started without, or into standard error.
void CheckOutputsSpareInputs(const ReplayOptions& options, const std::vector<FileIdentity>& inputs,
                             const ClosedStreams& closed) {
  struct Output {
    const char* option;
    const std::optional<std::string>& path;
  };
  for (const Output& output :
       {Output{"--png", options.png}, Output{"--trace", options.trace}, Output{"--words", options.words}}) {
    if (!output.path) continue;
    const std::optional<FileIdentity> named = inputs.empty() ? std::nullopt : IdentityOfPath(*output.path);
    if (named && std::find(inputs.begin(), inputs.end(), *named) != inputs.end()) {
      throw ToolFailure{std::string(output.option) + " " + *output.path +
                        " names the key script, which would be overwritten"};
    }
    if (const std::string stream = closed.StreamNamedBy(*output.path); !stream.empty()) {
      throw ToolFailure{"cannot write " + *output.path + ": " + stream + " is closed"};
    }
    if (IsStandardError(FindOutputTarget(*output.path))) {
      throw ToolFailure{std::string(output.option) + " " + *output.path +
                        " is the standard error the explanations go to; the file there would spoil them"};
    }
  }
}

}  // namespace

void CheckOutputs(const ReplayOptions& options, const std::vector<FileIdentity>& inputs, const ClosedStreams& closed) {
  CheckOutputsApart(options);
  CheckOutputsSpareInputs(options, inputs, closed);
}

}  // namespace slopewright
