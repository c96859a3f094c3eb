// The pictures a batch has named so far, so that a second line naming the
// same file is refused instead of silently replacing the first one's
// picture. Two names are the same file when they share a same-file key
// (see files/OutputTarget.h): the same file by device and inode, or the
// same entry of the same folder after links, whether it exists yet or not
// ("a.png", "./a.png", "/abs/path/a.png", a link to it and a hard link of
// it are one file). Nothing is kept per folder.
// Each key is kept as a 64-bit hash in a table at most three quarters
// full (8 to 16 bytes a key, two keys a name at most), so a list of any
// length takes little memory: two different names could share a hash, but
// with a million names the odds are below one in ten million, and a clash
// is reported as a name given twice, never written over.
#pragma once

#include <cstdint>
#include <vector>

#include "files/OutputTarget.h"

namespace slopewright {

class OutputNames {
 public:
  // Records the keys of a name; whether any was recorded before.
  bool NamedBefore(const std::vector<SameFileKey>& keys);

 private:
  bool Contains(std::uint64_t hash) const;
  void Insert(std::uint64_t hash);

  std::vector<std::uint64_t> slots_;  // open addressing; 0 is an empty slot
  std::size_t count_ = 0;
};

}  // namespace slopewright
