#include "replay/FrameFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace slopewright {

std::string PrepareFrameFolder(const std::string& folder) {
  const std::string failure = "cannot write frames into " + folder + ": ";
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return failure + std::strerror(errno);
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0) return failure + std::strerror(errno);
  if (!S_ISDIR(status.st_mode)) return failure + "it is not a folder";
  if (access(folder.c_str(), W_OK | X_OK) != 0) return failure + std::strerror(errno);

  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::filesystem::directory_entry& entry = *entries;
    if (!IsFrameName(entry.path().filename().string())) continue;
    std::error_code ignored;
    if (!entry.is_regular_file(ignored)) continue;
    std::filesystem::remove(entry.path(), error);
    if (error) break;
  }
  if (error) return failure + "an old frame could not be removed (" + error.message() + ")";
  return {};
}

std::string FramePath(const std::string& folder, std::size_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%04zu.png", number);
  return folder + (folder.ends_with('/') ? "" : "/") + name;
}

bool IsFrameName(const std::string& name) {
  constexpr std::string_view kStart = "frame-";
  constexpr std::string_view kEnd = ".png";
  if (name.size() < kStart.size() + 4 + kEnd.size() || !name.starts_with(kStart) || !name.ends_with(kEnd)) {
    return false;
  }
  for (std::size_t i = kStart.size(); i < name.size() - kEnd.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
  }
  return true;
}

}  // namespace slopewright
