// The console's buffer for typed lines: 128 bytes kept for the whole run.
// A line holds at most 126 characters and ends with CR LF. The buffer is
// never cleared: what an earlier line left beyond the current length is the
// line editor's template.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace slopewright {

struct LineBuffer {
  static constexpr std::size_t kCapacity = 128;
  static constexpr std::size_t kMaxCharacters = 126;

  std::array<std::uint8_t, kCapacity> bytes{};
  std::size_t end = 0;       // end of the current line, CR LF included;
                             // the next line's template starts up to here
  std::size_t position = 0;  // read position within the line

  bool UsedUp() const { return position >= end; }
  std::string_view Text() const { return {reinterpret_cast<const char*>(bytes.data()), end}; }
};

}  // namespace slopewright
