#include "files/OutputTarget.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "files/PathParts.h"

namespace slopewright {

namespace {

// As many links as the system itself follows before it calls it a loop.
constexpr int kLargestLinkChain = 40;
// The most digits a descriptor's number is read with (INT_MAX has ten).
constexpr std::size_t kLargestDescriptorDigits = 9;

std::optional<int> NumberOf(std::string_view digits) {
  if (digits.empty() || digits.size() > kLargestDescriptorDigits) return std::nullopt;
  int number = 0;
  for (const char digit : digits) {
    if (digit < '0' || digit > '9') return std::nullopt;
    number = number * 10 + (digit - '0');
  }
  return number;
}

// Whether `folder`, spelt as the system resolves it, is a folder of this
// process's descriptors: /proc/PID/fd or /proc/PID/task/TID/fd (what
// /dev/fd, /proc/self/fd and /proc/thread-self/fd lead to).
bool IsDescriptorFolder(std::string_view folder) {
  const std::string own = "/proc/" + std::to_string(getpid()) + "/";
  if (!folder.starts_with(own)) return folder == "/dev/fd";
  folder.remove_prefix(own.size());
  if (folder == "fd") return true;
  if (!folder.starts_with("task/") || !folder.ends_with("/fd")) return false;
  folder.remove_prefix(5);
  folder.remove_suffix(3);
  return NumberOf(folder).has_value();
}

// The descriptor `path` names as it stands (not through a link at its end):
// /dev/stdin, /dev/stdout, /dev/stderr or an entry of a descriptor folder.
std::optional<int> DescriptorNamedBy(const std::string& path) {
  constexpr std::string_view kStreams[] = {"stdin", "stdout", "stderr"};
  const std::string_view name = NameOf(path);
  const auto stream = std::find(std::begin(kStreams), std::end(kStreams), name);
  const std::optional<int> number = NumberOf(name);
  // Most names are neither, and cost no look-up of their folder.
  if (stream == std::end(kStreams) && !number) return std::nullopt;
  const std::string folder = FolderOf(path);
  char resolved[PATH_MAX];
  const std::string_view spelt = realpath(folder.c_str(), resolved) != nullptr ? std::string_view(resolved) : folder;
  if (stream != std::end(kStreams)) {
    if (spelt != "/dev") return std::nullopt;
    return static_cast<int>(stream - std::begin(kStreams));
  }
  if (!IsDescriptorFolder(spelt)) return std::nullopt;
  return number;
}

OutputTarget Failed(int error) {
  OutputTarget target;
  target.error = error;
  return target;
}

OutputTarget OfDescriptor(int descriptor) {
  OutputTarget target;
  const int flags = fcntl(descriptor, F_GETFD);
  // The tool's own descriptors are all close-on-exec; one given to it is not.
  if (flags < 0 || (flags & FD_CLOEXEC) != 0 || fstat(descriptor, &target.status) != 0) return Failed(EBADF);
  target.kind = OutputTarget::Kind::kDescriptor;
  target.descriptor = descriptor;
  target.exists = true;
  return target;
}

OutputTarget OfName(std::string path, const struct stat& status) {
  OutputTarget target;
  target.path = std::move(path);
  target.exists = true;
  target.status = status;
  target.kind = S_ISDIR(status.st_mode)   ? OutputTarget::Kind::kFolder
                : S_ISREG(status.st_mode) ? OutputTarget::Kind::kFile
                                          : OutputTarget::Kind::kStream;
  return target;
}

bool IsNullDevice(const struct stat& status) {
  static const dev_t kNull = [] {
    struct stat null {};
    return stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) ? null.st_rdev : dev_t{0};
  }();
  return S_ISCHR(status.st_mode) && kNull != 0 && status.st_rdev == kNull;
}

}  // namespace

OutputTarget FindOutputTarget(const std::string& path) {
  if (path.empty()) return Failed(ENOENT);
  std::string current = path;
  for (int hop = 0; hop <= kLargestLinkChain; ++hop) {
    if (const std::optional<int> descriptor = DescriptorNamedBy(current)) return OfDescriptor(*descriptor);
    struct stat named {};
    if (lstat(current.c_str(), &named) != 0) {
      // Not there yet: a new file, made where the links led.
      OutputTarget target;
      target.kind = OutputTarget::Kind::kFile;
      target.path = std::move(current);
      return target;
    }
    if (!S_ISLNK(named.st_mode)) return OfName(std::move(current), named);
    char link[PATH_MAX];
    const ssize_t length = readlink(current.c_str(), link, sizeof link);
    if (length < 0) return Failed(errno);
    if (static_cast<std::size_t>(length) >= sizeof link) return Failed(ENAMETOOLONG);
    const std::string_view next(link, static_cast<std::size_t>(length));
    if (next.starts_with('/')) {
      current = next;
    } else {
      current = FolderOf(current) + "/" + std::string(next);
    }
  }
  return Failed(ELOOP);
}

std::vector<SameFileKey> SameFileKeys(const OutputTarget& target) {
  std::vector<SameFileKey> keys;
  if (target.kind == OutputTarget::Kind::kFailed) return keys;
  if (target.exists) {
    if (IsNullDevice(target.status)) return keys;
    keys.push_back({target.status.st_dev, target.status.st_ino, {}});
  }
  if (target.kind == OutputTarget::Kind::kDescriptor) return keys;
  const std::string_view name = NameOf(target.path);
  struct stat folder {};
  if (!name.empty() && name != "." && name != ".." && stat(FolderOf(target.path).c_str(), &folder) == 0) {
    keys.push_back({folder.st_dev, folder.st_ino, std::string(name)});
  } else if (!target.exists) {
    // A folder that is not there: the write fails, and the name, spelt as
    // plainly as it can be without the folder, still counts once.
    std::error_code error;
    const std::string plain = std::filesystem::absolute(target.path, error).lexically_normal().string();
    keys.push_back({0, 0, error ? target.path : plain});
  }
  return keys;
}

std::optional<SameFileKey> SameFileKeyOfDescriptor(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || IsNullDevice(status)) return std::nullopt;
  return SameFileKey{status.st_dev, status.st_ino, {}};
}

bool ShareAKey(const std::vector<SameFileKey>& a, const std::vector<SameFileKey>& b) {
  return std::any_of(a.begin(), a.end(),
                     [&](const SameFileKey& key) { return std::find(b.begin(), b.end(), key) != b.end(); });
}

}  // namespace slopewright
