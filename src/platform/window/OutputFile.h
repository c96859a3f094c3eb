// Writing a whole file so that it is either all there or not there: the
// bytes go to a temporary name beside it, are flushed and closed, and only
// then renamed into place. A failure at any step removes the temporary file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace slopewright {

// Writes `bytes` as the file `path`, replacing one already there. Empty on
// success, else the system's reason ("No space left on device").
std::string WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace slopewright
