/*
 * Checks how a browser's keydown report becomes key presses for the program, a command for the
 * host, or neither, and whether the page keeps the key from the browser. A table row holds one
 * report and its expected results; the single test translates the report, then passes both the
 * translation and the report to the function that decides who gets the key. The rows are
 * independent, as no event before the current one is handed over. Presses and ownership are
 * separate answers: Ctrl+C still translates to code 3 while the key stays with the browser.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "hosts/web/DomKeys.h"

namespace slopewright {

// Failures show presses as the key script would name them.
void PrintTo(const KeyPress& press, std::ostream* out) {
  // GoogleTest finds this overload by argument-dependent lookup, which is why it stands outside
  // the unnamed namespace. A press without a name prints its kind and its code, cast to int so
  // that a byte is written as a number and not as a character.
  if (std::optional<PcKey> key = FindPcKey(press.kind, press.code)) {
    *out << '{' << key->name << '}';
  } else {
    *out << (press.kind == PcKeyKind::kScanCode ? "scan " : "code ") << static_cast<int>(press.code);
  }
}

namespace {

// The kind is part of a press's meaning: Char(0x43) is the letter C, while Scan(0x43) is F9.
KeyPress Char(std::uint8_t code) { return {PcKeyKind::kCharacter, code}; }
KeyPress Scan(std::uint8_t code) { return {PcKeyKind::kScanCode, code}; }
constexpr KeyPress kBreak{PcKeyKind::kBreak, 0};

struct Case {
  const char* what;
  // The fields are the key's position, the text or name the layout gives it, the modifier bits and
  // whether the key is repeating.
  DomKeyDown key_down;
  std::vector<KeyPress> presses;
  // This is independent of the presses: Alt+Enter has none and is taken, while Ctrl+T has Char(20)
  // and is not.
  bool taken;
  // Rows that leave this out assert that no command results.
  KeyCommand command = KeyCommand::kNone;
};

constexpr std::uint8_t kNone = 0;
constexpr std::uint8_t kCtrl = kDomCtrl;
constexpr std::uint8_t kShift = kDomShift;
constexpr std::uint8_t kAlt = kDomAlt;
// AltGraph has its own bit because Windows reports Ctrl and Alt along with it. Q with all three
// must type @, whereas plain Alt+X must give a scan code.
constexpr std::uint8_t kAltGr = kDomAltGraph;
// The keypad rows differ in the key's name as well as in this bit: Numpad8 arrives as "8" with
// NumLock on and as "ArrowUp" with it off.
constexpr std::uint8_t kNumLock = kDomNumLock;

// What Chromium reports for each key (code, key, modifiers), the presses it
// means, and whether the page takes it from the browser (only then does the
// program get them).
// clang-format off
const std::vector<Case> kCases = {
    {"a letter", {"KeyA", "a", kNone, false}, {Char('a')}, true},
    {"a capital", {"KeyA", "A", kShift, false}, {Char('A')}, true},
    {"a digit", {"Digit1", "1", kNone, false}, {Char('1')}, true},
    {"the space bar (which would scroll the page)", {"Space", " ", kNone, false}, {Char(' ')}, true},
    {"a character with no key of its own", {"Quote", "\u00E9", kNone, false}, {Char(0x82)}, true},
    {"AltGr+Q on a German layout", {"KeyQ", "@", kAltGr, false}, {Char('@')}, true},
    {"AltGr+Q on Windows (Ctrl and Alt and AltGraph)", {"KeyQ", "@", kCtrl | kAlt | kAltGr, false}, {Char('@')}, true},
    {"a dead key types nothing yet", {"BracketLeft", "Dead", kNone, false}, {}, false},
    {"the euro sign has no byte", {"KeyE", "\u20AC", kAltGr, false}, {}, false},
    {"Enter", {"Enter", "Enter", kNone, false}, {Char(13)}, true},
    {"keypad Enter", {"NumpadEnter", "Enter", kNumLock, false}, {Char(13)}, true},
    {"Esc", {"Escape", "Escape", kNone, false}, {Char(27)}, true},
    {"Backspace (the browser's Back on some systems)", {"Backspace", "Backspace", kNone, false}, {Char(8)}, true},
    {"Tab (which would move the focus)", {"Tab", "Tab", kNone, false}, {Char(9)}, true},
    {"F9 (the menu reads its scan code)", {"F9", "F9", kNone, false}, {Scan(0x43)}, true},
    {"Shift+F1", {"F1", "F1", kShift, false}, {Scan(0x54)}, true},
    {"Ctrl+Right", {"ArrowRight", "ArrowRight", kCtrl, false}, {Scan(0x74)}, true},
    {"keypad 8 with NumLock on types 8", {"Numpad8", "8", kNumLock, false}, {Char('8')}, true},
    {"keypad 8 with NumLock off is Up", {"Numpad8", "ArrowUp", kNone, false}, {Scan(0x48)}, true},
    {"Alt+X", {"KeyX", "x", kAlt, false}, {Scan(0x2D)}, true},
    {"Alt+1", {"Digit1", "1", kAlt, false}, {Scan(0x78)}, true},
    {"Ctrl+A, the line editor's", {"KeyA", "a", kCtrl, false}, {Char(1)}, true},
    {"Ctrl+F, the line editor's (not the browser's Find)", {"KeyF", "f", kCtrl, false}, {Char(6)}, true},
    {"Ctrl+S, the line editor's", {"KeyS", "s", kCtrl, false}, {Char(19)}, true},
    {"Ctrl+C on a Cyrillic layout, the line editor's", {"KeyD", "\u0432", kCtrl, false}, {Char(4)}, true},
    {"Ctrl+C stays the browser's Copy", {"KeyC", "c", kCtrl, false}, {Char(3)}, false},
    {"Ctrl+T stays the browser's", {"KeyT", "t", kCtrl, false}, {Char(20)}, false},
    {"Ctrl+Tab has no code and stays the browser's", {"Tab", "Tab", kCtrl, false}, {}, false},
    {"Ctrl+Pause", {"Pause", "Pause", kCtrl, false}, {kBreak}, true},
    {"Ctrl+Pause as Windows names it", {"Pause", "Cancel", kCtrl, false}, {kBreak}, true},
    {"Ctrl+ScrollLock", {"ScrollLock", "ScrollLock", kCtrl, false}, {kBreak}, true},
    {"Ctrl+Shift+B", {"KeyB", "B", kCtrl | kShift, false}, {kBreak}, true},
    {"Pause alone", {"Pause", "Pause", kNone, false}, {}, false},
    {"a modifier key alone", {"ShiftLeft", "Shift", kShift, false}, {}, false},
    {"a held key repeats", {"Digit7", "7", kNone, true}, {Char('7')}, true},
    {"Alt+Enter toggles full screen", {"Enter", "Enter", kAlt, false}, {}, true, KeyCommand::kToggleFullScreen},
    {"Ctrl+Shift+S saves the picture, as PrintScreen", {"KeyS", "S", kCtrl | kShift, false}, {}, true, KeyCommand::kSaveScreenshot},
    {"Ctrl+Shift+C stays the browser's inspector", {"KeyC", "C", kCtrl | kShift, false}, {}, false, KeyCommand::kCopyText},
    {"Ctrl+Shift+L leaves the picture, the program gets nothing", {"KeyL", "L", kCtrl | kShift, false}, {}, true, KeyCommand::kLeavePicture},
    {"Ctrl+Shift+H plays the line, the program gets no backspace", {"KeyH", "H", kCtrl | kShift, false}, {}, true, KeyCommand::kHearLine},
    {"Ctrl+Shift+D stays the browser's", {"KeyD", "D", kCtrl | kShift, false}, {}, false, KeyCommand::kCopyDescription},
    {"Ctrl+[ is Esc, as on a PC", {"BracketLeft", "[", kCtrl, false}, {Char(27)}, true},
    {"an empty or unknown key", {"", "", kNone, false}, {}, false},
    {"a key name that is not one character", {"KeyA", "ab", kNone, false}, {}, false},
};
// clang-format on

TEST(DomKeys, WhatChromiumReportsAndWhoGetsIt) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const KeyTranslation got = TranslateDomKeyDown(c.key_down);
    EXPECT_EQ(got.presses, c.presses);
    // A command can be found even for a key the browser keeps, as with Ctrl+Shift+C, so it is
    // checked apart from the ownership below.
    EXPECT_EQ(got.command, c.command);
    EXPECT_EQ(ProgramTakesKey(got, c.key_down), c.taken);
  }
}

}  // namespace
}  // namespace slopewright
