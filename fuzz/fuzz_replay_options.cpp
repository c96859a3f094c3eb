// Fuzzes the replay tool's command line: the input's NUL-separated pieces
// are the arguments. Parsing must finish without a crash, and either give
// options that hold what the tool relies on (no empty path, a scale in range,
// a built session script that parses) or one line that says what is wrong.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "keyboard/KeyScript.h"
#include "replay/ReplayOptions.h"

using namespace slopewright;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> arguments;
  std::size_t start = 0;
  while (start <= input.size()) {
    const std::size_t end = input.find('\0', start);
    arguments.push_back(input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }

  const auto parsed = ParseReplayOptions(arguments);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    if (error->empty() || error->find('\n') != std::string::npos || error->find('\0') != std::string::npos) {
      __builtin_trap();
    }
    return 0;
  }
  const ReplayOptions& options = std::get<ReplayOptions>(parsed);
  for (const auto* path :
       {&options.png, &options.frames, &options.trace, &options.words, &options.words_dir, &options.batch}) {
    if (*path && (*path)->empty()) __builtin_trap();
  }
  if (options.scale < 1 || options.scale > kLargestScale) __builtin_trap();
  // --png-at chooses the moment of a picture or its words.
  if (options.png_at && !options.png && !options.words && !options.batch) __builtin_trap();
  if (options.words_dir && !options.batch) __builtin_trap();
  if (options.batch && (options.batch->empty() || options.png || options.frames || options.trace || options.words)) {
    __builtin_trap();
  }
  if (options.jobs && (!options.batch || *options.jobs < 1 || *options.jobs > kMostJobs)) __builtin_trap();
  if (options.script_kind == ReplayOptions::Script::kFile && options.script.empty()) __builtin_trap();
  if (options.script_kind == ReplayOptions::Script::kSession &&
      !std::holds_alternative<std::vector<KeyPress>>(ParseKeyScript(options.script))) {
    __builtin_trap();
  }
  return 0;
}
