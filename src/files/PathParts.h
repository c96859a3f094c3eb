// A path's folder and the name in it, split at its last slash, as the
// output files open them: "out/g.png" is in "out" under "g.png", "g.png" in
// "." and "/g.png" in "/". A path ending in a slash has an empty name. And
// back: a name in a folder as one path, and a folder opened to make files
// in by name (openat, renameat).
#pragma once

#include <fcntl.h>

#include <string>
#include <string_view>

namespace slopewright {

inline std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

inline std::string_view NameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// "out/g.png" for "g.png" in "out" (or "out/").
inline std::string InFolder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.ends_with('/')) path += '/';
  path += name;
  return path;
}

// The folder as a descriptor that names files in it, or -1 with errno set;
// where the system has O_PATH it is only searched, never read, so a folder
// the tool may not list will do.
inline int OpenFolder(const std::string& folder) {
#ifdef O_PATH
  return open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
  return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
}

}  // namespace slopewright
