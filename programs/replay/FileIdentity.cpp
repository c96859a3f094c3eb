/*
 * Asks the system for a file's device and inode, with stat for a name and fstat for an open
 * descriptor; a failed call of either gives nothing.
 */
#include "replay/FileIdentity.h"

#include <sys/stat.h>

namespace slopewright {

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

std::optional<FileIdentity> IdentityOfDescriptor(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

}  // namespace slopewright
