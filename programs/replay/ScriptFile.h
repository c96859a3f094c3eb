// Reading a key script from a file: a regular file, a pipe or a device, or
// standard input for "-". A folder is refused, and so is a script longer
// than kLargestScriptBytes (an endless source such as /dev/zero stops there),
// far beyond any session typed by hand.
#pragma once

#include <optional>
#include <string>

#include "keyboard/KeyScript.h"
#include "replay/FileIdentity.h"

namespace slopewright {

struct ScriptFile {
  std::string text;
  std::string error;  // why it could not be read, naming the file; empty when read
  // The file read, when it is a regular file (one an output could overwrite).
  std::optional<FileIdentity> identity;
};

ScriptFile ReadScriptFile(const std::string& path);

}  // namespace slopewright
