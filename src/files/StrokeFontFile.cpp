#include "files/StrokeFontFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>

namespace slopewright {

namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::string_view kGothicPath = SLOPEWRIGHT_HERSHEY_FONT_DIR "/gothiceng.jhf";
static_assert(kGothicPath.front() == '/', "the font directory must be absolute, never the current directory");

}  // namespace

std::unique_ptr<StrokeFont> ReadStrokeFontFile(const std::filesystem::path& path) {
  // Plain system calls: one open, one fstat, a read or two. Opened without
  // blocking, so a FIFO at the path is refused by the type check instead of
  // waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  std::unique_ptr<StrokeFont> font;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    // One byte more than the file (or than allowed) tells an oversized file
    // from one that fits; a buffer of the file's size touches no more memory
    // than the file needs.
    const std::size_t room = static_cast<std::size_t>(std::min<std::uintmax_t>(
                                 static_cast<std::uintmax_t>(std::max<off_t>(status.st_size, 0)), kMaxFileBytes)) +
                             1;
    const std::unique_ptr<char[]> text(new char[room]);  // not zeroed: every byte read is written first
    std::size_t size = 0;
    bool failed = false;
    while (size < room) {
      const ssize_t got = ::read(fd, text.get() + size, room - size);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) failed = true;
      if (got <= 0) break;
      size += static_cast<std::size_t>(got);
    }
    if (!failed && size <= kMaxFileBytes) font = StrokeFont::Parse(std::string_view(text.get(), size));
  }
  ::close(fd);
  return font;
}

std::filesystem::path GothicFontPath() { return std::filesystem::path(kGothicPath); }

std::unique_ptr<StrokeFont> LoadGothicFont() { return ReadStrokeFontFile(GothicFontPath()); }

}  // namespace slopewright
