#include "files/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "files/OutputStream.h"
#include "files/OutputTarget.h"
#include "files/PathParts.h"

namespace slopewright {

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;
constexpr std::string_view kScratchStart = ".slopewright-";
constexpr int kRandomLetters = 6;
constexpr int kNameTries = 100;
// The temporary files open now, for a signal handler to remove: a folder's
// descriptor and a name in it, so a path of any length the system takes
// fits. A slot is claimed, filled and then published, so a handler sees
// only whole names; its owner alone frees it. A name is published before
// its file is created and withdrawn after it is renamed or removed, so no
// signal needs holding off: a handler that comes between finds the name
// not there yet, or gone, and removes nothing. (The one case it would
// remove a file it did not make is a signal in the moment between finding
// that a file of the same random name is there already and withdrawing the
// name.) Beyond kLiveSlots files open at once (a batch of many runs, which
// waits for its runs on a signal anyway), the rest are not published.
enum SlotState : int { kFree, kFilling, kPublished };
constexpr int kLiveSlots = 64;
constexpr std::size_t kSlotName = 48;
struct LiveSlot {
  std::atomic<int> state;
  int folder;
  char name[kSlotName];
};
constinit LiveSlot live_slots[kLiveSlots]{};

// The slot that holds `name` in `folder`, or -1 when none was free.
int Publish(int folder, const std::string& name) {
  if (name.size() >= kSlotName) return -1;
  for (LiveSlot& slot : live_slots) {
    int free = kFree;
    if (!slot.state.compare_exchange_strong(free, kFilling)) continue;
    slot.folder = folder;
    std::memcpy(slot.name, name.c_str(), name.size() + 1);
    slot.state.store(kPublished);
    return static_cast<int>(&slot - live_slots);
  }
  return -1;
}

void Withdraw(int index) {
  if (index >= 0) live_slots[index].state.store(kFree);
}

// The umask, read once: a new file gets 0666 less it.
mode_t ProcessUmask() {
  static const mode_t kMask = [] {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
  }();
  return kMask;
}

// The bits a new file gets from the process: 0666 less the umask.
mode_t NewFileMode() { return 0666 & ~ProcessUmask(); }

// ".slopewright-PID-", made once: the process's number tells whose a
// left-over file was. (A child forked later keeps its parent's number in
// its names, which stay its own by the random letters and O_EXCL.)
const std::string& ScratchStart() {
  static const std::string kStart = std::string(kScratchStart) + std::to_string(getpid()) + "-";
  return kStart;
}

// Six letters for a temporary name: a name already taken is tried again
// with others, so they need only differ, not be secret.
std::string RandomLetters() {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<std::uint64_t> counter{0};
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // splitmix64 of the time and a count, so runs and threads differ.
  std::uint64_t mixed = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
                        (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL);
  mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ULL;
  mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBULL;
  mixed ^= mixed >> 31;
  std::string letters;
  for (int i = 0; i < kRandomLetters; ++i) {
    letters += kLetters[mixed % (sizeof kLetters - 1)];
    mixed /= sizeof kLetters - 1;
  }
  return letters;
}

std::string Reason(int error_number) {
  if (error_number == ECANCELED) return "not written: stopped on a signal while waiting for the reader";
  return std::strerror(error_number);
}

}  // namespace

std::string OutputFileError::Describe() const { return "cannot write " + path + ": " + reason; }

void OutputFile::RemoveTemporaryFiles() {
  for (LiveSlot& slot : live_slots) {
    if (slot.state.load() == kPublished) unlinkat(slot.folder, slot.name, 0);
  }
}

OutputFile::OutputFile(std::string path, Existing existing) : path_(std::move(path)), existing_(existing) { Open(); }

OutputFile::OutputFile(int folder, std::string name, std::string path)
    : path_(std::move(path)),
      final_name_(std::move(name)),
      folder_(folder),
      owns_folder_(false),
      existing_(Existing::kReplace) {
  CreateTemporaryFile(NewFileMode());
}

OutputFile::~OutputFile() {
  if (descriptor_ >= 0) close(descriptor_);
  if (!committed_ && !scratch_.empty()) {
    unlinkat(folder_, scratch_.c_str(), 0);
    Withdraw(scratch_slot_);
  }
  if (folder_ >= 0 && owns_folder_) close(folder_);
}

void OutputFile::Fail(int error_number) {
  if (error_ == 0) error_ = error_number;
}

void OutputFile::Open() {
  const OutputTarget target = FindOutputTarget(path_);
  OpenedStream stream;
  switch (target.kind) {
    case OutputTarget::Kind::kFailed:
      Fail(target.error);
      return;
    case OutputTarget::Kind::kFolder:
      Fail(EISDIR);
      return;
    case OutputTarget::Kind::kDescriptor:
      stream = OpenDescriptorTwin(target.descriptor);
      break;
    case OutputTarget::Kind::kStream:
      // A device or a pipe: there is nothing to replace, only bytes to send.
      stream = OpenStreamInPlace(target.path);
      break;
    case OutputTarget::Kind::kFile: {
      const bool replaced = target.exists && existing_ == Existing::kReplace;
      OpenTemporaryFile(target.path, replaced ? target.status.st_mode & 0777 : NewFileMode());
      return;
    }
  }
  descriptor_ = stream.descriptor;
  if (descriptor_ < 0) Fail(stream.error);
}

void OutputFile::OpenTemporaryFile(const std::string& final_path, mode_t mode) {
  folder_ = OpenFolder(FolderOf(final_path));
  if (folder_ < 0) {
    Fail(errno);
    return;
  }
  final_name_ = std::string(NameOf(final_path));
  CreateTemporaryFile(mode);
}

void OutputFile::CreateTemporaryFile(mode_t mode) {
  int failure = EEXIST;
  for (int attempt = 0; attempt < kNameTries && descriptor_ < 0; ++attempt) {
    std::string scratch = ScratchStart() + RandomLetters();
    const int slot = Publish(folder_, scratch);
    // Made with its final bits where the umask leaves them whole (a new
    // file always), so only a replaced file's bits may need setting after.
    descriptor_ = openat(folder_, scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor_ >= 0) {
      scratch_ = std::move(scratch);
      scratch_slot_ = slot;
      break;
    }
    failure = errno;
    Withdraw(slot);
    if (failure != EEXIST) break;
  }
  if (descriptor_ < 0) {
    Fail(failure);
    return;
  }
  if ((mode & ProcessUmask()) != 0 && fchmod(descriptor_, mode) != 0) Fail(errno);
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
  if (error_ == 0 && !buffer_.empty()) {
    if (const int failure = WriteWhole(descriptor_, std::string_view(buffer_.data(), buffer_.size()))) Fail(failure);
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
    if (error_ == 0) {
      if (existing_ == Existing::kReplace) {
        if (renameat(folder_, scratch_.c_str(), folder_, final_name_.c_str()) != 0) Fail(errno);
      } else {
        // A second name fails when the name is taken, where rename would not.
        if (linkat(folder_, scratch_.c_str(), folder_, final_name_.c_str(), 0) != 0) Fail(errno);
      }
    }
    if (error_ != 0 || existing_ == Existing::kKeep) unlinkat(folder_, scratch_.c_str(), 0);
    Withdraw(scratch_slot_);
    scratch_slot_ = -1;
  }
  if (error_ != 0) return OutputFileError{path_, path_.empty() ? "the file name is empty" : Reason(error_)};
  return std::nullopt;
}

std::optional<OutputFileError> WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes,
                                               OutputFile::Existing existing) {
  OutputFile file(path, existing);
  file.Write(bytes);
  return file.Commit();
}

}  // namespace slopewright
