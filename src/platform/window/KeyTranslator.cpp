#include "platform/window/KeyTranslator.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/CodePage437.h"

namespace slopewright {

namespace {

// Keys that type no character, by physical key, named as in kPcKeys; the
// held modifier is put in front of the name ("Ctrl+Left", "Shift+F1").
struct NamedKey {
  SDL_Scancode scancode;
  std::string_view name;
};

// clang-format off
constexpr std::array<NamedKey, 27> kNamedKeys{{
    {SDL_SCANCODE_RETURN, "Enter"},   {SDL_SCANCODE_KP_ENTER, "Enter"},
    {SDL_SCANCODE_ESCAPE, "Esc"},     {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_TAB, "Tab"},
    {SDL_SCANCODE_F1, "F1"},   {SDL_SCANCODE_F2, "F2"},   {SDL_SCANCODE_F3, "F3"},
    {SDL_SCANCODE_F4, "F4"},   {SDL_SCANCODE_F5, "F5"},   {SDL_SCANCODE_F6, "F6"},
    {SDL_SCANCODE_F7, "F7"},   {SDL_SCANCODE_F8, "F8"},   {SDL_SCANCODE_F9, "F9"},
    {SDL_SCANCODE_F10, "F10"}, {SDL_SCANCODE_F11, "F11"}, {SDL_SCANCODE_F12, "F12"},
    {SDL_SCANCODE_HOME, "Home"},      {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_PAGEUP, "PgUp"},    {SDL_SCANCODE_PAGEDOWN, "PgDn"},
    {SDL_SCANCODE_UP, "Up"},          {SDL_SCANCODE_DOWN, "Down"},
    {SDL_SCANCODE_LEFT, "Left"},      {SDL_SCANCODE_RIGHT, "Right"},
    {SDL_SCANCODE_INSERT, "Ins"},     {SDL_SCANCODE_DELETE, "Del"},
}};

// The keypad: its digit or point, typed as text while NumLock is on (Shift
// inverts NumLock, as on a PC), and otherwise the cursor key printed on it.
// Keypad 5 has no cursor key.
struct KeypadKey {
  SDL_Scancode scancode;
  std::string_view cursor_name;
};

constexpr std::array<KeypadKey, 11> kKeypadKeys{{
    {SDL_SCANCODE_KP_7, "Home"}, {SDL_SCANCODE_KP_8, "Up"},   {SDL_SCANCODE_KP_9, "PgUp"},
    {SDL_SCANCODE_KP_4, "Left"}, {SDL_SCANCODE_KP_5, ""},     {SDL_SCANCODE_KP_6, "Right"},
    {SDL_SCANCODE_KP_1, "End"},  {SDL_SCANCODE_KP_2, "Down"}, {SDL_SCANCODE_KP_3, "PgDn"},
    {SDL_SCANCODE_KP_0, "Ins"},  {SDL_SCANCODE_KP_PERIOD, "Del"},
}};

// Look-alikes for characters code page 437 lacks but European keyboards type.
struct LookAlike {
  char32_t character;
  std::uint8_t byte;
};

constexpr std::array<LookAlike, 2> kLookAlikes{{
    {U'\u03B2', 0xE1},  // Greek beta: the sharp s
    {U'\u03BC', 0xE6},  // Greek mu: the micro sign
}};
// clang-format on

// How a key down is taken.
enum class Source : std::uint8_t {
  kText,  // its character comes from the text event that follows
  kKey,   // the key itself gives the press (perhaps none); its text is dropped
};

struct KeyDownMeaning {
  Source source;
  KeyTranslation translation;
};

// The held modifiers that decide a key's meaning. Right Alt is AltGr on most
// European layouts (and Windows reports AltGr as Left Ctrl + Right Alt), so
// with Right Alt held a character key types its text.
struct Held {
  bool ctrl;
  bool shift;
  bool alt;     // either Alt, for keys that type nothing
  bool alt_gr;  // Right Alt
  bool num_lock;

  explicit Held(std::uint16_t modifiers)
      : ctrl((modifiers & KMOD_CTRL) != 0),
        shift((modifiers & KMOD_SHIFT) != 0),
        alt((modifiers & KMOD_ALT) != 0),
        alt_gr((modifiers & KMOD_RALT) != 0),
        num_lock((modifiers & KMOD_NUM) != 0) {}

