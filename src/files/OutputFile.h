// A file the program's tools write (a picture, a trace, a frame), written
// into what its name names (see OutputTarget.h), every step checked
// (opening, writing, flushing, closing, naming):
//   - a regular file, or a name not taken yet, is written whole under a
//     temporary name beside it, which takes the name only once it is
//     complete, so nothing half-written is ever under the name;
//   - a descriptor name (/dev/stdout, /dev/fd/N, a link to one) is written
//     through that descriptor, and a FIFO, terminal or device in place, in
//     order (see OutputStream.h: no wait is without end); a failure part-way
//     leaves what was written;
//   - a folder, a loop of links or a descriptor not open fails.
//
// The temporary file is ".slopewright-PID-XXXXXX" in the same folder, made
// relative to the folder (so any name the file system takes works for the
// output, up to the longest path the system takes). A replaced file's
// permission bits carry over to the new one; a new file gets 0666 less the
// umask. A symbolic link is followed to the file it names, which is created
// if missing, and the link stays. Temporary files are removed on every
// ending the tool sees (a failure, a signal it catches); one killed
// outright leaves its temporary file, and no later run removes files by
// their names' pattern.
// The file is not synced to the disk before it takes its name: a power loss
// soon after may leave the old file, an empty one or part of the new one.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace slopewright {

struct OutputFileError {
  std::string path;
  std::string reason;  // the system's reason, e.g. "No space left on device"

  // "cannot write /dev/full: No space left on device"
  std::string Describe() const;
};

class OutputFile {
 public:
  // What becomes of a file already there under the name.
  enum class Existing : std::uint8_t {
    kReplace,  // the new file replaces it
    kKeep,     // it stays, and committing fails with "File exists"
  };
  // Opens the temporary file beside `path`; a failure is kept and reported
  // by Commit, and the writes before then do nothing.
  explicit OutputFile(std::string path, Existing existing = Existing::kReplace);
  // A new file `name` in the open folder `folder` (which stays the
  // caller's, open until the file is committed or gone), replacing
  // whatever entry has the name (a link there is replaced, not followed);
  // `path` names it in messages.
  OutputFile(int folder, std::string name, std::string path);
  // Without a successful Commit, the temporary file is removed.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Appends bytes; they are buffered and written in large pieces.
  void Write(std::string_view bytes);
  void Write(std::span<const std::uint8_t> bytes);

  // Writes out the buffer, closes the file and gives it its name. Returns
  // the first failure of the file's life, if any; the temporary file is then
  // gone and the name is untouched. Call once.
  std::optional<OutputFileError> Commit();

  // Whether a step has failed already (opening, or a write so far), so a
  // caller can stop early; Commit still reports it.
  bool Failed() const { return error_ != 0; }

  const std::string& Path() const { return path_; }

  // Removes the temporary files of every OutputFile still open, for a
  // program about to end on a signal. Safe to call from a signal handler.
  static void RemoveTemporaryFiles();

 private:
  void Open();
  void OpenTemporaryFile(const std::string& final_path, mode_t mode);
  void CreateTemporaryFile(mode_t mode);
  void Flush();
  void Fail(int error_number);

  std::string path_;         // the name as given, for messages
  std::string final_name_;   // the name in folder_ that takes the bytes
  int folder_ = -1;          // the folder of the temporary file; -1 when writing in place
  bool owns_folder_ = true;  // whether the file closes folder_ when it goes
  std::string scratch_;      // the temporary file's name in folder_; empty when writing in place
  int scratch_slot_ = -1;    // where a signal handler finds it; -1 for none
  Existing existing_;
  int descriptor_ = -1;
  int error_ = 0;  // the first errno, 0 while all is well
  bool committed_ = false;
  std::vector<char> buffer_;
};

// Writes `bytes` as the whole file at `path`, as OutputFile does.
std::optional<OutputFileError> WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes,
                                               OutputFile::Existing existing = OutputFile::Existing::kReplace);

}  // namespace slopewright
