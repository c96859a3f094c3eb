// The text console and keyboard, sharing the screen with the graphics. Its
// 80 x 25 grid of 8 x 16 cells is drawn over the picture in the start-up
// attribute, light grey on black. Keys come from the host through a queue
// the console owns; typed lines are kept in its line buffer.
//
// Nothing drawn, by the console or the graphics surface, is visible until the
// console presents the picture: it does so at every wait (a key read that
// has to wait, a pause longer than zero) and once more at the end of the
// program.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/DrawnLine.h"
#include "console/Host.h"
#include "console/KeyQueue.h"
#include "console/LineBuffer.h"
#include "console/TextGrid.h"
#include "screen/Screen.h"
#include "trace/Trace.h"

namespace slopewright {

class Console {
 public:
  static constexpr int kColumns = TextGrid::kColumns;
  static constexpr int kRows = TextGrid::kRows;
  static constexpr int kCellWidth = TextGrid::kCellWidth;
  static constexpr int kCellHeight = TextGrid::kCellHeight;

  // Draws on `screen`, which must outlive the console.
  Console(Screen& screen, Host& host, Trace* trace);

  // Waits for a key and returns its code without echo; a key with no
  // character code gives 0, then its scan code on the next call. A pending
  // break is acted on here: queued keys are discarded, "^C" CR LF is echoed
  // and the program ends with status 255.
  std::uint8_t NextKey();

  // a-z become A-Z; every other code is returned unchanged.
  static std::uint8_t UpperKey(std::uint8_t code);

  // Waits about that many milliseconds without reading keys: keys typed
  // meanwhile stay queued, and a break waits for the next key read.
  void PauseMillis(std::uint16_t milliseconds);

  // Clears the text grid and puts the cursor in the top-left cell.
  void ClearText();

  // Collects one typed line with echo and the editing keys of LineEditor.h
  // into the line buffer, CR LF included, and starts reading it from its
  // first character.
  void ReadLine();

  // Typed characters, for reading numbers. The read position moves through
  // the current line and stays where it was left from one read to the next.
  // PeekTyped returns the character at the read position and TakeTyped
  // returns it and moves past it; both first read a new line (ReadLine) when
  // the current one is used up. TakeTypedIf takes the next character only if
  // the current line still holds one and it is `code`; it never reads a line.
  std::uint8_t PeekTyped();
  std::uint8_t TakeTyped();
  bool TakeTypedIf(std::uint8_t code);

  // The line buffer as it stands, to look at.
  const LineBuffer& TypedLine() const { return line_; }

  // Echoes bytes at the text cursor: printable codes draw a cell and move
  // right (wrapping after column 80), CR goes to column 1, LF one row down
  // (scrolling on row 25), backspace one cell left but not past column 1.
  void Echo(std::string_view bytes);

  // Writes one of the program's own lines: on standard output and at the cursor.
  void WriteProgramLine(std::string_view line);

  struct Cursor {
    int column = 0;
    int row = 0;
  };
  Cursor CursorPosition() const { return cursor_; }

  // True when a key code is queued, so the next NextKey returns without
  // waiting.
  bool KeysQueued() const { return !keys_.Empty(); }

  // Tells the host what the waits from here on are for (see WaitDescription).
  void DescribeWaits(const WaitDescription& wait) { host_.DescribeWaits(wait); }

  // Tells the host what the graph drew (see DrawnLine).
  void DescribeLine(const DrawnLine& line) { host_.DescribeLine(line); }
  // Whether the host wants the line described at all.
  bool DescribesLines() const { return host_.DescribesLines(); }

  // Hands the picture to the host if it changed since it was last shown and
  // the host shows pictures. Every wait does this first; the termination
  // sequence does it last.
  void PresentIfChanged();

 private:
  void EchoByte(std::uint8_t code);
  void LineFeed();

  Screen& screen_;
  Host& host_;
  Trace* trace_;
  KeyQueue keys_;
  LineBuffer line_;
  Cursor cursor_;
};

}  // namespace slopewright
