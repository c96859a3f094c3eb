/*
 * Replays the key and text events a host window sends and checks which PC key presses and which
 * window command they become. Compile-time helpers look up physical keys for the tables of cases,
 * and small builders turn those keys into events. TranslateAll then feeds the events to
 * TranslateKeyEvent in order, each with the event before it, because whether a text counts as
 * typing can depend on the key that came just before. One test replays whole sequences, one sends
 * single key-downs that must give a code without any text, and the last types each character of
 * code page 437 from 32 up.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard/KeyTranslator.h"
#include "keyboard/PhysicalKeys.h"
#include "text/CodePage437.h"
#include "text/Utf8.h"

namespace slopewright {

// Failures show presses as the key script would name them.
void PrintTo(const KeyPress& press, std::ostream* out) {
  // Named keys are tried first, so Enter shows as a name rather than as code 13. Only codes 32 to
  // 126 are then printed as characters, and the rest fall back to a number.
  if (std::optional<PcKey> key = FindPcKey(press.kind, press.code)) {
    *out << '{' << key->name << '}';
  } else if (press.kind == PcKeyKind::kCharacter && press.code >= 32 && press.code < 127) {
    *out << '\'' << static_cast<char>(press.code) << '\'';
  } else {
    *out << (press.kind == PcKeyKind::kScanCode ? "scan " : "code ") << static_cast<int>(press.code);
  }
}

namespace {

// A key as a host reports it: the physical key, and the letter a-z the
// layout puts on it (0 for none).
struct Key {
  // Identifies the key by its place on the keyboard, whatever the layout prints on it.
  std::uint16_t usage;
  // The letter has priority over the place. The key a US layout marks Y, reported with the letter
  // z, must give Ctrl+Z (26), not Ctrl+Y (25). With 0 the place decides, so the Cyrillic key in
  // the C position still gives Ctrl+C (3).
  char letter = 0;
};

// The listed key the browser calls `dom_code`, which types no letter; a
// name missing from kPhysicalKeys does not compile.
consteval Key Physical(std::string_view dom_code) {
  for (const PhysicalKey& key : kPhysicalKeys) {
    // Only the usage is filled in, so the letter stays 0.
    if (key.dom_code == dom_code) return {key.usage};
  }
  // A throw can't be part of a constant expression, so reaching it makes the compiler reject the
  // call instead of letting a test fail later.
  throw "not a key of kPhysicalKeys";
}

// The key marked with `letter` on a US layout, which names it by that letter.
consteval Key Letter(char letter) {
  for (const PhysicalKey& key : kPhysicalKeys) {
    // The role is tested before the name is indexed because keys of other roles may have an empty
    // name, whose first character must not be read.
    if (key.role == KeyRole::kLetter && key.name[0] == letter) return {key.usage, letter};
  }
  throw "not a letter a-z";
}

// The key marked with `letter` on a Cyrillic layout, which names it by a
// Cyrillic letter, so by no letter a-z.
consteval Key Cyrillic(char letter) { return {Letter(letter).usage}; }

// Keys kPhysicalKeys leaves out (they type their text, or only modify),
// by their USB HID usage.
constexpr Key kLeftCtrlKey{0xE0};
// A modifier's own key-down must give no press. The Alt+a row starts with this key and still
// expects a single scan code.
constexpr Key kLeftAltKey{0xE2};
constexpr Key kRightAltKey{0xE6};
constexpr Key kMinusKey{0x2D};
// Types the same text as the main minus key but has its own usage, so both routes to "-" are
// covered.
constexpr Key kKeypadMinusKey{0x56};

// A German layout puts Z on the key a US one marks Y.
constexpr Key kGermanZ{Letter('y').usage, 'z'};
// A French layout names the key marked 0 by its unshifted character, a
// grave: no letter a-z.
constexpr Key kFrenchZero = Physical("Digit0");

constexpr KeyModifiers kNoModifiers{};
constexpr KeyModifiers kCtrl{.ctrl = true};
constexpr KeyModifiers kShift{.shift = true};
constexpr KeyModifiers kAlt{.alt = true};                       // Left Alt
// Sets alt as well as alt_gr, so the translator must look at alt_gr to tell typing from an Alt
// shortcut. Right Alt with 8 and the text "[" types "[", while Left Alt with a gives scan code
// 0x1E and its text is dropped.
constexpr KeyModifiers kRightAlt{.alt = true, .alt_gr = true};  // AltGr on most European layouts
// Describes the state of the lock, not a held key. With it on, keypad 8 waits for its text; with
// it off, the same key gives scan code 0x48 at once.
constexpr KeyModifiers kNumLock{.num_lock = true};

// Merges field by field, so a field added to KeyModifiers has to be added here too, or combined
// modifiers would silently lose it. It must stay constexpr for the constant below.
constexpr KeyModifiers operator|(KeyModifiers a, KeyModifiers b) {
  return {.ctrl = a.ctrl || b.ctrl,
          .shift = a.shift || b.shift,
          .alt = a.alt || b.alt,
          .alt_gr = a.alt_gr || b.alt_gr,
          .num_lock = a.num_lock || b.num_lock};
}

// Windows reports AltGr as Left Ctrl + Right Alt.
constexpr KeyModifiers kAltGrWindows = kCtrl | kRightAlt;

// Down, Repeat and Up all build their events here, so they differ only in kind and the repeat
// flag. The text is left at its default.
KeyEvent KeyAt(KeyEvent::Kind kind, Key key, KeyModifiers modifiers, bool repeat) {
  KeyEvent event;
  event.kind = kind;
  event.usage = key.usage;
  event.letter = key.letter;
  event.modifiers = modifiers;
  event.repeat = repeat;
  return event;
}
// The modifiers are those in force at the event, including the key itself if it is one: Left Alt
// goes down with kAlt, and its release is sent with none.
KeyEvent Down(Key key, KeyModifiers modifiers = kNoModifiers) {
  return KeyAt(KeyEvent::Kind::kKeyDown, key, modifiers, false);
}
// A host repeats a held key as further key-downs with this flag set. Held cursor and character
// keys must go on giving presses, but a repeated Alt+Enter must not toggle full screen again.
KeyEvent Repeat(Key key, KeyModifiers modifiers = kNoModifiers) {
  return KeyAt(KeyEvent::Kind::kKeyDown, key, modifiers, true);
}
KeyEvent Up(Key key, KeyModifiers modifiers = kNoModifiers) {
  return KeyAt(KeyEvent::Kind::kKeyUp, key, modifiers, false);
}
// The text is UTF-8 and may hold several characters. No modifiers are set on the event, so the
// translator can learn that Ctrl was held only from the key event before it.
KeyEvent Text(const std::string& text) {
  KeyEvent event;
  event.kind = KeyEvent::Kind::kText;
  event.text = text;
  return event;
}

KeyPress Char(std::uint8_t code) { return {PcKeyKind::kCharacter, code}; }
KeyPress Scan(std::uint8_t code) { return {PcKeyKind::kScanCode, code}; }
constexpr KeyPress kBreak{PcKeyKind::kBreak, 0};

// Feeds the events in order, as a host does, and collects what they mean.
KeyTranslation TranslateAll(const std::vector<KeyEvent>& events) {
  KeyTranslation all;
  // The first event has no predecessor, so it is paired with a default event. Text sent first must
  // still be typed, as the row with "-1.5e3" expects.
  KeyEvent previous;
  for (const KeyEvent& event : events) {
    KeyTranslation one = TranslateKeyEvent(event, previous);
    all.presses.insert(all.presses.end(), one.presses.begin(), one.presses.end());
    // Keeps the last real command. Ctrl+Shift+C is followed by the text "C", which carries no
    // command, and assigning without this test would wipe out the copy.
    if (one.command != KeyCommand::kNone) all.command = one.command;
    // Key-ups count as predecessors too. After F9 goes down and up, the text "x" follows the
    // key-up, so the row expects both scan code 0x43 and "x".
    previous = event;
  }
  return all;
}

// A run of events and everything it must lead to. The pitfall text labels failures.
struct Sequence {
  const char* pitfall;
  std::vector<KeyEvent> events;
  // The presses of the whole run in order, not per event. A held 7 sent as three key-downs, each
  // with its text, must give three presses, not six.
  std::vector<KeyPress> presses;
  // A row that leaves this out still checks that no command is given.
  KeyCommand command = KeyCommand::kNone;
};

// clang-format off
const std::vector<Sequence> kSequences = {
    {"Alt+a also sends the text a", {Down(kLeftAltKey, kAlt), Down(Letter('a'), kAlt), Text("a"), Up(Letter('a'), kAlt), Up(kLeftAltKey)}, {Scan(0x1E)}},
    {"Ctrl+- also sends the text -", {Down(kLeftCtrlKey, kCtrl), Down(kMinusKey, kCtrl), Text("-")}, {}},
    {"Ctrl+digit also sends the digit", {Down(Physical("Digit2"), kCtrl), Text("2")}, {}},
    {"Ctrl+C on a Cyrillic layout", {Down(Cyrillic('c'), kCtrl), Text("\u0441")}, {Char(3)}},
    {"Ctrl+C is an ordinary key", {Down(Letter('c'), kCtrl)}, {Char(3)}},
    {"a dead key, then e", {Down(Physical("BracketLeft")), Up(Physical("BracketLeft")), Down(Letter('e')), Text("\u00EA"), Up(Letter('e'))}, {Char(0x88)}},
    {"AltGr+Q on X11 (Right Alt)", {Down(kRightAltKey, kRightAlt), Down(Letter('q'), kRightAlt), Text("@")}, {Char('@')}},
    {"AltGr+Q on Windows (Left Ctrl + Right Alt)", {Down(Letter('q'), kAltGrWindows), Text("@")}, {Char('@')}},
    {"text with no key down before it", {Up(Letter('a')), Text("\u00E9")}, {Char(0x82)}},
    {"text right after a key that gave its own press", {Down(Physical("F9")), Up(Physical("F9")), Text("x")}, {Scan(0x43), Char('x')}},
    {"several characters in one text event", {Text("-1.5e3")}, {Char('-'), Char('1'), Char('.'), Char('5'), Char('e'), Char('3')}},
    {"the key and its text are one key", {Down(Physical("Digit1")), Text("1"), Up(Physical("Digit1"))}, {Char('1')}},
    {"keypad 8 with NumLock on", {Down(Physical("Numpad8"), kNumLock), Text("8")}, {Char('8')}},
    {"keypad 8 with NumLock off", {Down(Physical("Numpad8"))}, {Scan(0x48)}},
    {"keypad point with NumLock off", {Down(Physical("NumpadDecimal"))}, {Scan(0x53)}},
    {"keypad 5 with NumLock off", {Down(Physical("Numpad5"))}, {}},
    {"Shift+keypad 4 with NumLock on", {Down(Physical("Numpad4"), kNumLock | kShift)}, {Scan(0x4B)}},
    {"Ctrl+keypad 4 with NumLock on", {Down(Physical("Numpad4"), kNumLock | kCtrl)}, {Scan(0x73)}},
    {"keypad minus", {Down(kKeypadMinusKey), Text("-")}, {Char('-')}},
    {"keypad Enter", {Down(Physical("NumpadEnter"), kNumLock)}, {Char(13)}},
    {"a held character key repeats", {Down(Physical("Digit7")), Text("7"), Repeat(Physical("Digit7")), Text("7"), Repeat(Physical("Digit7")), Text("7")}, {Char('7'), Char('7'), Char('7')}},
    {"a held cursor key repeats", {Down(Physical("ArrowLeft")), Repeat(Physical("ArrowLeft"))}, {Scan(0x4B), Scan(0x4B)}},
    {"Ctrl+Pause", {Down(kLeftCtrlKey, kCtrl), Down(Physical("Pause"), kCtrl)}, {kBreak}},
    {"Ctrl+ScrollLock", {Down(Physical("ScrollLock"), kCtrl)}, {kBreak}},
    {"Ctrl+Shift+B", {Down(Letter('b'), kCtrl | kShift), Text("B")}, {kBreak}},
    {"Ctrl+Shift+B on a Cyrillic layout", {Down(Cyrillic('b'), kCtrl | kShift)}, {kBreak}},
    {"Pause alone", {Down(Physical("Pause"))}, {}},
    {"Alt+Enter toggles full screen", {Down(Physical("Enter"), kAlt)}, {}, KeyCommand::kToggleFullScreen},
    {"a held Alt+Enter toggles once", {Repeat(Physical("Enter"), kAlt)}, {}},
    {"PrintScreen saves a picture", {Down(Physical("PrintScreen"))}, {}, KeyCommand::kSaveScreenshot},
    {"Ctrl+Shift+C copies, and its text is not typed", {Down(Letter('c'), kCtrl | kShift), Text("C")}, {}, KeyCommand::kCopyText},
    {"Ctrl+Shift+C on a Cyrillic layout", {Down(Cyrillic('c'), kCtrl | kShift)}, {}, KeyCommand::kCopyText},
    {"Ctrl+Shift+D copies the description", {Down(Letter('d'), kCtrl | kShift), Text("D")}, {}, KeyCommand::kCopyDescription},
    {"Ctrl+Shift+H gives the program nothing", {Down(Letter('h'), kCtrl | kShift), Text("H")}, {}, KeyCommand::kHearLine},
    {"Ctrl+Shift+F switches the scaling", {Down(Letter('f'), kCtrl | kShift)}, {}, KeyCommand::kToggleScaling},
    {"Ctrl+Shift+S saves a picture, as PrintScreen", {Down(Letter('s'), kCtrl | kShift), Text("S")}, {}, KeyCommand::kSaveScreenshot},
    {"Ctrl+Shift+S on a Cyrillic layout", {Down(Cyrillic('s'), kCtrl | kShift)}, {}, KeyCommand::kSaveScreenshot},
    {"a held Ctrl+Shift+S saves once", {Repeat(Letter('s'), kCtrl | kShift)}, {}},
    {"Ctrl+S without Shift still removes a character", {Down(Letter('s'), kCtrl), Text("s")}, {Char(19)}},
    {"Ctrl+Shift+L leaves the picture", {Down(Letter('l'), kCtrl | kShift)}, {}, KeyCommand::kLeavePicture},
    {"a held Ctrl+Shift+F switches once", {Repeat(Letter('f'), kCtrl | kShift)}, {}},
    {"Ctrl+Alt+Shift+C is not the copy key", {Down(Letter('c'), kCtrl | kShift | kAlt)}, {Scan(0x2E)}},
    {"Ctrl+[ is Esc, and its text is not typed", {Down(Physical("BracketLeft"), kCtrl), Text("[")}, {Char(27)}},
    {"AltGr+8 on a German layout types [", {Down(Physical("Digit8"), kRightAlt), Text("[")}, {Char('[')}},
    {"the [ key types its text", {Down(Physical("BracketLeft")), Text("[")}, {Char('[')}},
    {"the euro sign has no byte", {Down(Letter('e'), kRightAlt), Text("\u20AC")}, {}},
    {"the section sign has no byte", {Text("\u00A7"), Text("\u00B6"), Text("\u00A4")}, {}},
    {"Greek beta and mu type their look-alikes", {Text("\u03B2\u03BC\u00B5")}, {Char(0xE1), Char(0xE6), Char(0xE6)}},
    {"malformed UTF-8 types nothing", {Text("\xC3"), Text("\xFF")}, {}},
};
// clang-format on

TEST(KeyTranslator, KnownPitfalls) {
  for (const Sequence& sequence : kSequences) {
    SCOPED_TRACE(sequence.pitfall);
    // TranslateAll starts each row with its own empty predecessor, so rows do not affect one
    // another and can be reordered freely.
    const KeyTranslation got = TranslateAll(sequence.events);
    EXPECT_EQ(got.presses, sequence.presses);
    // Presses and command are checked separately because a chord may wrongly give both.
    // Ctrl+Shift+C must give only the command, and with Alt added only scan code 0x2E.
    EXPECT_EQ(got.command, sequence.command);
  }
}

// One key-down with no text event after it, for keys whose code must come from the key itself.
struct SingleKey {
  const char* key;
  Key physical;
  // The same key can change code or even kind with its modifiers: Enter gives 13 but 10 with Ctrl,
  // and Tab gives character 9 but scan code 0x0F with Shift.
  KeyModifiers modifiers;
  // Function keys take runs of ten codes. Shift+F1 is 0x54 and Ctrl+F10 is 0x67, twenty codes in
  // all, and Alt+F1 follows at 0x68. F11 and F12 stand apart at 0x85 and 0x86.
  KeyPress press;
};

// clang-format off
const std::vector<SingleKey> kSingleKeys = {
    {"Enter", Physical("Enter"), kNoModifiers, Char(13)},
    {"Shift+Enter", Physical("Enter"), kShift, Char(13)},
    {"Esc", Physical("Escape"), kNoModifiers, Char(27)},
    {"Backspace", Physical("Backspace"), kNoModifiers, Char(8)},
    {"Tab", Physical("Tab"), kNoModifiers, Char(9)},
    {"Ctrl+Enter", Physical("Enter"), kCtrl, Char(10)},
    {"Ctrl+keypad Enter", Physical("NumpadEnter"), kCtrl, Char(10)},
    {"Ctrl+Backspace", Physical("Backspace"), kCtrl, Char(127)},
    {"Shift+Tab", Physical("Tab"), kShift, Scan(0x0F)},
    {"Ctrl+A", Letter('a'), kCtrl, Char(1)},
    {"Ctrl+Z", Letter('z'), kCtrl, Char(26)},
    {"Ctrl+Z on a German layout (the key marked Z)", kGermanZ, kCtrl, Char(26)},
    {"F1", Physical("F1"), kNoModifiers, Scan(0x3B)},
    {"F10", Physical("F10"), kNoModifiers, Scan(0x44)},
    {"F11", Physical("F11"), kNoModifiers, Scan(0x85)},
    {"F12", Physical("F12"), kNoModifiers, Scan(0x86)},
    {"Shift+F1", Physical("F1"), kShift, Scan(0x54)},
    {"Ctrl+F10", Physical("F10"), kCtrl, Scan(0x67)},
    {"Alt+F1", Physical("F1"), kAlt, Scan(0x68)},
    {"Home", Physical("Home"), kNoModifiers, Scan(0x47)},
    {"PgDn", Physical("PageDown"), kNoModifiers, Scan(0x51)},
    {"Ins", Physical("Insert"), kNoModifiers, Scan(0x52)},
    {"Del", Physical("Delete"), kNoModifiers, Scan(0x53)},
    {"Shift+Left", Physical("ArrowLeft"), kShift, Scan(0x4B)},
    {"Ctrl+Right", Physical("ArrowRight"), kCtrl, Scan(0x74)},
    {"Ctrl+End", Physical("End"), kCtrl, Scan(0x75)},
    {"Ctrl+PgUp", Physical("PageUp"), kCtrl, Scan(0x84)},
    {"Alt+Q", Letter('q'), kAlt, Scan(0x10)},
    {"Alt+M", Letter('m'), kAlt, Scan(0x32)},
    {"Alt+1", Physical("Digit1"), kAlt, Scan(0x78)},
    {"Alt+0 on a French layout (the key marked 0)", kFrenchZero, kAlt, Scan(0x81)},
};
// clang-format on

TEST(KeyTranslator, KeysThatGiveTheirOwnCode) {
  for (const SingleKey& key : kSingleKeys) {
    SCOPED_TRACE(key.key);
    const KeyTranslation got = TranslateAll({Down(key.physical, key.modifiers)});
    // Compares with a list of exactly one press, so a missing or doubled press fails as well as a
    // wrong code. The command is not checked here.
    EXPECT_EQ(got.presses, std::vector<KeyPress>{key.press});
  }
}

// Every byte from 32 to 255 can be typed as the character it shows.
TEST(KeyTranslator, EveryPrintableByteCanBeTyped) {
  // Starts at 32 because the symbols shown for lower codes are not typed; the section sign row
  // above expects nothing. The int counter can pass 255 and end the loop, which a std::uint8_t
  // could not.
  for (int byte = 32; byte <= 255; ++byte) {
    std::string text;
    // Turns the byte into the character it shows, as UTF-8. Byte 0x82 becomes a two-byte e with an
    // acute accent, which must come back as 0x82.
    AppendUtf8(text, kCodePage437[static_cast<std::size_t>(byte)]);
    SCOPED_TRACE(byte);
    // The text is sent with no key before it, so only the character decides the result. If two
    // bytes showed the same character, one of them would come back as the other and fail here.
    EXPECT_EQ(TranslateAll({Text(text)}).presses, std::vector<KeyPress>{Char(static_cast<std::uint8_t>(byte))});
  }
}

}  // namespace
}  // namespace slopewright
