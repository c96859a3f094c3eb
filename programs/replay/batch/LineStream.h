// The lines of a file, pipe or standard input, read a piece at a time so
// that a list of any length takes the same memory. A line ends at a line
// feed (not included) or at the end of the input; a line longer than the
// limit is given with `too_long` set and only its first `limit` bytes, the
// rest skipped up to its line feed; when none comes within `give_up` bytes
// of the line's start (an input of one endless line, /dev/zero), the
// reading fails.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace slopewright {

class LineStream {
 public:
  struct Line {
    std::string_view text;  // valid until the next call of Next
    std::size_t number;     // 1-based
    bool too_long;
  };

  // Reads `descriptor` (not closed here); `give_up` is at least `limit`.
  LineStream(int descriptor, std::size_t limit, std::size_t give_up);

  // The next line; nothing at the end of the input or after a read error.
  std::optional<Line> Next();

  // The system's reason a read failed, or "line N has no line feed within
  // M MiB"; empty while all is well.
  const std::string& Error() const { return error_; }

 private:
  // Reads another piece onto the buffer; false at the end or on an error.
  bool Fill();

  int descriptor_;
  std::size_t limit_;
  std::size_t give_up_;
  std::string buffer_;
  std::size_t start_ = 0;  // where the next line begins in buffer_
  std::size_t number_ = 0;
  bool ended_ = false;
  std::string error_;
};

}  // namespace slopewright
