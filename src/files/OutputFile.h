// A file the program's tools write (a picture, a trace, a frame), written so
// that a failure anywhere (opening, writing, flushing, closing, naming) is
// caught and nothing half-written is left under the file's name: the bytes
// go to a temporary file beside it, which takes the name only once it is
// complete. A name that is not a regular file (a device such as /dev/full or
// /dev/stdout, a pipe) is written directly, and its write errors are caught
// the same way.
//
// The temporary file is ".slopewright-PID-XXXXXX" in the same folder (made
// by mkstemp, so any name the file system takes works for the output). A
// replaced file's permission bits carry over to the new one; a new file gets
// 0666 less the umask. A symbolic link is followed to the file it names,
// which is created if missing, and the link stays; a loop of links fails.
// Before a temporary file is made, those that processes no longer running
// left in the folder (killed before they could remove them) are removed.
// The file is not synced to the disk before it takes its name: a power loss
// soon after may leave the old file, an empty one or part of the new one.
#pragma once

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
  // Whether opening first clears the folder of abandoned temporary files.
  enum class Leftovers : std::uint8_t {
    kRemove,
    kAlreadyRemoved,  // the caller did it once for many files in one folder
  };

  // Opens the temporary file beside `path`; a failure is kept and reported
  // by Commit, and the writes before then do nothing.
  explicit OutputFile(std::string path, Existing existing = Existing::kReplace,
                      Leftovers leftovers = Leftovers::kRemove);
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
  void Open(Leftovers leftovers);
  void Flush();
  void Fail(int error_number);

  std::string path_;       // the name as given, for messages
  std::string final_;      // the file that takes the bytes' name
  std::string scratch_;    // the temporary file; empty when writing directly
  int scratch_slot_ = -1;  // where a signal handler finds it; -1 for none
  Existing existing_;
  int descriptor_ = -1;
  int error_ = 0;  // the first errno, 0 while all is well
  bool committed_ = false;
  std::vector<char> buffer_;
};

// Writes `bytes` as the whole file at `path`, as OutputFile does.
std::optional<OutputFileError> WriteOutputFile(const std::string& path, std::span<const std::uint8_t> bytes,
                                               OutputFile::Existing existing = OutputFile::Existing::kReplace,
                                               OutputFile::Leftovers leftovers = OutputFile::Leftovers::kRemove);

// Removes from `folder` the temporary files of OutputFiles whose processes
// are no longer running. Best effort: what cannot be removed stays.
void RemoveAbandonedTemporaryFiles(const std::string& folder);

}  // namespace slopewright
