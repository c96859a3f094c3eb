// Which file a name or a descriptor stands for, by device and inode, so that
// two names of one file (a hard link, a symbolic link, /dev/stdin) are
// known as one: the replay tool refuses to write over a file it reads.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace slopewright {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The file `path` names, through symbolic links; nothing when there is none.
std::optional<FileIdentity> IdentityOfPath(const std::string& path);

// The file open as `descriptor`; nothing when it is not open.
std::optional<FileIdentity> IdentityOfDescriptor(int descriptor);

}  // namespace slopewright
