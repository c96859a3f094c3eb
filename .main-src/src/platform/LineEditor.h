// The console's line editor: collects one typed line into the line buffer,
// with echo at the text cursor and a template taken from the previous line.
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
// Ctrl+Break is acted on by Console::NextKey and ends the program.
//
// The template is the buffer's content from the current length up to the
// template limit. A line starts with the limit at the previous line's end, CR
// LF included (0 before the first line); whenever the line grows past the
// limit, the limit follows it. Removing characters leaves them in the buffer,
// so Ctrl+D and Ctrl+F bring them back.
// Example: after "12.5" Enter, a new line of Ctrl+F Enter gives "12.5" again;
// "345" Esc Ctrl+D gives "3", then Ctrl+F gives "345".
#pragma once

#include "platform/LineBuffer.h"

namespace slopewright {

class Console;

// Reads keys from the console until Enter and leaves the line, CR LF
// included, at the start of the buffer with the read position at 0.
void EditLine(Console& console, LineBuffer& line);

}  // namespace slopewright
