/*
 * Checks how the window's SDL keyboard events become key presses for the program or commands for
 * the host. Small builders fill in SDL events and pass them through the window's own conversion,
 * so that step is exercised too. SDL can report one key twice, as a key down and as text, so the
 * translator is given the preceding event along with the current one; the collecting helper
 * carries that event forward and joins the results. One table covers sequences where the pairing
 * or the layout matters, another covers keys that need no text event, and a loop types the
 * printable bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "hosts/window/SdlKeyEvent.h"
#include "keyboard/KeyTranslator.h"
#include "text/CodePage437.h"
#include "text/Utf8.h"

namespace slopewright {

// Failures show presses as the key script would name them.
void PrintTo(const KeyPress& press, std::ostream* out) {
  // The name lookup comes first, so quotes appear just for printable ASCII characters that have no
  // script name. The range stops before 127, which is a control code in ASCII; anything else
  // unnamed prints as a decimal number, so 0x82 would read "code 130".
  if (std::optional<PcKey> key = FindPcKey(press.kind, press.code)) {
    *out << '{' << key->name << '}';
  } else if (press.kind == PcKeyKind::kCharacter && press.code >= 32 && press.code < 127) {
    *out << '\'' << static_cast<char>(press.code) << '\'';
  } else {
    *out << (press.kind == PcKeyKind::kScanCode ? "scan " : "code ") << static_cast<int>(press.code);
  }
}

namespace {

// The window's events, read as the window reads them.
KeyEvent Key(Uint32 type, SDL_Scancode scancode, SDL_Keycode keysym, std::uint16_t modifiers, bool repeat) {
  SDL_Event event{};
  event.type = type;
  // The scancode is the key's physical position and the keysym is what the layout calls it. They
  // are set separately because the Cyrillic, German and French rows need them to disagree.
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = keysym;
  event.key.keysym.mod = modifiers;
  event.key.repeat = repeat ? 1 : 0;
  return ToKeyEvent(event);
}
// The modifiers are those in force at the event, including the key itself: Left Alt going down
// carries KMOD_LALT, and its release carries none.
KeyEvent Down(SDL_Scancode scancode, SDL_Keycode keysym, std::uint16_t modifiers = KMOD_NONE) {
  return Key(SDL_KEYDOWN, scancode, keysym, modifiers, false);
}
// SDL reports a held key as further key downs with the repeat flag set. Presses are expected to
// repeat, as with 7 and Left, but commands are not, as with Alt+Enter.
KeyEvent Repeat(SDL_Scancode scancode, SDL_Keycode keysym, std::uint16_t modifiers = KMOD_NONE) {
  return Key(SDL_KEYDOWN, scancode, keysym, modifiers, true);
}
KeyEvent Up(SDL_Scancode scancode, SDL_Keycode keysym, std::uint16_t modifiers = KMOD_NONE) {
  return Key(SDL_KEYUP, scancode, keysym, modifiers, false);
}
// One text event may hold several characters, or bytes that are not valid UTF-8; both occur in the
// table.
KeyEvent Text(const std::string& text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // The copy stops one byte short of the field to leave room for the terminating zero. Longer text
  // would be cut there, perhaps in the middle of a UTF-8 character; the texts used here are only a
  // few bytes long.
  std::copy_n(text.begin(), std::min(text.size(), sizeof event.text.text - 1), event.text.text);
  return ToKeyEvent(event);
}

// The code is a code page 437 byte, not a Unicode value: the rows expect U+00E9 as 0x82 and U+00EA
// as 0x88.
KeyPress Char(std::uint8_t code) { return {PcKeyKind::kCharacter, code}; }
KeyPress Scan(std::uint8_t code) { return {PcKeyKind::kScanCode, code}; }
constexpr KeyPress kBreak{PcKeyKind::kBreak, 0};

// Feeds the events in order, as the window does, and collects what they mean.
KeyTranslation TranslateAll(const std::vector<KeyEvent>& events) {
  KeyTranslation all;
  // The first event is translated against a default-constructed one, so a sequence that opens with
  // text has no key down before it.
  KeyEvent previous;
  for (const KeyEvent& event : events) {
    // The preceding event decides whether text is a key's second report. Alt+A followed at once by
    // the text "a" must give the scan code 0x1E alone. F9 down, F9 up and the text "x" must give
    // both 0x43 and x, because the release stands between them.
    KeyTranslation one = TranslateKeyEvent(event, previous);
    all.presses.insert(all.presses.end(), one.presses.begin(), one.presses.end());
    // Without this test the text event after Ctrl+Shift+C, which has no command, would overwrite
    // kCopyText with kNone. If two events gave commands, the later one would remain.
    if (one.command != KeyCommand::kNone) all.command = one.command;
    // This has to follow the translation, or an event would be compared with itself. Releases are
    // stored as well, which is what separates F9 from the text in the example above.
    previous = event;
  }
  return all;
}

// A sequence is one whole scenario; its events may yield no press, one or several.
struct Sequence {
  const char* pitfall;
  // Order matters here: moving a text event away from its key down changes what it means.
  std::vector<KeyEvent> events;
  std::vector<KeyPress> presses;
  // Rows without a command expect kNone, which is how the held Alt+Enter, Ctrl+Shift+S and
  // Ctrl+Shift+F rows show that a repeat does not fire again.
  KeyCommand command = KeyCommand::kNone;
};

// The position must supply the letter when the layout's name is not Latin, so Ctrl with this key
// still gives Char(3). A Latin name is preferred over the position: on the German layout the key
// at Y named z gives 26, the code of Ctrl+Z.
constexpr SDL_Keycode kCyrillicEs = 0x0441;  // the layout's name for the key marked C
// Windows reports AltGr as these two modifiers together. Q with both must type the @ from its text
// event, not a control code and not Alt+Q's scan code 0x10. Left Ctrl with Left Alt is different:
// with Shift and C it gives the scan code 0x2E.
constexpr std::uint16_t kAltGrWindows = KMOD_LCTRL | KMOD_RALT;

// clang-format off
const std::vector<Sequence> kSequences = {
    {"Alt+a also sends the text a", {Down(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT), Down(SDL_SCANCODE_A, SDLK_a, KMOD_LALT), Text("a"), Up(SDL_SCANCODE_A, SDLK_a, KMOD_LALT), Up(SDL_SCANCODE_LALT, SDLK_LALT)}, {Scan(0x1E)}},
    {"Ctrl+- also sends the text -", {Down(SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL), Down(SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LCTRL), Text("-")}, {}},
    {"Ctrl+digit also sends the digit", {Down(SDL_SCANCODE_2, SDLK_2, KMOD_RCTRL), Text("2")}, {}},
    {"Ctrl+C on a Cyrillic layout", {Down(SDL_SCANCODE_C, kCyrillicEs, KMOD_LCTRL), Text("\u0441")}, {Char(3)}},
    {"Ctrl+C is an ordinary key", {Down(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL)}, {Char(3)}},
    {"a dead key, then e", {Down(SDL_SCANCODE_LEFTBRACKET, SDLK_CARET), Up(SDL_SCANCODE_LEFTBRACKET, SDLK_CARET), Down(SDL_SCANCODE_E, SDLK_e), Text("\u00EA"), Up(SDL_SCANCODE_E, SDLK_e)}, {Char(0x88)}},
    {"AltGr+Q on X11 (Right Alt)", {Down(SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT), Down(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT), Text("@")}, {Char('@')}},
    {"AltGr+Q on Windows (Left Ctrl + Right Alt)", {Down(SDL_SCANCODE_Q, SDLK_q, kAltGrWindows), Text("@")}, {Char('@')}},
    {"text with no key down before it", {Up(SDL_SCANCODE_A, SDLK_a), Text("\u00E9")}, {Char(0x82)}},
    {"text right after a key that gave its own press", {Down(SDL_SCANCODE_F9, SDLK_F9), Up(SDL_SCANCODE_F9, SDLK_F9), Text("x")}, {Scan(0x43), Char('x')}},
    {"several characters in one text event", {Text("-1.5e3")}, {Char('-'), Char('1'), Char('.'), Char('5'), Char('e'), Char('3')}},
    {"the key and its text are one key", {Down(SDL_SCANCODE_1, SDLK_1), Text("1"), Up(SDL_SCANCODE_1, SDLK_1)}, {Char('1')}},
    {"keypad 8 with NumLock on", {Down(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), Text("8")}, {Char('8')}},
    {"keypad 8 with NumLock off", {Down(SDL_SCANCODE_KP_8, SDLK_KP_8)}, {Scan(0x48)}},
    {"keypad point with NumLock off", {Down(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD)}, {Scan(0x53)}},
    {"keypad 5 with NumLock off", {Down(SDL_SCANCODE_KP_5, SDLK_KP_5)}, {}},
    {"Shift+keypad 4 with NumLock on", {Down(SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NUM | KMOD_LSHIFT)}, {Scan(0x4B)}},
    {"Ctrl+keypad 4 with NumLock on", {Down(SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NUM | KMOD_LCTRL)}, {Scan(0x73)}},
    {"keypad minus", {Down(SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS), Text("-")}, {Char('-')}},
    {"keypad Enter", {Down(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM)}, {Char(13)}},
    {"a held character key repeats", {Down(SDL_SCANCODE_7, SDLK_7), Text("7"), Repeat(SDL_SCANCODE_7, SDLK_7), Text("7"), Repeat(SDL_SCANCODE_7, SDLK_7), Text("7")}, {Char('7'), Char('7'), Char('7')}},
    {"a held cursor key repeats", {Down(SDL_SCANCODE_LEFT, SDLK_LEFT), Repeat(SDL_SCANCODE_LEFT, SDLK_LEFT)}, {Scan(0x4B), Scan(0x4B)}},
    {"Ctrl+Pause", {Down(SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL), Down(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL)}, {kBreak}},
    {"Ctrl+ScrollLock", {Down(SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, KMOD_RCTRL)}, {kBreak}},
    {"Ctrl+Shift+B", {Down(SDL_SCANCODE_B, SDLK_b, KMOD_LCTRL | KMOD_LSHIFT), Text("B")}, {kBreak}},
    {"Ctrl+Shift+B on a Cyrillic layout", {Down(SDL_SCANCODE_B, 0x0438, KMOD_LCTRL | KMOD_LSHIFT)}, {kBreak}},
    {"Pause alone", {Down(SDL_SCANCODE_PAUSE, SDLK_PAUSE)}, {}},
    {"Alt+Enter toggles full screen", {Down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT)}, {}, KeyCommand::kToggleFullScreen},
    {"a held Alt+Enter toggles once", {Repeat(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT)}, {}},
    {"PrintScreen saves a picture", {Down(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN)}, {}, KeyCommand::kSaveScreenshot},
    {"Ctrl+Shift+C copies, and its text is not typed", {Down(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL | KMOD_LSHIFT), Text("C")}, {}, KeyCommand::kCopyText},
    {"Ctrl+Shift+C on a Cyrillic layout", {Down(SDL_SCANCODE_C, kCyrillicEs, KMOD_RCTRL | KMOD_RSHIFT)}, {}, KeyCommand::kCopyText},
    {"Ctrl+Shift+D copies the description", {Down(SDL_SCANCODE_D, SDLK_d, KMOD_LCTRL | KMOD_LSHIFT), Text("D")}, {}, KeyCommand::kCopyDescription},
    {"Ctrl+Shift+H gives the program nothing", {Down(SDL_SCANCODE_H, SDLK_h, KMOD_LCTRL | KMOD_LSHIFT), Text("H")}, {}, KeyCommand::kHearLine},
    {"Ctrl+Shift+F switches the scaling", {Down(SDL_SCANCODE_F, SDLK_f, KMOD_LCTRL | KMOD_LSHIFT)}, {}, KeyCommand::kToggleScaling},
    {"Ctrl+Shift+S saves a picture, as PrintScreen", {Down(SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL | KMOD_LSHIFT), Text("S")}, {}, KeyCommand::kSaveScreenshot},
    {"Ctrl+Shift+S on a Cyrillic layout", {Down(SDL_SCANCODE_S, 0x044B, KMOD_RCTRL | KMOD_LSHIFT)}, {}, KeyCommand::kSaveScreenshot},
    {"a held Ctrl+Shift+S saves once", {Repeat(SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL | KMOD_LSHIFT)}, {}},
    {"Ctrl+S without Shift still removes a character", {Down(SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL), Text("s")}, {Char(19)}},
    {"Ctrl+Shift+L leaves the picture", {Down(SDL_SCANCODE_L, SDLK_l, KMOD_LCTRL | KMOD_LSHIFT)}, {}, KeyCommand::kLeavePicture},
    {"a held Ctrl+Shift+F switches once", {Repeat(SDL_SCANCODE_F, SDLK_f, KMOD_LCTRL | KMOD_LSHIFT)}, {}},
    {"Ctrl+Alt+Shift+C is not the copy key", {Down(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL | KMOD_LSHIFT | KMOD_LALT)}, {Scan(0x2E)}},
    {"Ctrl+[ is Esc, and its text is not typed", {Down(SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, KMOD_LCTRL), Text("[")}, {Char(27)}},
    {"AltGr+8 on a German layout types [", {Down(SDL_SCANCODE_8, SDLK_8, KMOD_RALT), Text("[")}, {Char('[')}},
    {"the [ key types its text", {Down(SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET), Text("[")}, {Char('[')}},
    {"the euro sign has no byte", {Down(SDL_SCANCODE_E, SDLK_e, KMOD_RALT), Text("\u20AC")}, {}},
    {"the section sign has no byte", {Text("\u00A7"), Text("\u00B6"), Text("\u00A4")}, {}},
    {"Greek beta and mu type their look-alikes", {Text("\u03B2\u03BC\u00B5")}, {Char(0xE1), Char(0xE6), Char(0xE6)}},
    {"malformed UTF-8 types nothing", {Text("\xC3"), Text("\xFF")}, {}},
};
// clang-format on

TEST(KeyTranslator, KnownPitfalls) {
  for (const Sequence& sequence : kSequences) {
    SCOPED_TRACE(sequence.pitfall);
    // The previous event is local to the helper, so nothing carries over from one row to the next.
    const KeyTranslation got = TranslateAll(sequence.events);
    // Presses are checked for command rows too: Ctrl+Shift+H must leave the list empty, so neither
    // a control code nor the letter H from its text event may slip through.
    EXPECT_EQ(got.presses, sequence.presses);
    EXPECT_EQ(got.command, sequence.command);
  }
}

// These keys are complete with the key down alone; no text event is needed to know the press.
struct SingleKey {
  const char* key;
  SDL_Scancode scancode;
  // This can differ from the position, as in the French Alt+0 row, where the layout names the key
  // 0x00E0 and the press must still be 0x81.
  SDL_Keycode keysym;
  // The same key can have a different code under each modifier: F1 is 0x3B alone, 0x54 with Shift
  // and 0x68 with Alt.
  std::uint16_t modifiers;
  KeyPress press;
};

// clang-format off
const std::vector<SingleKey> kSingleKeys = {
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, Char(13)},
    {"Shift+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LSHIFT, Char(13)},
    {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, Char(27)},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, Char(8)},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, Char(9)},
    {"Ctrl+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL, Char(10)},
    {"Ctrl+keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RCTRL, Char(10)},
    {"Ctrl+Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LCTRL, Char(127)},
    {"Shift+Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_RSHIFT, Scan(0x0F)},
    {"Ctrl+A", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, Char(1)},
    {"Ctrl+Z", SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL, Char(26)},
    {"Ctrl+Z on a German layout (the key marked Z)", SDL_SCANCODE_Y, SDLK_z, KMOD_LCTRL, Char(26)},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, Scan(0x3B)},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, Scan(0x44)},
    {"F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, Scan(0x85)},
    {"F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, Scan(0x86)},
    {"Shift+F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT, Scan(0x54)},
    {"Ctrl+F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_LCTRL, Scan(0x67)},
    {"Alt+F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT, Scan(0x68)},
    {"Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, Scan(0x47)},
    {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, Scan(0x51)},
    {"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, Scan(0x52)},
    {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, Scan(0x53)},
    {"Shift+Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LSHIFT, Scan(0x4B)},
    {"Ctrl+Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LCTRL, Scan(0x74)},
    {"Ctrl+End", SDL_SCANCODE_END, SDLK_END, KMOD_LCTRL, Scan(0x75)},
    {"Ctrl+PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_LCTRL, Scan(0x84)},
    {"Alt+Q", SDL_SCANCODE_Q, SDLK_q, KMOD_LALT, Scan(0x10)},
    {"Alt+M", SDL_SCANCODE_M, SDLK_m, KMOD_LALT, Scan(0x32)},
    {"Alt+1", SDL_SCANCODE_1, SDLK_1, KMOD_LALT, Scan(0x78)},
    {"Alt+0 on a French layout (the key marked 0)", SDL_SCANCODE_0, 0x00E0, KMOD_LALT, Scan(0x81)},
};
// clang-format on

TEST(KeyTranslator, KeysThatGiveTheirOwnCode) {
  for (const SingleKey& key : kSingleKeys) {
    SCOPED_TRACE(key.key);
    // A one-event list leaves the translator with just the blank starting event as its
    // predecessor.
    const KeyTranslation got = TranslateAll({Down(key.scancode, key.keysym, key.modifiers)});
    // Comparing with a one-element list also fails if the key gives nothing or gives a second
    // press.
    EXPECT_EQ(got.presses, std::vector<KeyPress>{key.press});
  }
}

// Every byte from 32 to 255 can be typed as the character it shows.
TEST(KeyTranslator, EveryPrintableByteCanBeTyped) {
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
  // end.
  for (int byte = 32; byte <= 255; ++byte) {
    std::string text;
    // The table turns the byte into the character it shows, which is then encoded as SDL would
    // send it. Byte 0x82 becomes U+00E9, encoded as C3 A9, and must come back as 0x82. The string
    // is new on each pass, so it holds one character.
    AppendUtf8(text, kCodePage437[static_cast<std::size_t>(byte)]);
    SCOPED_TRACE(byte);
    // The round trip must return the same byte, so no two bytes in this range may share a
    // character. Byte 127 is included, although Ctrl+Backspace also gives that code without any
    // text.
    EXPECT_EQ(TranslateAll({Text(text)}).presses, std::vector<KeyPress>{Char(static_cast<std::uint8_t>(byte))});
  }
}

}  // namespace
}  // namespace slopewright
