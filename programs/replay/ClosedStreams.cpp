/*
 * Remembers the device and inode of each pipe put in place of a closed standard stream, and
 * compares a path's identity with them later. Hold must run before other files are opened, or one
 * of those could already sit on number 0, 1 or 2.
 */
#include "replay/ClosedStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace slopewright {

namespace {

constexpr const char* kStreamNames[] = {"standard input", "standard output", "standard error"};

bool IsClosed(int descriptor) { return fcntl(descriptor, F_GETFD) < 0 && errno == EBADF; }

}  // namespace

ClosedStreams ClosedStreams::Hold() {
  ClosedStreams streams;
  bool closed[3] = {};
  for (int stream = 0; stream < 3; ++stream) closed[stream] = IsClosed(stream);
  for (int stream = 0; stream < 3; ++stream) {
    if (!closed[stream]) continue;
    // pipe() takes the lowest free numbers, so the read end normally lands
    // on the stream itself; the write end is closed at once.
    int ends[2];
    if (pipe(ends) != 0) continue;
    if (ends[0] != stream) {
      dup2(ends[0], stream);
      close(ends[0]);
    }
    // With 0 and 1 both closed, the first pipe takes 0 and 1; closing 1 here frees it for the next
    // round.
    close(ends[1]);
    streams.held_[stream] = IdentityOfDescriptor(stream);
  }
  return streams;
}

std::string ClosedStreams::StreamNamedBy(const std::string& path) const {
  if (std::none_of(std::begin(held_), std::end(held_), [](const auto& held) { return held.has_value(); })) return {};
  const std::optional<FileIdentity> named = IdentityOfPath(path);
  if (!named) return {};
  for (int stream = 0; stream < 3; ++stream) {
    // A stream that is not held is an empty optional, which never equals the identity found.
    if (held_[stream] == named) return kStreamNames[stream];
  }
  return {};
}

std::optional<std::string> ClosedStreams::RefusedInput(std::string_view option, const std::string& path) const {
  const std::string stream =
      path == "-" ? (held_[STDIN_FILENO] ? kStreamNames[STDIN_FILENO] : "") : StreamNamedBy(path);
  if (stream.empty()) return std::nullopt;
  return std::string(option) + " " + path + ": " + stream + " is closed";
}

}  // namespace slopewright
