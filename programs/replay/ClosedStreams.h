// Standard streams the tool was started without. Each closed one is held by
// the read end of a pipe whose write end is closed, so no file the tool opens
// takes its number (the trace must not receive the program's output), reading
// it finds nothing, and writing it fails with "Bad file descriptor" as a
// closed stream would; and a name that reaches it again (/dev/stdout,
// /proc/self/fd/1) is known, so the tool refuses it instead of writing into
// a stand-in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "replay/FileIdentity.h"

namespace slopewright {

class ClosedStreams {
 public:
  // Holds every one of standard input, output and error that is closed.
  static ClosedStreams Hold();

  // "standard output" when `path` names a held stream; empty otherwise.
  std::string StreamNamedBy(const std::string& path) const;

  // Why `path`, given to `option` as the file to read ("-" for standard
  // input), cannot be read: it is a closed stream, which holds nothing, not
  // even an empty script or list. Nothing when it is not one.
  //   RefusedInput("--batch", "-") -> "--batch -: standard input is closed"
  std::optional<std::string> RefusedInput(std::string_view option, const std::string& path) const;

 private:
  std::optional<FileIdentity> held_[3];
};

}  // namespace slopewright
