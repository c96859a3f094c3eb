#include "hosts/window/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "files/OutputStream.h"

namespace slopewright {

namespace {

constexpr std::array<int, 2> kDescriptors{STDOUT_FILENO, STDERR_FILENO};

// Each stream's own opening, made at its first write; -1 when none could be
// made, and the stream's descriptor is written instead.
std::array<int, 2> openings{-2, -2};

int OpeningOf(StandardStream stream) {
  const auto index = static_cast<std::size_t>(stream);
  if (openings[index] == -2) openings[index] = OpenDescriptorTwin(kDescriptors[index]).descriptor;
  return openings[index] >= 0 ? openings[index] : kDescriptors[index];
}

}  // namespace

void OccupyStandardDescriptors() {
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free descriptor is this one: those below it are taken.
    const int opened = open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != descriptor) close(opened);
  }
}

int WriteStandardStream(StandardStream stream, std::string_view bytes) { return WriteWhole(OpeningOf(stream), bytes); }

void SayOnStandardError(std::string_view line) {
  std::string said = "slopewright: ";
  said += line;
  said += '\n';
  WriteStandardStream(StandardStream::kError, said);
}

}  // namespace slopewright
