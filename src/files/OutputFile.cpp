#include "files/OutputFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace slopewright {

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;
// As many links as the system itself follows before it calls it a loop.
constexpr int kLargestLinkChain = 40;
constexpr std::string_view kScratchStart = ".slopewright-";
constexpr std::string_view kScratchRandom = "XXXXXX";

// The folder part of a path ("." for a bare name) and the name in it.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The temporary files open now, for a signal handler to remove. A slot is
// claimed, filled and then published, so a handler sees only whole names;
// its owner alone frees it. Beyond kLiveSlots files open at once (a batch
// of many runs), the rest are left to a later run's clean-up.
// The states sit apart from the names and need no code to start free, so a
// run touches only the pages of the slots it uses (the names take 256 KiB).
enum SlotState : int { kFree, kFilling, kPublished };
constexpr int kLiveSlots = 64;
constinit std::atomic<int> live_states[kLiveSlots]{};
constinit char live_paths[kLiveSlots][PATH_MAX]{};

// The slot that holds `path`, or -1 when none was free.
int Publish(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int index = 0; index < kLiveSlots; ++index) {
    int free = kFree;
    if (!live_states[index].compare_exchange_strong(free, kFilling)) continue;
    std::memcpy(live_paths[index], path.c_str(), path.size() + 1);
    live_states[index].store(kPublished);
    return index;
  }
  return -1;
}

void Withdraw(int index) {
  if (index >= 0) live_states[index].store(kFree);
}

// Holds off signals while a temporary file comes into being or takes its
// name, so a handler never finds it made but not yet published, or gone
// but still published.
class SignalsHeldOff {
 public:
  SignalsHeldOff() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before_);
  }
  ~SignalsHeldOff() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeldOff(const SignalsHeldOff&) = delete;
  SignalsHeldOff& operator=(const SignalsHeldOff&) = delete;

 private:
  sigset_t before_{};
};

// The bits a new file gets from the process: 0666 less the umask, read once.
mode_t NewFileMode() {
  static const mode_t kMode = [] {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return kMode;
}

struct LinkEnd {
  std::string path;  // the file the links lead to, which may not exist
  int error = 0;     // ELOOP for a loop, or why a link could not be read
  bool exists = false;
  struct stat status {};  // the file's, when it exists
};

// Follows `path` through symbolic links to the name that is not one, and
// says what is there (so a file is looked up once, not once more to learn
// its type).
LinkEnd FollowLinks(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop <= kLargestLinkChain; ++hop) {
    struct stat named {};
    if (lstat(current.c_str(), &named) != 0) return {current, 0, false, {}};
    if (!S_ISLNK(named.st_mode)) return {current, 0, true, named};
    char target[PATH_MAX];
    const ssize_t length = readlink(current.c_str(), target, sizeof target);
    if (length < 0) return {current, errno, false, {}};
    if (static_cast<std::size_t>(length) >= sizeof target) return {current, ENAMETOOLONG, false, {}};
    const std::string_view next(target, static_cast<std::size_t>(length));
    if (next.starts_with('/')) {
      current = next;
    } else {
      current = FolderOf(current);
      current += '/';
      current += next;
    }
  }
  return {current, ELOOP, false, {}};
}

// The process id in a temporary file's name, or 0 when it is not one of ours.
pid_t ScratchOwner(std::string_view name) {
  if (!name.starts_with(kScratchStart)) return 0;
  name.remove_prefix(kScratchStart.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash > 10 || name.size() - dash - 1 != kScratchRandom.size()) {
    return 0;
  }
  long owner = 0;
  for (const char digit : name.substr(0, dash)) {
    if (digit < '0' || digit > '9') return 0;
    owner = owner * 10 + (digit - '0');
  }
  return owner > 0 && owner <= INT_MAX ? static_cast<pid_t>(owner) : 0;
}

}  // namespace

std::string OutputFileError::Describe() const { return "cannot write " + path + ": " + reason; }

