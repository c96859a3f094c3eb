// The pictures a batch has named so far, so that a second line naming the
// same file is refused instead of silently replacing the first one's
// picture. Two names are the same file when they name the same entry of the
// same folder, the folder found through links ("a.png", "./a.png" and
// "/abs/path/a.png" are one file).
// Each name is kept as a 64-bit hash in a table at most three quarters
// full (8 to 16 bytes a name), so a list of any length takes little memory: two different names could share a hash, but
// with a million names the odds are below one in ten million, and a clash
// is reported as a name given twice, never written over.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace slopewright {

class OutputNames {
 public:
  // Records `path`; whether it names a file recorded before.
  bool NamedBefore(std::string_view path);

 private:
  std::string FolderKey(std::string_view folder);
  bool Insert(std::uint64_t hash);

  // The last folder resolved: a batch usually writes into one or a few.
  std::string last_folder_;
  std::string last_key_;
  std::vector<std::uint64_t> slots_;  // open addressing; 0 is an empty slot
  std::size_t count_ = 0;
};

}  // namespace slopewright
