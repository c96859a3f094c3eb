// The lines of a file, pipe or standard input, read a piece at a time so
// that a list of any length takes the same memory. A line ends at a line
// feed (not included) or at the end of the input; a line longer than the
// limit is given with `too_long` set and only its first `limit` bytes, the
// rest skipped.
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

  // Reads `descriptor` (not closed here).
  LineStream(int descriptor, std::size_t limit);

  // The next line; nothing at the end of the input or after a read error.
  std::optional<Line> Next();

  // The system's reason a read failed; empty while none has.
  const std::string& Error() const { return error_; }

 private:
  // Reads another piece onto the buffer; false at the end or on an error.
  bool Fill();

  int descriptor_;
  std::size_t limit_;
  std::string buffer_;
  std::size_t start_ = 0;  // where the next line begins in buffer_
  std::size_t number_ = 0;
  bool ended_ = false;
  std::string error_;
};

}  // namespace slopewright
