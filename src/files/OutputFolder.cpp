/*
 * The constructor opens the folder once, and each Write then either makes its file through that
 * held descriptor or returns the saved errno as a message.
 */
#include "files/OutputFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/PathParts.h"

namespace slopewright {

// path_ must stay declared before descriptor_: members initialise in that order, and OpenFolder
// reads path_.
OutputFolder::OutputFolder(std::string path) : path_(std::move(path)), descriptor_(OpenFolder(path_)) {
  if (descriptor_ < 0) error_ = errno;
}

OutputFolder::~OutputFolder() {
  if (descriptor_ >= 0) close(descriptor_);
}

std::string OutputFolder::PathOf(std::string_view name) const { return InFolder(path_, name); }

std::optional<OutputFileError> OutputFolder::Write(std::string_view name, std::span<const std::uint8_t> bytes) const {
  if (error_ != 0) return OutputFileError{PathOf(name), std::strerror(error_)};
  OutputFile file(descriptor_, std::string(name), PathOf(name));
  file.Write(bytes);
  return file.Commit();
}

}  // namespace slopewright
