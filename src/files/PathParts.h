// A path's folder and the name in it, split at its last slash, as the
// output files open them: "out/g.png" is in "out" under "g.png", "g.png" in
// "." and "/g.png" in "/". A path ending in a slash has an empty name.
#pragma once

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

}  // namespace slopewright
