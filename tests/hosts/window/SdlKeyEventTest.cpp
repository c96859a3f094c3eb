/*
 * Checks the translation of SDL events into the program's own KeyEvent, and that SDL's scan codes
 * agree with the physical key table. Small builders make the SDL event and the expected KeyEvent,
 * a table pairs them, and one loop converts each pair's event and compares the two as text. A
 * second table sends scan codes through the same conversion and looks the resulting usage up again
 * by number. No window or SDL initialisation is needed, since the events are filled in by hand.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/window/SdlKeyEvent.h"
#include "keyboard/PhysicalKeys.h"

namespace slopewright {
namespace {

// Every field of an event, so that a failure shows what differs.
std::string Describe(const KeyEvent& event) {
  // Indexed by the numeric value of KeyEvent::Kind, so the order here has to follow the enum, and
  // a new kind needs a name at its own position or the lookup runs past the end.
  static constexpr const char* kKinds[] = {"none", "key down", "key up", "text"};
  std::string out = kKinds[static_cast<int>(event.kind)];
  // The fixed part takes 9 characters, so a 16-bit usage needs at most 9 + 4 digits + the
  // terminator = 14 bytes.
  char usage[16];
  std::snprintf(usage, sizeof usage, " usage 0x%02X", event.usage);
  out += usage;
  // A letter of 0 means none and is left out; appended as it is, it would put a NUL in the middle
  // of the string.
  if (event.letter != 0) out += std::string(" letter ") + event.letter;
  if (event.modifiers.ctrl) out += " Ctrl";
  if (event.modifiers.shift) out += " Shift";
  if (event.modifiers.alt) out += " Alt";
  if (event.modifiers.alt_gr) out += " AltGr";
  if (event.modifiers.num_lock) out += " NumLock";
  if (event.repeat) out += " repeat";
  // Empty text prints nothing, so a key event that wrongly carries text differs visibly from one
  // without.
  if (!event.text.empty()) out += " text \"" + event.text + '"';
  return out;
}

// Builds a key event with only the fields the table varies; the rest stay zero. The modifiers come
// in as int because combining KMOD_ values with | gives an int in C++, and are narrowed to the 16
// bits SDL stores.
SDL_Event SdlKey(Uint32 type, SDL_Scancode scancode, SDL_Keycode keysym, int modifiers = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = keysym;
  event.key.keysym.mod = static_cast<Uint16>(modifiers);
  event.key.repeat = repeat;
  return event;
}
SDL_Event SdlText(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // SDL 2 keeps the text inside the event, in 32 bytes with the terminator. Longer text would be
  // cut here, so a table row can use 31 bytes at most, which is the length of the longest one.
  std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
  return event;
}
// For events that should convert to an empty KeyEvent: only the type is set, so the type alone has
// to decide.
SDL_Event SdlOther(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

// The usage of a key of kPhysicalKeys, by the browser's name for it.
std::uint16_t Usage(std::string_view dom_code) { return UsageOfDomCode(dom_code); }

// The expected key event. Its text stays empty, so a key press that also produced text would fail;
// characters are expected from SDL_TEXTINPUT alone.
KeyEvent Want(KeyEvent::Kind kind, std::uint16_t usage, char letter, KeyModifiers modifiers = {}, bool repeat = false) {
  KeyEvent event;
  event.kind = kind;
  event.usage = usage;
  event.letter = letter;
  event.modifiers = modifiers;
  event.repeat = repeat;
  return event;
}
// The expected text event: usage, letter and modifiers keep their defaults, so the conversion must
// not fill them in for text.
KeyEvent WantText(const std::string& text) {
  KeyEvent event;
  event.kind = KeyEvent::Kind::kText;
  event.text = text;
  return event;
}

constexpr KeyEvent::Kind kDown = KeyEvent::Kind::kKeyDown;
constexpr KeyEvent::Kind kUp = KeyEvent::Kind::kKeyUp;
// Expected whenever the keysym lies outside a to z. The table tests both borders: the backquote,
// 0x60, is just below 'a', 0x61, and '{', 0x7B, is just above 'z', 0x7A.
constexpr char kNoLetter = 0;
constexpr KeyModifiers kCtrl{.ctrl = true};
constexpr KeyModifiers kShift{.shift = true};
constexpr KeyModifiers kAlt{.alt = true};
// Right Alt sets both flags, so code that only asks for Alt sees it too, while alt_gr tells it
// from Left Alt. With Left Ctrl held as well, as Windows reports AltGr, the table expects ctrl in
// addition.
constexpr KeyModifiers kAltGr{.alt = true, .alt_gr = true};
constexpr KeyModifiers kNumLock{.num_lock = true};
// Names the last argument of Want; on the SDL side the same row passes 1 as the repeat count.
constexpr bool kRepeat = true;
// Keys kPhysicalKeys leaves out, by their USB HID usage.
constexpr std::uint16_t kGraveUsage = 0x35;
constexpr std::uint16_t kRightAltUsage = 0xE6;

// One SDL event and the KeyEvent it must become. Usage and letter come from different fields: for
// the German Z, scan code Y gives the usage of KeyY while keysym z gives the letter 'z'. A row
// that mixed the two up would still pass on a US layout, which is why the layouts differ in some
// rows.
struct Conversion {
  const char* what;
  // Stored by value, text included, so a row does not depend on the temporary that built it.
  SDL_Event event;
  KeyEvent key;
};

// clang-format off
const std::vector<Conversion> kConversions = {
    {"a letter key goes down", SdlKey(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a), Want(kDown, Usage("KeyA"), 'a')},
    {"a letter key goes up", SdlKey(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a), Want(kUp, Usage("KeyA"), 'a')},
    {"the last letter", SdlKey(SDL_KEYDOWN, SDL_SCANCODE_Z, SDLK_z), Want(kDown, Usage("KeyZ"), 'z')},
    {"the letter is the layout's (German Z on the key marked Y)", SdlKey(SDL_KEYDOWN, SDL_SCANCODE_Y, SDLK_z), Want(kDown, Usage("KeyY"), 'z')},
    {"a Cyrillic letter is no letter a-z", SdlKey(SDL_KEYDOWN, SDL_SCANCODE_C, 0x0441), Want(kDown, Usage("KeyC"), kNoLetter)},
    {"a French a grave is no letter a-z", SdlKey(SDL_KEYDOWN, SDL_SCANCODE_0, 0x00E0), Want(kDown, Usage("Digit0"), kNoLetter)},
    {"the keysym just below a is no letter", SdlKey(SDL_KEYDOWN, SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE), Want(kDown, kGraveUsage, kNoLetter)},
    {"the keysym just above z is no letter", SdlKey(SDL_KEYDOWN, SDL_SCANCODE_LEFTBRACKET, '{'), Want(kDown, Usage("BracketLeft"), kNoLetter)},
    {"a digit is no letter", SdlKey(SDL_KEYDOWN, SDL_SCANCODE_1, SDLK_1), Want(kDown, Usage("Digit1"), kNoLetter)},
    {"a function key is no letter", SdlKey(SDL_KEYDOWN, SDL_SCANCODE_F9, SDLK_F9), Want(kDown, Usage("F9"), kNoLetter)},
    {"Left Ctrl", SdlKey(SDL_KEYDOWN, SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL), Want(kDown, Usage("KeyC"), 'c', kCtrl)},
    {"Right Ctrl", SdlKey(SDL_KEYDOWN, SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL), Want(kDown, Usage("KeyC"), 'c', kCtrl)},
    {"Left Shift", SdlKey(SDL_KEYDOWN, SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT), Want(kDown, Usage("Tab"), kNoLetter, kShift)},
    {"Right Shift", SdlKey(SDL_KEYDOWN, SDL_SCANCODE_TAB, SDLK_TAB, KMOD_RSHIFT), Want(kDown, Usage("Tab"), kNoLetter, kShift)},
    {"Left Alt is only Alt", SdlKey(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q, KMOD_LALT), Want(kDown, Usage("KeyQ"), 'q', kAlt)},
    {"Right Alt is Alt and AltGr", SdlKey(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q, KMOD_RALT), Want(kDown, Usage("KeyQ"), 'q', kAltGr)},
    {"AltGr on Windows (Left Ctrl + Right Alt)", SdlKey(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_RALT), Want(kDown, Usage("KeyQ"), 'q', {.ctrl = true, .alt = true, .alt_gr = true})},
    {"Num Lock", SdlKey(SDL_KEYDOWN, SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), Want(kDown, Usage("Numpad8"), kNoLetter, kNumLock)},
    {"Caps Lock and the logo keys count for nothing", SdlKey(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_CAPS | KMOD_LGUI | KMOD_RGUI), Want(kDown, Usage("KeyA"), 'a')},
    {"every modifier at once", SdlKey(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_CTRL | KMOD_SHIFT | KMOD_ALT | KMOD_NUM), Want(kDown, Usage("KeyA"), 'a', {.ctrl = true, .shift = true, .alt = true, .alt_gr = true, .num_lock = true})},
    {"a key up keeps its modifiers", SdlKey(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a, KMOD_LALT), Want(kUp, Usage("KeyA"), 'a', kAlt)},
    {"a held key repeats", SdlKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, 1), Want(kDown, Usage("ArrowLeft"), kNoLetter, {}, kRepeat)},
    {"a modifier key goes down", SdlKey(SDL_KEYDOWN, SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT), Want(kDown, kRightAltUsage, kNoLetter, kAltGr)},
    {"text", SdlText("\u00E9"), WantText("\u00E9")},
    {"several characters of text", SdlText("-1.5e3"), WantText("-1.5e3")},
    {"text as long as SDL's event holds", SdlText("0123456789012345678901234567890"), WantText("0123456789012345678901234567890")},
    {"text still being composed is not text yet", SdlOther(SDL_TEXTEDITING), KeyEvent{}},
    {"a change of layout", SdlOther(SDL_KEYMAPCHANGED), KeyEvent{}},
    {"a mouse event", SdlOther(SDL_MOUSEBUTTONDOWN), KeyEvent{}},
    {"closing the window", SdlOther(SDL_QUIT), KeyEvent{}},
};
// clang-format on

TEST(SdlKeyEvent, ConvertsTheWindowsKeyboardEvents) {
  for (const Conversion& conversion : kConversions) {
    SCOPED_TRACE(conversion.what);
    // Compares descriptions instead of the structs, so a failure prints both events in words. A
    // field that Describe leaves out would go unchecked here, so a new KeyEvent field has to be
    // added there too.
    EXPECT_EQ(Describe(ToKeyEvent(conversion.event)), Describe(conversion.key));
  }
}

// SDL numbers its scan codes as the keys of kPhysicalKeys are numbered, a
// sample of each group of them.
struct ScanCode {
  // SDL numbers these after the USB HID keyboard page: SDL_SCANCODE_A is 4, the HID usage of the A
  // key.
  SDL_Scancode scancode;
  // The expected name, compared with the one found through the usage, so a wrong number shows up
  // as another key's name.
  std::string_view dom_code;
};

// clang-format off
constexpr ScanCode kScanCodes[] = {
    {SDL_SCANCODE_A, "KeyA"}, {SDL_SCANCODE_M, "KeyM"}, {SDL_SCANCODE_Z, "KeyZ"},
    {SDL_SCANCODE_1, "Digit1"}, {SDL_SCANCODE_0, "Digit0"},
    {SDL_SCANCODE_RETURN, "Enter"}, {SDL_SCANCODE_ESCAPE, "Escape"}, {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_TAB, "Tab"}, {SDL_SCANCODE_LEFTBRACKET, "BracketLeft"},
    {SDL_SCANCODE_F1, "F1"}, {SDL_SCANCODE_F12, "F12"},
    {SDL_SCANCODE_PRINTSCREEN, "PrintScreen"}, {SDL_SCANCODE_SCROLLLOCK, "ScrollLock"}, {SDL_SCANCODE_PAUSE, "Pause"},
    {SDL_SCANCODE_INSERT, "Insert"}, {SDL_SCANCODE_HOME, "Home"}, {SDL_SCANCODE_PAGEUP, "PageUp"},
    {SDL_SCANCODE_DELETE, "Delete"}, {SDL_SCANCODE_END, "End"}, {SDL_SCANCODE_PAGEDOWN, "PageDown"},
    {SDL_SCANCODE_RIGHT, "ArrowRight"}, {SDL_SCANCODE_LEFT, "ArrowLeft"}, {SDL_SCANCODE_DOWN, "ArrowDown"},
    {SDL_SCANCODE_UP, "ArrowUp"},
    {SDL_SCANCODE_KP_ENTER, "NumpadEnter"}, {SDL_SCANCODE_KP_1, "Numpad1"}, {SDL_SCANCODE_KP_5, "Numpad5"},
    {SDL_SCANCODE_KP_9, "Numpad9"}, {SDL_SCANCODE_KP_0, "Numpad0"}, {SDL_SCANCODE_KP_PERIOD, "NumpadDecimal"},
};
// clang-format on

TEST(SdlKeyEvent, ScanCodesAreThePhysicalKeysUsages) {
  for (const ScanCode& key : kScanCodes) {
    SCOPED_TRACE(std::string(key.dom_code));
    // The unknown keysym leaves the scan code as the only possible source of the usage.
    const std::uint16_t usage = ToKeyEvent(SdlKey(SDL_KEYDOWN, key.scancode, SDLK_UNKNOWN)).usage;
    const std::optional<PhysicalKey> physical = FindPhysicalKey(usage);
    // Must be an ASSERT, since the next line dereferences the optional. It ends the whole test at
    // the first key that is not found, so later keys are not tried.
    ASSERT_TRUE(physical);
    EXPECT_EQ(physical->dom_code, key.dom_code);
  }
}

}  // namespace
}  // namespace slopewright
