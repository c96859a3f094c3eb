#include "files/OutputStream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace slopewright {

namespace {

// How long one wait lasts before the abandon flag is looked at again, and
// how often a FIFO is tried for a reader.
constexpr int kWaitSliceMs = 20;

constinit std::atomic<bool> waits_abandoned{false};
static_assert(std::atomic<bool>::is_always_lock_free, "AbandonWaits must be safe in a signal handler");

int DuplicateOf(int descriptor) { return fcntl(descriptor, F_DUPFD_CLOEXEC, 3); }

}  // namespace

void AbandonWaits() { waits_abandoned.store(true); }

bool WaitsAbandoned() { return waits_abandoned.load(); }

OpenedStream OpenStreamInPlace(const std::string& path) {
  while (true) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor >= 0) return {descriptor, 0};
    if (errno == EINTR) continue;
    const int error = errno;
    struct stat status {};
    // ENXIO is a FIFO's "no reader yet" (and a device's "no such device").
    if (error != ENXIO || stat(path.c_str(), &status) != 0 || !S_ISFIFO(status.st_mode)) return {-1, error};
    if (WaitsAbandoned()) return {-1, ECANCELED};
    poll(nullptr, 0, kWaitSliceMs);
  }
}

OpenedStream OpenDescriptorTwin(int descriptor) {
  const int flags = fcntl(descriptor, F_GETFL);
  struct stat status {};
  if (flags < 0 || fstat(descriptor, &status) != 0) return {-1, EBADF};
  const bool writable = (flags & O_ACCMODE) != O_RDONLY;
  const bool stream = S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode);
  if (writable && stream) {
    const std::string own = "/proc/self/fd/" + std::to_string(descriptor);
    // A terminal opened again must not become the process's controlling
    // terminal, which it would for a session leader that has none.
    const int twin = open(own.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (twin >= 0) return {twin, 0};
  }
  const int duplicate = DuplicateOf(descriptor);
  if (duplicate < 0) return {-1, errno};
  return {duplicate, 0};
}

int WriteWhole(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written == 0) return EIO;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    if (WaitsAbandoned()) return ECANCELED;
    pollfd room{descriptor, POLLOUT, 0};
    poll(&room, 1, kWaitSliceMs);
  }
  return 0;
}

}  // namespace slopewright
