// Where an output named by the user goes, found from its name before
// anything is opened, so that it is written into what the user named:
//   - a name that is, or leads through symbolic links to, an open
//     descriptor (/dev/stdout, /dev/fd/3, /proc/self/fd/3) is that
//     descriptor, whatever it refers to (a file opened with >> is appended
//     to, a pipe is written into);
//   - otherwise a regular file, or a name not taken yet, is a file to be
//     replaced whole (the links followed to the name that is not one);
//   - a FIFO, a terminal or another device is a stream, written in place;
//   - a folder is refused.
// Same-file keys tell when two outputs are one file: by device and inode
// when it exists, and by the folder's device and inode and the entry's name
// (after links) whether it exists or not yet, so a name written by one run
// and looked up again once the run has made it is still the same one. The
// null device has no key: it may be named any number of times.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace slopewright {

struct OutputTarget {
  enum class Kind : std::uint8_t { kDescriptor, kFile, kStream, kFolder, kFailed };
  Kind kind = Kind::kFailed;
  int descriptor = -1;    // kDescriptor: the open descriptor the name stands for
  std::string path;       // kFile, kStream: the name after links
  int error = 0;          // kFailed: the errno (ELOOP for a loop of links, EBADF for a descriptor not open)
  bool exists = false;    // the file is there (always for kDescriptor, kStream, kFolder)
  struct stat status {};  // the file's, when it exists
};

// Finds where `path` goes; only looks (lstat, readlink), never opens.
// A descriptor the tool opened itself (close-on-exec) is not one a user can
// name: it is EBADF, as one not open.
//   "/dev/stdout" -> kDescriptor 1;  "l.png" (a link to "a.png") -> kFile "./a.png"
OutputTarget FindOutputTarget(const std::string& path);

struct SameFileKey {
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;  // empty: the file (device, inode); else the entry `name` of the folder (device, inode)
  bool operator==(const SameFileKey&) const = default;
};

// The keys of `target`: none for the null device or a name that failed.
std::vector<SameFileKey> SameFileKeys(const OutputTarget& target);

// The key of the file open as `descriptor`; nothing when it is closed or
// the null device.
std::optional<SameFileKey> SameFileKeyOfDescriptor(int descriptor);

// Whether two lists of keys share one.
bool ShareAKey(const std::vector<SameFileKey>& a, const std::vector<SameFileKey>& b);

}  // namespace slopewright
