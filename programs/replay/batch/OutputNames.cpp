/*
 * A set of 64-bit hashes with linear probing: a search starts at the hash's low bits and walks on,
 * wrapping round, to the hash or an empty slot.
 */
#include "replay/batch/OutputNames.h"

#include <functional>
#include <string>

namespace slopewright {

namespace {

std::uint64_t Mixed(std::uint64_t value) {
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
  return value ^ (value >> 31);
}

std::uint64_t HashOf(const SameFileKey& key) {
  std::uint64_t hash = Mixed(static_cast<std::uint64_t>(key.device) + 0x9E3779B97F4A7C15ULL);
  hash = Mixed(hash ^ static_cast<std::uint64_t>(key.inode));
  hash = Mixed(hash ^ std::hash<std::string>{}(key.name));
  // 0 marks an empty slot, so a key that hashes to it is stored as 1.
  return hash == 0 ? 1 : hash;
}

}  // namespace

bool OutputNames::Contains(std::uint64_t hash) const {
  if (slots_.empty()) return false;
  const std::size_t mask = slots_.size() - 1;
  // Ends even for an absent hash, since Insert always leaves empty slots.
  for (std::size_t at = hash & mask; slots_[at] != 0; at = (at + 1) & mask) {
    if (slots_[at] == hash) return true;
  }
  return false;
}

void OutputNames::Insert(std::uint64_t hash) {
  // At most three slots in four taken: the probes stay short, the table small.
  if ((count_ + 1) * 4 > slots_.size() * 3) {
    std::vector<std::uint64_t> old = std::move(slots_);
    // The size stays a power of two, as the mask requires. With 1024 slots, 768 hashes fit and the
    // next insertion doubles the table; each hash is then placed anew because the mask has
    // changed.
    slots_.assign(old.empty() ? 1024 : old.size() * 2, 0);
    count_ = 0;
    for (std::uint64_t kept : old) {
      if (kept != 0) Insert(kept);
    }
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash & mask;
  while (slots_[at] != 0) {
    if (slots_[at] == hash) return;
    at = (at + 1) & mask;
  }
  slots_[at] = hash;
  ++count_;
}

bool OutputNames::NamedBefore(const std::vector<SameFileKey>& keys) {
  bool before = false;
  // Every key is looked up before any is inserted, so two keys of one name that hash alike do not
  // count as an earlier name.
  for (const SameFileKey& key : keys) before = Contains(HashOf(key)) || before;
  for (const SameFileKey& key : keys) Insert(HashOf(key));
  return before;
}

}  // namespace slopewright