  bool CtrlForCharacters() const { return ctrl && !alt_gr; }
  bool AltForCharacters() const { return alt && !alt_gr; }
};

KeyTranslation Press(PcKey key) { return {{KeyPress{key.kind, key.code}}, WindowCommand::kNone}; }

KeyTranslation PressNamed(std::string_view name) {
  std::optional<PcKey> key = FindPcKey(name);
  if (!key) return {};
  return Press(*key);
}

// A key that types nothing, under the held modifiers: Alt, then Ctrl, then
// Shift name its variant; Shift falls back to the plain key (Shift+Left is
// Left) but Ctrl and Alt do not (Ctrl+Up has no code).
KeyTranslation PressWithModifiers(std::string_view name, Held held) {
  const std::string base(name);
  if (held.alt) return PressNamed("Alt+" + base);
  if (held.ctrl) return PressNamed("Ctrl+" + base);
  if (held.shift) {
    if (std::optional<PcKey> shifted = FindPcKey("Shift+" + base)) return Press(*shifted);
  }
  return PressNamed(base);
}

// The letter a-z of a key: from the layout when it names one, otherwise from
// the physical key (a Cyrillic layout's Ctrl+C is still the key marked C).
std::optional<char> Letter(const KeyEvent& event) {
  if (event.keysym >= SDLK_a && event.keysym <= SDLK_z) return static_cast<char>(event.keysym);
  if (event.scancode >= SDL_SCANCODE_A && event.scancode <= SDL_SCANCODE_Z) {
    return static_cast<char>('a' + (event.scancode - SDL_SCANCODE_A));
  }
  return std::nullopt;
}

// The digit 0-9 of the physical key in the top row, whatever the layout
// puts on it (French layouts need Shift for digits).
std::optional<char> TopRowDigit(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return static_cast<char>('1' + (scancode - SDL_SCANCODE_1));
  if (scancode == SDL_SCANCODE_0) return '0';
  return std::nullopt;
}

bool IsBreak(const KeyEvent& event, Held held) {
  if (!held.ctrl) return false;
  if (event.scancode == SDL_SCANCODE_PAUSE || event.scancode == SDL_SCANCODE_SCROLLLOCK) return true;
  // For keyboards with neither key: Ctrl+Shift+B.
  return held.shift && !held.alt && Letter(event) == 'b';
}

KeyTranslation Break() { return {{KeyPress{PcKeyKind::kBreak, 0}}, WindowCommand::kNone}; }

KeyTranslation Command(WindowCommand command, bool repeat) {
  // Holding the key down does it once.
  return {{}, repeat ? WindowCommand::kNone : command};
}

// A key that would type a character, pressed with Ctrl or Alt: the PC code
// of the combination, or nothing; either way its text is not typed.
KeyTranslation CharacterKeyWithModifiers(const KeyEvent& event, Held held) {
  const std::optional<char> letter = Letter(event);
  if (held.AltForCharacters()) {
    if (letter) return PressNamed(std::string("Alt+") + static_cast<char>(*letter - 'a' + 'A'));
    if (std::optional<char> digit = TopRowDigit(event.scancode)) return PressNamed(std::string("Alt+") + *digit);
    return {};
  }
  if (letter) return PressNamed(std::string("Ctrl+") + static_cast<char>(*letter - 'a' + 'A'));
  return {};
}

KeyDownMeaning MeaningOfKeyDown(const KeyEvent& event) {
  const Held held(event.modifiers);
  const SDL_Scancode scancode = event.scancode;

  if (IsBreak(event, held)) return {Source::kKey, Break()};
  if (held.alt && (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER)) {
    return {Source::kKey, Command(WindowCommand::kToggleFullScreen, event.repeat)};
  }
  if (scancode == SDL_SCANCODE_PRINTSCREEN)
    return {Source::kKey, Command(WindowCommand::kSaveScreenshot, event.repeat)};

  for (const NamedKey& key : kNamedKeys) {
    if (key.scancode == scancode) return {Source::kKey, PressWithModifiers(key.name, held)};
  }
  for (const KeypadKey& key : kKeypadKeys) {
    if (key.scancode != scancode) continue;
    const bool types_digit = held.num_lock != held.shift;
    if (types_digit && !held.CtrlForCharacters() && !held.AltForCharacters()) return {Source::kText, {}};
    if (key.cursor_name.empty()) return {Source::kKey, {}};
    // The cursor key itself, so Shift here only inverted NumLock.
    Held cursor = held;
    cursor.shift = false;
    return {Source::kKey, PressWithModifiers(key.cursor_name, cursor)};
  }

  if (held.CtrlForCharacters() || held.AltForCharacters())
    return {Source::kKey, CharacterKeyWithModifiers(event, held)};
  // Letters, digits, punctuation, the space bar, dead keys, the keypad's
  // operators, and the modifier keys themselves: the text says what they typed.
  return {Source::kText, {}};
}

// Decodes UTF-8; a malformed sequence gives U+FFFD, which has no byte.
std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> characters;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 1;
    char32_t character = lead;
    if (lead >= 0xF0) {
      length = 4;
      character = lead & 0x07;
    } else if (lead >= 0xE0) {
      length = 3;
      character = lead & 0x0F;
    } else if (lead >= 0xC0) {
      length = 2;
      character = lead & 0x1F;
    } else if (lead >= 0x80) {
      character = 0xFFFD;
    }
    if (i + static_cast<std::size_t>(length) > text.size()) {
      characters.push_back(0xFFFD);
      break;
    }
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      character = (next & 0xC0) == 0x80 ? (character << 6) | (next & 0x3F) : 0xFFFD;
    }
    characters.push_back(character);
    i += static_cast<std::size_t>(length);
  }
  return characters;
}

KeyTranslation TranslateText(std::string_view text) {
  KeyTranslation translation;
  for (char32_t character : DecodeUtf8(text)) {
    if (std::optional<std::uint8_t> byte = TypedByte(character)) {
      translation.presses.push_back({PcKeyKind::kCharacter, *byte});
    }
  }
  return translation;
}

}  // namespace

std::optional<std::uint8_t> TypedByte(char32_t character) {
  if (std::optional<std::uint8_t> byte = CodePage437Byte(character)) return byte;
  for (const LookAlike& look_alike : kLookAlikes) {
    if (look_alike.character == character) return look_alike.byte;
  }
  return std::nullopt;
}

KeyTranslation TranslateKeyEvent(const KeyEvent& event, const KeyEvent& previous) {
  switch (event.kind) {
    case KeyEvent::Kind::kKeyDown:
      return MeaningOfKeyDown(event).translation;
    case KeyEvent::Kind::kText:
      // The desktop sends a key's text right after the key down it came
      // from; when that key already gave its press, the text is the same key.
      if (previous.kind == KeyEvent::Kind::kKeyDown && MeaningOfKeyDown(previous).source == Source::kKey) return {};
      return TranslateText(event.text);
    case KeyEvent::Kind::kKeyUp:
    case KeyEvent::Kind::kNone:
      break;
  }
  return {};
}

}  // namespace slopewright
