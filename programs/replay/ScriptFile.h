// Reading a key script from a file: a regular file, a pipe or a device, or
// standard input for "-". A folder is refused, and so is a script longer
// than kLargestScriptBytes (an endless source such as /dev/zero stops there),
// far beyond any session typed by hand. And the keys of a single run, from
// whichever option gave them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hosts/headless/HeadlessKeys.h"
#include "keyboard/KeyScript.h"
#include "keyboard/PcKeys.h"
#include "replay/ClosedStreams.h"
#include "replay/FileIdentity.h"
#include "replay/ReplayOptions.h"

namespace slopewright {

struct ScriptFile {
  std::string text;
  std::string error;  // why it could not be read, naming the file; empty when read
  // The file read, when it is a regular file (one an output could overwrite).
  std::optional<FileIdentity> identity;
};

ScriptFile ReadScriptFile(const std::string& path);

// A single run's keys, and the file they came from when that is one an
// output could overwrite.
struct RunScript {
  HeadlessKeys keys;  // the script's text, checked, read as the run types it
  std::vector<FileIdentity> files;
};

// The keys of --keys, --points or --equation, or those of --keys-file's
// file once read (refused when it is a closed stream). Throws ToolFailure
// when the file cannot be read or the script is malformed.
RunScript ReadRunScript(const ReplayOptions& options, const ClosedStreams& closed);

}  // namespace slopewright
