// Turns a host's keyboard events into PC key presses; the window and the
// browser page both translate through here. A key press is
// taken either from the key itself (Enter, Esc, Backspace, Tab, function and
// cursor keys, Ctrl and Alt combinations) or from the text it types (every
// character), never from both: the text that follows a key taken from the key
// itself is dropped. Characters come only from text, mapped to code page 437,
// so keyboard layouts, AltGr and dead keys work as the desktop composes them.
// Physical keys are named by their USB HID usage, as in kPhysicalKeys.
//
// The translation of an event depends only on the event and the one before
// it, so whole sequences can be checked without a display.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "keyboard/PcKeys.h"
#include "keyboard/PhysicalKeys.h"

namespace slopewright {

// The modifiers held while a key went down. Right Alt is AltGr on most
// European layouts, so it sets both `alt` and `alt_gr`.
struct KeyModifiers {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;     // either Alt
  bool alt_gr = false;  // Right Alt, or the browser's AltGraph
  bool num_lock = false;
};

// One keyboard event, as much of it as the translation needs.
struct KeyEvent {
  enum class Kind : std::uint8_t { kNone, kKeyDown, kKeyUp, kText };
  Kind kind = Kind::kNone;
  std::uint16_t usage = 0;  // the physical key; 0 when unknown
  char letter = 0;          // the letter a-z the layout puts on the key, 0 for none
  KeyModifiers modifiers;
  bool repeat = false;  // the key is being held
  std::string text;     // UTF-8, for kText
};

// Things the host does itself; the program never sees these keys.
// kLeavePicture moves the keyboard's focus from the picture to what is
// around it (the page's buttons), so a run that takes Tab traps no one.
// kCopyDescription copies the drawn line's description (DrawnLine.h) and
// kHearLine plays the line as sound (the page's).
enum class KeyCommand : std::uint8_t {
  kNone,
  kToggleFullScreen,
  kSaveScreenshot,
  kCopyText,
  kToggleScaling,
  kLeavePicture,
  kCopyDescription,
  kHearLine,
};

// The hosts' own chords, Ctrl+Shift with a letter (with no Alt). A PC
// gives Ctrl+Shift+letter the code of Ctrl+letter, so the program loses
// nothing by them. Ctrl+Shift+B is a break, for keyboards with neither
// Pause nor ScrollLock; the others are commands the host carries out. The
// window acts on those marked `in_window` (Ctrl+Shift+L and Ctrl+Shift+H
// are only the page's), and its manual page's key table lists exactly those.
struct CtrlShiftChord {
  char letter;         // a-z: the key marked with it, whatever the layout
  bool breaks;         // the chord is a break, not a command
  KeyCommand command;  // what the host does (kNone for the break)
  bool in_window;      // the window acts on it
};
// clang-format off
inline constexpr CtrlShiftChord kCtrlShiftChords[] = {
    {'b', true,  KeyCommand::kNone,             true},
    {'c', false, KeyCommand::kCopyText,         true},
    {'d', false, KeyCommand::kCopyDescription,  true},
    {'f', false, KeyCommand::kToggleScaling,    true},
    {'h', false, KeyCommand::kHearLine,         false},
    {'l', false, KeyCommand::kLeavePicture,     false},
    {'s', false, KeyCommand::kSaveScreenshot,   true},
};
// clang-format on

struct KeyTranslation {
  std::vector<KeyPress> presses;  // in the order typed
  KeyCommand command = KeyCommand::kNone;
  friend bool operator==(const KeyTranslation&, const KeyTranslation&) = default;
};

// What `event` means, given the keyboard event that came just before it
// (kNone for the first). Examples, on a German layout:
//   key down Q with Right Alt, then text "@"   -> '@' once
//   key down A with Left Alt, then text "a"    -> 0, 0x1E (Alt+A)
//   text "é" with no key down before it         -> 0x82
//   key down Pause with Ctrl                    -> a break
//   key down C with Ctrl and Shift              -> the command kCopyText
//   key down S with Ctrl and Shift              -> kSaveScreenshot, as PrintScreen
KeyTranslation TranslateKeyEvent(const KeyEvent& event, const KeyEvent& previous);

// The code page 437 byte typed for a character: its own byte in 32-255, or
// the byte of a look-alike for a few characters code page 437 lacks (Greek
// beta and mu); nothing for the rest (the euro sign, the section sign).
std::optional<std::uint8_t> TypedByte(char32_t character);

}  // namespace slopewright
