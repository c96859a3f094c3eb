// The replay tool's own words, apart from the program's: its help, usage
// and version, and its reports on standard error, one line each, starting
// "slopewright-replay: ". A ToolFailure is the tool's own failure (misuse,
// or a file it cannot read or write): thrown, so that the files being
// written are abandoned (their temporary files removed) on the way out, and
// reported by main as one such line with status 2.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "replay/ReplayOptions.h"

namespace slopewright {

struct ToolFailure {
  std::string message;
};

// One line on standard error; control characters in it (from a path) are
// shown escaped, so it stays one line.
void ReportLine(std::string_view text);

// Writes all of `text` to standard output; the system's reason if it could not.
std::optional<std::string> WriteStandardOutput(std::string_view text);

// The short usage, on standard error, for a command line with no arguments.
void WriteUsage();

// Status 0 once the help or the version ("slopewright-replay " + `version`)
// is written, when the options ask for one; nothing when they ask for
// neither. Throws ToolFailure when standard output cannot take it.
std::optional<int> AnswerHelpOrVersion(const ReplayOptions& options, std::string_view version);

}  // namespace slopewright
