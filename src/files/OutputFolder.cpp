#include "files/OutputFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace slopewright {

OutputFolder::OutputFolder(std::string path) : path_(std::move(path)) {
#ifdef O_PATH
  descriptor_ = open(path_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
  descriptor_ = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
  if (descriptor_ < 0) error_ = errno;
}

OutputFolder::~OutputFolder() {
  if (descriptor_ >= 0) close(descriptor_);
}

std::string OutputFolder::PathOf(std::string_view name) const {
  std::string path = path_;
  if (!path.ends_with('/')) path += '/';
  path += name;
  return path;
}

std::optional<OutputFileError> OutputFolder::Write(std::string_view name, std::span<const std::uint8_t> bytes) const {
  if (error_ != 0) return OutputFileError{PathOf(name), std::strerror(error_)};
  OutputFile file(descriptor_, std::string(name), PathOf(name));
  file.Write(bytes);
  return file.Commit();
}

}  // namespace slopewright
