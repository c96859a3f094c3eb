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

#include "replay/FileIdentity.h"

namespace slopewright {

class ClosedStreams {
 public:
  // Holds every one of standard input, output and error that is closed.
  static ClosedStreams Hold();

  bool InputClosed() const { return held_[0].has_value(); }

  // "standard output" when `path` names a held stream; empty otherwise.
  std::string StreamNamedBy(const std::string& path) const;

 private:
  std::optional<FileIdentity> held_[3];
};

}  // namespace slopewright
