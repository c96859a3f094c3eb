/*
 * Writes a file as a chain of steps that stops at the first failure, whose errno becomes the
 * returned text. Once the temporary file is open, it is closed whatever happened before.
 */
#include "platform/window/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace slopewright {

namespace {

std::string Reason(int error) { return std::strerror(error); }

// Writes all of `bytes` to `fd`; 0, or the errno of the failure.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      // A signal came before any byte was written, so the same range is tried again.
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace

std::string WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  if (path.empty()) return "no file name";
  std::filesystem::path temporary = path;
  temporary += ".part-" + std::to_string(::getpid());
  // O_EXCL refuses a name already in use, and this return skips the unlink, so a file found there
  // is left untouched.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return Reason(errno);
  int error = WriteAll(fd, bytes);
  // EINVAL means this kind of file cannot be synced, which does not count as a failure.
  if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return Reason(error);
  }
  return {};
}

}  // namespace slopewright
