#include "files/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace slopewright {

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;
constexpr int kScratchAttempts = 100;

// The folder part of a path ("." for a bare name) and the name in it.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string OutputFileError::Describe() const { return "cannot write " + path + ": " + reason; }

OutputFile::OutputFile(std::string path, Existing existing)
    : path_(std::move(path)), final_(path_), existing_(existing) {
  Open();
}

OutputFile::~OutputFile() {
  if (descriptor_ >= 0) close(descriptor_);
  if (!committed_ && !scratch_.empty()) unlink(scratch_.c_str());
}

void OutputFile::Fail(int error_number) {
  if (error_ == 0) error_ = error_number;
}

void OutputFile::Open() {
  if (path_.empty()) {
    Fail(ENOENT);
    return;
  }
  struct stat named {};
  if (stat(path_.c_str(), &named) == 0) {
    if (S_ISDIR(named.st_mode)) {
      Fail(EISDIR);
      return;
    }
    if (!S_ISREG(named.st_mode)) {
      // A device or a pipe: there is nothing to replace, only bytes to send.
      descriptor_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
      if (descriptor_ < 0) Fail(errno);
      return;
    }
    struct stat link {};
    if (lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      // Replace the file the link names, and keep the link.
      char resolved[PATH_MAX];
      if (realpath(path_.c_str(), resolved) != nullptr) final_ = resolved;
    }
  }

  // A hidden name beside the file, unique to this process and attempt.
  static unsigned attempt_counter = 0;
  const std::string stem = FolderOf(final_) + "/." + NameOf(final_) + ".tmp-" + std::to_string(getpid()) + "-";
  for (int attempt = 0; attempt < kScratchAttempts; ++attempt) {
    std::string scratch = stem + std::to_string(attempt_counter++);
    descriptor_ = open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ >= 0) {
      scratch_ = std::move(scratch);
      return;
    }
    if (errno != EEXIST) break;
  }
  Fail(errno);
}

void OutputFile::Write(std::string_view bytes) {
  if (error_ != 0 || committed_) return;
  if (buffer_.size() + bytes.size() > kBufferBytes) Flush();
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  if (buffer_.size() >= kBufferBytes) Flush();
}

void OutputFile::Write(std::span<const std::uint8_t> bytes) {
  Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void OutputFile::Flush() {
  std::size_t done = 0;
  while (error_ == 0 && done < buffer_.size()) {
    const ssize_t written = write(descriptor_, buffer_.data() + done, buffer_.size() - done);
    if (written < 0) {
      if (errno != EINTR) Fail(errno);
    } else if (written == 0) {
      Fail(EIO);
    } else {
      done += static_cast<std::size_t>(written);
    }
  }
  buffer_.clear();
}

std::optional<OutputFileError> OutputFile::Commit() {
  if (committed_) return OutputFileError{path_, "written twice"};
  committed_ = true;
  if (error_ == 0) Flush();
  if (descriptor_ >= 0) {
    if (close(descriptor_) != 0) Fail(errno);
    descriptor_ = -1;
  }
  if (error_ == 0 && !scratch_.empty()) {
    if (existing_ == Existing::kReplace) {
      if (rename(scratch_.c_str(), final_.c_str()) != 0) Fail(errno);
    } else {
      // A second name fails when the name is taken, where rename would not.
      if (link(scratch_.c_str(), final_.c_str()) != 0) Fail(errno);
    }
  }
  if (!scratch_.empty() && (error_ != 0 || existing_ == Existing::kKeep)) unlink(scratch_.c_str());
  if (error_ != 0) return OutputFileError{path_, path_.empty() ? "the file name is empty" : std::strerror(error_)};
  return std::nullopt;
}

std::optional<OutputFileError> WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes,
                                               OutputFile::Existing existing) {
  OutputFile file(path, existing);
  file.Write(bytes);
  return file.Commit();
}

}  // namespace slopewright
