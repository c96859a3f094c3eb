// The console's line editor: builds one typed line in the line buffer from
// key codes, with a template taken from the previous line.
//
// Keys:
//   32-255             appended and echoed while the line holds fewer than
//                      126 characters, otherwise ignored
//   8 (Backspace, Ctrl+H), 19 (Ctrl+S)
//                      removes the last character, echoing BS, blank, BS
//   27 (Esc), 1 (Ctrl+A)
//                      removes every character, each echoed as BS, blank, BS
//   4 (Ctrl+D)         copies the template character at the current length
//                      if it is printable (32-255), and echoes it
//   6 (Ctrl+F)         copies template characters until the template ends or
//                      a non-printable one is met
//   13 (Enter)         echoes CR LF, appends 13 10 and ends the line
//   0 then a scan code (function and cursor keys): both codes ignored
//   every other code below 32, Ctrl+Z included: ignored
// Ctrl+Break never reaches the editor: the console's key read acts on it.
//
// The template is the buffer's content from the current length up to the
// template limit. A line starts with the limit at the previous line's end, CR
// LF included (0 before the first line); whenever the line grows past the
// limit, the limit follows it. Removing characters leaves them in the buffer,
// so Ctrl+D and Ctrl+F bring them back.
// Example: after "12.5" Enter, a new line of Ctrl+F Enter gives "12.5" again;
// "345" Esc Ctrl+D gives "3", then Ctrl+F gives "345".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/LineBuffer.h"

namespace slopewright {

// What one key did to the line: the bytes to echo at the text cursor, and
// whether the key ended the line.
struct LineEdit {
  std::string echo;
  bool line_ended = false;
};

// The editing of one line. It reads no keys and draws nothing: the console
// hands it each key code and echoes what it answers, so the editor's state
// (the length typed and the template's end) is its own.
class LineEditor {
 public:
  // Starts a new line at the beginning of `line`, whose earlier content is
  // the template.
  explicit LineEditor(LineBuffer& line) : line_(line), template_end_(line.end) {}

  // Acts on one key code as listed above. Enter ends the line: it is then
  // at the start of the buffer, CR LF included, with the read position at 0,
  // and the editor is done.
  LineEdit Press(std::uint8_t code);

  // The characters typed so far, without the CR LF that ends the line.
  std::string_view Typed() const { return {reinterpret_cast<const char*>(line_.bytes.data()), length_}; }

 private:
  bool Append(std::uint8_t code);
  bool CopyFromTemplate();
  void RemoveLast();
  void EndLine();

  LineBuffer& line_;
  std::size_t length_ = 0;
  std::size_t template_end_;
  bool skipping_scan_code_ = false;  // the code after a 0 is ignored too
  std::string echo_;                 // what the key being acted on echoes
};

}  // namespace slopewright
