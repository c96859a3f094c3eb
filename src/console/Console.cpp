/*
 * Turns key codes into typed lines and bytes into character cells on the shared screen. PeekTyped
 * and TakeTyped start ReadLine when the current line is used up; it feeds each code from NextKey
 * to a LineEditor and echoes the answer. Echoing only changes the screen, so a typed character
 * becomes visible when the console next has to wait.
 */
#include "console/Console.h"

#include "console/LineEditor.h"
#include "ending/Termination.h"
#include "screen/BitmapGlyphs.h"
#include "screen/Palette.h"

namespace slopewright {

namespace {
constexpr std::uint8_t kTextForeground = kLightGrey;
constexpr std::uint8_t kTextBackground = kBlack;
}  // namespace

Console::Console(Screen& screen, Host& host, Trace* trace) : screen_(screen), host_(host), trace_(trace) {}

void Console::PresentIfChanged() {
  if (!host_.ShowsPictures() || !screen_.Changed()) return;
  host_.Present(screen_.Picture());
  screen_.MarkPresented();
}

std::uint8_t Console::NextKey() {
  // Queued codes are consumed without presenting, so keys typed ahead show no picture in between.
  if (keys_.Empty() && !keys_.BreakPending()) {
    PresentIfChanged();
    host_.WaitForKey(keys_);
  }
  // Tested before Pop, because the wait can end with a break and an empty queue, and Pop needs a
  // code to take.
  if (keys_.BreakPending()) {
    keys_.Clear();
    Echo("^C\r\n");
    EndProgram(ExitStatus::kUserBreak);
  }
  const std::uint8_t code = keys_.Pop();
  if (trace_) trace_->Op("NextKey").Number("code", code);
  return code;
}

std::uint8_t Console::UpperKey(std::uint8_t code) {
  return (code >= 'a' && code <= 'z') ? static_cast<std::uint8_t>(code - 'a' + 'A') : code;
}

void Console::PauseMillis(std::uint16_t milliseconds) {
  if (trace_) trace_->Op("PauseMillis").Number("ms", milliseconds);
  if (milliseconds == 0) return;
  PresentIfChanged();
  host_.Pause(milliseconds, keys_);
}

void Console::ClearText() {
  if (trace_) trace_->Op("ClearText");
  // The corners are inclusive, 639 across and 399 down, so pixel rows from 400 on keep their
  // picture.
  screen_.Fill(0, 0, kColumns * kCellWidth - 1, kRows * kCellHeight - 1, kTextBackground);
  cursor_ = {};
  host_.ShowWords({.kind = DrawnWords::Kind::kClearText, .x = 0, .y = 0, .text = {}});
}

void Console::ReadLine() {
  // The editor takes its template limit from line_.end, which marks the previous line's end until
  // Enter replaces it.
  LineEditor editor(line_);
  host_.ShowTypedLine({});
  for (;;) {
    const LineEdit edit = editor.Press(NextKey());
    Echo(edit.echo);
    if (edit.line_ended) break;
    host_.ShowTypedLine(editor.Typed());
  }
  if (trace_) {
    std::string_view text = line_.Text();
    text.remove_suffix(2);  // CR LF
    trace_->Op("ReadLine").Text("text", text);
  }
}

std::uint8_t Console::PeekTyped() {
  // Even a bare Enter leaves CR LF, so after ReadLine the read position is on a byte of the line.
  if (line_.UsedUp()) ReadLine();
  return line_.bytes[line_.position];
}

std::uint8_t Console::TakeTyped() {
  const std::uint8_t code = PeekTyped();
  ++line_.position;
  return code;
}

bool Console::TakeTypedIf(std::uint8_t code) {
  // UsedUp comes first because bytes past the end are left over from earlier lines.
  if (line_.UsedUp() || line_.bytes[line_.position] != code) return false;
  ++line_.position;
  return true;
}

void Console::Echo(std::string_view bytes) {
  for (char byte : bytes) EchoByte(static_cast<std::uint8_t>(byte));
}

void Console::WriteProgramLine(std::string_view line) {
  host_.WriteOutput(line);
  Echo(line);
}

void Console::LineFeed() {
  if (cursor_.row + 1 < kRows) {
    ++cursor_.row;
    return;
  }
  // Scroll the text grid up one row and clear the new bottom row.
  screen_.MoveRows(kCellHeight, 0, (kRows - 1) * kCellHeight);
  screen_.Fill(0, (kRows - 1) * kCellHeight, kColumns * kCellWidth - 1, kRows * kCellHeight - 1, kTextBackground);
  host_.ShowWords({.kind = DrawnWords::Kind::kScrollText, .x = 0, .y = 0, .text = {}});
}

void Console::EchoByte(std::uint8_t code) {
  switch (code) {
    case '\r':
      cursor_.column = 0;
      return;
    case '\n':
      LineFeed();
      return;
    case '\b':
      // Only moves; the line editor erases a character by echoing backspace, blank, backspace.
      if (cursor_.column > 0) --cursor_.column;
      return;
    case 7:  // bell: no sound on this console
      return;
    default:
      break;
  }
  const Glyph8x16& glyph = kGlyphs8x16[code];
  const int left = cursor_.column * kCellWidth;
  const int top = cursor_.row * kCellHeight;
  screen_.PaintGlyph({left, top, glyph, kTextForeground, kTextBackground});
  const char byte = static_cast<char>(code);
  host_.ShowWords({.kind = DrawnWords::Kind::kCell, .x = cursor_.column, .y = cursor_.row, .text = {&byte, 1}});
  // Wraps as soon as column 79 is drawn, so the cursor never rests outside the grid; on row 24
  // this scrolls at once.
  if (++cursor_.column == kColumns) {
    cursor_.column = 0;
    LineFeed();
  }
}

}  // namespace slopewright
