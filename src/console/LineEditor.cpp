#include "console/LineEditor.h"

#include <algorithm>
#include <utility>

namespace slopewright {

namespace {

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kFirstPrintable = 32;

enum class EditAction : std::uint8_t {
  kAppend,
  kRemoveLast,
  kRemoveAll,
  kCopyOne,
  kCopyRest,
  kEndLine,
  kSkipScanCode,
  kIgnore,
};

struct ControlKey {
  std::uint8_t code;
  EditAction action;
};

// The control codes the editor acts on; every other code below 32 is ignored.
// clang-format off
constexpr ControlKey kControlKeys[] = {
    {0,  EditAction::kSkipScanCode},  // a key without a character code
    {1,  EditAction::kRemoveAll},     // Ctrl+A
    {4,  EditAction::kCopyOne},       // Ctrl+D
    {6,  EditAction::kCopyRest},      // Ctrl+F
    {8,  EditAction::kRemoveLast},    // Backspace, Ctrl+H
    {13, EditAction::kEndLine},       // Enter
    {19, EditAction::kRemoveLast},    // Ctrl+S
    {27, EditAction::kRemoveAll},     // Esc
};
// clang-format on

constexpr EditAction ActionFor(std::uint8_t code) {
  if (code >= kFirstPrintable) return EditAction::kAppend;
  for (const ControlKey& key : kControlKeys) {
    if (key.code == code) return key.action;
  }
  return EditAction::kIgnore;
}

constexpr bool Printable(std::uint8_t code) { return code >= kFirstPrintable; }

static_assert(LineBuffer::kMaxCharacters + 2 <= LineBuffer::kCapacity);

}  // namespace

LineEdit LineEditor::Press(std::uint8_t code) {
  echo_.clear();
  bool line_ended = false;
  // The second code of a two-code key is ignored whatever it is.
  const EditAction action = std::exchange(skipping_scan_code_, false) ? EditAction::kIgnore : ActionFor(code);
  switch (action) {
    case EditAction::kAppend:
      Append(code);
      break;
    case EditAction::kRemoveLast:
      if (length_ > 0) RemoveLast();
      break;
    case EditAction::kRemoveAll:
      while (length_ > 0) RemoveLast();
      break;
    case EditAction::kCopyOne:
      CopyFromTemplate();
      break;
    case EditAction::kCopyRest:
      while (CopyFromTemplate()) {
      }
      break;
    case EditAction::kEndLine:
      EndLine();
      line_ended = true;
      break;
    case EditAction::kSkipScanCode:
      skipping_scan_code_ = true;
      break;
    case EditAction::kIgnore:
      break;
  }
  return {std::move(echo_), line_ended};
}

// Appends a printable code if the line has room; false when it had none.
bool LineEditor::Append(std::uint8_t code) {
  if (length_ >= LineBuffer::kMaxCharacters) return false;
  line_.bytes[length_++] = code;
  template_end_ = std::max(template_end_, length_);
  echo_ += static_cast<char>(code);
  return true;
}

void LineEditor::RemoveLast() {
  --length_;
  echo_ += "\b \b";
}

// Copies the template character at the current length; false when the
// template has ended, the character is not printable, or the line is full.
bool LineEditor::CopyFromTemplate() {
  if (length_ >= template_end_) return false;
  const std::uint8_t code = line_.bytes[length_];
  if (!Printable(code)) return false;
  return Append(code);
}

// The 126-character limit leaves room for CR LF in the 128-byte buffer.
void LineEditor::EndLine() {
  echo_ += "\r\n";
  line_.bytes[length_] = kCarriageReturn;
  line_.bytes[length_ + 1] = kLineFeed;
  line_.end = length_ + 2;
  line_.position = 0;
}

}  // namespace slopewright
