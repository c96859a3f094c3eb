#include "replay/ScriptFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <variant>

#include "replay/ToolMessages.h"

namespace slopewright {

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

ScriptFile Failure(const std::string& shown, const std::string& reason) {
  return {{}, "cannot read key script " + shown + ": " + reason, std::nullopt};
}

}  // namespace

ScriptFile ReadScriptFile(const std::string& path) {
  const bool standard_input = path == "-";
  const std::string shown = standard_input ? "from standard input" : path;
  const int descriptor = standard_input ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return Failure(shown, std::strerror(errno));

  ScriptFile file;
  struct stat status {};
  if (fstat(descriptor, &status) != 0) {
    file = Failure(shown, std::strerror(errno));
  } else if (S_ISDIR(status.st_mode)) {
    file = Failure(shown, "it is a folder");
  } else {
    std::string text;
    // A file's size is known: room for it (and the read that finds its
    // end) at once, so the text is never held twice while it grows.
    if (S_ISREG(status.st_mode) && status.st_size > 0) {
      text.reserve(std::min(static_cast<std::size_t>(status.st_size), kLargestScriptBytes) + kChunkBytes + 1);
    }
    // Read up to one chunk past the limit, to tell a script of exactly the
    // limit from a longer one.
    bool whole = false;
    std::string reason;
    while (!whole && reason.empty() && text.size() <= kLargestScriptBytes) {
      const std::size_t before = text.size();
      text.resize(before + kChunkBytes);
      const ssize_t got = read(descriptor, text.data() + before, kChunkBytes);
      const int read_error = errno;
      text.resize(before + static_cast<std::size_t>(got > 0 ? got : 0));
      if (got == 0) whole = true;
      if (got < 0 && read_error != EINTR) reason = std::strerror(read_error);
    }
    if (!reason.empty()) {
      file = Failure(shown, reason);
    } else if (!whole || text.size() > kLargestScriptBytes) {
      file = Failure(shown, "longer than " + std::to_string(kLargestScriptBytes / (1024 * 1024)) + " MiB");
    } else {
      file.text = std::move(text);
      if (S_ISREG(status.st_mode)) file.identity = FileIdentity{status.st_dev, status.st_ino};
    }
  }
  if (!standard_input) close(descriptor);
  return file;
}

namespace {

// The script's text, and the file it came from when that is one an output
// could overwrite.
ScriptFile ScriptText(const ReplayOptions& options, const ClosedStreams& closed) {
  if (options.script_kind != ReplayOptions::Script::kFile) return {options.script, {}, std::nullopt};
  if (auto refusal = closed.RefusedInput("--keys-file", options.script)) throw ToolFailure{*refusal};
  ScriptFile file = ReadScriptFile(options.script);
  if (!file.error.empty()) throw ToolFailure{file.error};
  return file;
}

}  // namespace

RunScript ReadRunScript(const ReplayOptions& options, const ClosedStreams& closed) {
  ScriptFile file = ScriptText(options, closed);
  // Checked whole before the run, and then held only as its text.
  const auto count = CountKeyScript(file.text);
  if (auto* error = std::get_if<KeyScriptError>(&count)) throw ToolFailure{"bad key script at " + error->Describe()};
  RunScript run{HeadlessKeys::OfCheckedScript(std::move(file.text), std::get<std::size_t>(count)), {}};
  if (file.identity) run.files.push_back(*file.identity);
  return run;
}

}  // namespace slopewright