void RemoveAbandonedTemporaryFiles(const std::string& folder) {
  DIR* entries = opendir(folder.c_str());
  if (entries == nullptr) return;
  while (const dirent* entry = readdir(entries)) {
    const pid_t owner = ScratchOwner(entry->d_name);
    if (owner == 0 || owner == getpid()) continue;
    // Only a process that is gone is sure to have abandoned its file; one
    // of another user's that is running answers EPERM.
    if (kill(owner, 0) == 0 || errno != ESRCH) continue;
    struct stat status {};
    if (fstatat(dirfd(entries), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) {
      continue;
    }
    unlinkat(dirfd(entries), entry->d_name, 0);
  }
  closedir(entries);
}

void OutputFile::RemoveTemporaryFiles() {
  for (int index = 0; index < kLiveSlots; ++index) {
    if (live_states[index].load() == kPublished) unlink(live_paths[index]);
  }
}

OutputFile::OutputFile(std::string path, Existing existing, Leftovers leftovers)
    : path_(std::move(path)), final_(path_), existing_(existing) {
  Open(leftovers);
}

OutputFile::~OutputFile() {
  if (descriptor_ >= 0) close(descriptor_);
  if (!committed_ && !scratch_.empty()) {
    const SignalsHeldOff held;
    unlink(scratch_.c_str());
    Withdraw(scratch_slot_);
  }
}

void OutputFile::Fail(int error_number) {
  if (error_ == 0) error_ = error_number;
}

void OutputFile::Open(Leftovers leftovers) {
  if (path_.empty()) {
    Fail(ENOENT);
    return;
  }
  const LinkEnd end = FollowLinks(path_);
  if (end.error != 0) {
    Fail(end.error);
    return;
  }
  final_ = end.path;
  mode_t mode = NewFileMode();
  if (end.exists) {
    const struct stat& named = end.status;
    if (S_ISDIR(named.st_mode)) {
      Fail(EISDIR);
      return;
    }
    if (!S_ISREG(named.st_mode)) {
      // A device or a pipe: there is nothing to replace, only bytes to send.
      descriptor_ = open(final_.c_str(), O_WRONLY | O_CLOEXEC);
      if (descriptor_ < 0) Fail(errno);
      return;
    }
    if (existing_ == Existing::kReplace) mode = named.st_mode & 0777;
  }

  const std::string folder = FolderOf(final_);
  if (leftovers == Leftovers::kRemove) RemoveAbandonedTemporaryFiles(folder);
  std::string scratch =
      folder + "/" + std::string(kScratchStart) + std::to_string(getpid()) + "-" + std::string(kScratchRandom);
  const SignalsHeldOff held;
  descriptor_ = mkostemp(scratch.data(), O_CLOEXEC);
  if (descriptor_ < 0) {
    Fail(errno);
    return;
  }
  scratch_ = std::move(scratch);
  scratch_slot_ = Publish(scratch_);
  if (fchmod(descriptor_, mode) != 0) Fail(errno);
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
  if (!scratch_.empty()) {
    const SignalsHeldOff held;
    if (error_ == 0) {
      if (existing_ == Existing::kReplace) {
        if (rename(scratch_.c_str(), final_.c_str()) != 0) Fail(errno);
      } else {
        // A second name fails when the name is taken, where rename would not.
        if (link(scratch_.c_str(), final_.c_str()) != 0) Fail(errno);
      }
    }
    if (error_ != 0 || existing_ == Existing::kKeep) unlink(scratch_.c_str());
    Withdraw(scratch_slot_);
    scratch_slot_ = -1;
  }
  if (error_ != 0) return OutputFileError{path_, path_.empty() ? "the file name is empty" : std::strerror(error_)};
  return std::nullopt;
}

std::optional<OutputFileError> WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes,
                                               OutputFile::Existing existing, OutputFile::Leftovers leftovers) {
  OutputFile file(path, existing, leftovers);
  file.Write(bytes);
  return file.Commit();
}

}  // namespace slopewright
