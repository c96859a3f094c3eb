#include "replay/batch/OutputNames.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <system_error>

namespace slopewright {

std::string OutputNames::FolderKey(std::string_view folder) {
  if (folder == last_folder_ && !last_key_.empty()) return last_key_;
  last_folder_ = std::string(folder);
  char resolved[PATH_MAX];
  if (realpath(last_folder_.c_str(), resolved) != nullptr) {
    last_key_ = resolved;
  } else {
    // A folder that does not exist: the write will fail and say so; the name
    // still counts, spelt as plainly as it can be without the folder.
    std::error_code error;
    last_key_ = std::filesystem::absolute(last_folder_, error).lexically_normal().string();
    if (error || last_key_.empty()) last_key_ = last_folder_;
  }
  return last_key_;
}

bool OutputNames::Insert(std::uint64_t hash) {
  if (hash == 0) hash = 1;
  // At most three slots in four taken: the probes stay short, the table small.
  if ((count_ + 1) * 4 > slots_.size() * 3) {
    std::vector<std::uint64_t> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, 0);
    count_ = 0;
    for (std::uint64_t kept : old) {
      if (kept != 0) Insert(kept);
    }
  }
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    if (slots_[at] == hash) return false;
    if (slots_[at] == 0) {
      slots_[at] = hash;
      ++count_;
      return true;
    }
  }
}

bool OutputNames::NamedBefore(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view folder = slash == std::string_view::npos ? std::string_view(".")
                                  : slash == 0                    ? std::string_view("/")
                                                                  : path.substr(0, slash);
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::string key = FolderKey(folder);
  key += '/';
  key += name;
  return !Insert(std::hash<std::string>{}(key));
}

}  // namespace slopewright
