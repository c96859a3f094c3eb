#include "keyboard/KeyTranslator.h"

#include <array>
#include <string_view>
#include <utility>

#include "text/CodePage437.h"
#include "text/Utf8.h"

namespace slopewright {

namespace {

// Look-alikes for characters code page 437 lacks but European keyboards type.
struct LookAlike {
  char32_t character;
  std::uint8_t byte;
};

// clang-format off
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

// The held modifiers that decide a key's meaning. With AltGr held a
// character key types its text (Windows reports AltGr as Left Ctrl + Right
// Alt, so Ctrl does not count then either).
struct Held : KeyModifiers {
  explicit Held(const KeyModifiers& modifiers) : KeyModifiers(modifiers) {}

  bool CtrlForCharacters() const { return ctrl && !alt_gr; }
  bool AltForCharacters() const { return alt && !alt_gr; }
};

KeyTranslation Press(PcKey key) { return {{KeyPress{key.kind, key.code}}, KeyCommand::kNone}; }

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
std::optional<char> Letter(const KeyEvent& event, const std::optional<PhysicalKey>& key) {
  if (event.letter >= 'a' && event.letter <= 'z') return event.letter;
  if (key && key->role == KeyRole::kLetter) return key->name[0];
  return std::nullopt;
}

// The digit 0-9 of the physical key in the top row, whatever the layout
// puts on it (French layouts need Shift for digits).
std::optional<char> TopRowDigit(const std::optional<PhysicalKey>& key) {
  if (key && key->role == KeyRole::kDigit) return key->name[0];
  return std::nullopt;
}

// The hosts' chord of this key down, if it is one.
const CtrlShiftChord* CtrlShiftChordOf(const KeyEvent& event, const std::optional<PhysicalKey>& key, Held held) {
  if (!held.ctrl || !held.shift || held.alt) return nullptr;
  const std::optional<char> letter = Letter(event, key);
  for (const CtrlShiftChord& chord : kCtrlShiftChords) {
    if (letter == chord.letter) return &chord;
  }
  return nullptr;
}

bool IsBreak(const KeyEvent& event, const std::optional<PhysicalKey>& key, Held held) {
  if (!held.ctrl) return false;
  if (key && key->role == KeyRole::kBreak) return true;
  const CtrlShiftChord* chord = CtrlShiftChordOf(event, key, held);
  return chord && chord->breaks;
}

KeyTranslation Break() { return {{KeyPress{PcKeyKind::kBreak, 0}}, KeyCommand::kNone}; }

KeyTranslation Command(KeyCommand command, bool repeat) {
  // Holding the key down does it once.
  return {{}, repeat ? KeyCommand::kNone : command};
}

// A key that would type a character, pressed with Ctrl or Alt: the PC code
// of the combination, or nothing; either way its text is not typed.
KeyTranslation CharacterKeyWithModifiers(const KeyEvent& event, const std::optional<PhysicalKey>& key, Held held) {
  const std::optional<char> letter = Letter(event, key);
  if (held.AltForCharacters()) {
    if (letter) return PressNamed(std::string("Alt+") + static_cast<char>(*letter - 'a' + 'A'));
    if (std::optional<char> digit = TopRowDigit(key)) return PressNamed(std::string("Alt+") + *digit);
    return {};
  }
  if (letter) return PressNamed(std::string("Ctrl+") + static_cast<char>(*letter - 'a' + 'A'));
  if (key && key->role == KeyRole::kSymbol) return PressNamed("Ctrl+" + std::string(key->name));
  return {};
}

// A listed key that types nothing by itself, or a keypad key.
KeyDownMeaning MeaningOfListedKey(const KeyEvent& event, const PhysicalKey& key, Held held) {
  switch (key.role) {
    case KeyRole::kNamed:
      if (held.alt && key.name == "Enter") return {Source::kKey, Command(KeyCommand::kToggleFullScreen, event.repeat)};
      return {Source::kKey, PressWithModifiers(key.name, held)};
    case KeyRole::kPrintScreen:
      return {Source::kKey, Command(KeyCommand::kSaveScreenshot, event.repeat)};
    case KeyRole::kKeypad: {
      const bool types_digit = held.num_lock != held.shift;
      if (types_digit && !held.CtrlForCharacters() && !held.AltForCharacters()) return {Source::kText, {}};
      if (key.name.empty()) return {Source::kKey, {}};
      // The cursor key itself, so Shift here only inverted NumLock.
      Held cursor = held;
      cursor.shift = false;
      return {Source::kKey, PressWithModifiers(key.name, cursor)};
    }
    case KeyRole::kBreak:  // without Ctrl
      return {Source::kKey, {}};
    case KeyRole::kLetter:
    case KeyRole::kDigit:
    case KeyRole::kSymbol:
      break;
  }
  return {Source::kText, {}};
}

KeyDownMeaning MeaningOfKeyDown(const KeyEvent& event) {
  const Held held(event.modifiers);
  const std::optional<PhysicalKey> key = FindPhysicalKey(event.usage);

  if (IsBreak(event, key, held)) return {Source::kKey, Break()};
  if (const CtrlShiftChord* chord = CtrlShiftChordOf(event, key, held)) {
    return {Source::kKey, Command(chord->command, event.repeat)};
  }
  if (key && key->role != KeyRole::kLetter && key->role != KeyRole::kDigit && key->role != KeyRole::kSymbol)
    return MeaningOfListedKey(event, *key, held);
  if (held.CtrlForCharacters() || held.AltForCharacters())
    return {Source::kKey, CharacterKeyWithModifiers(event, key, held)};
  // Letters, digits, punctuation, the space bar, dead keys, the keypad's
  // operators, and the modifier keys themselves: the text says what they typed.
  return {Source::kText, {}};
}

KeyTranslation TranslateText(std::string_view text) {
  KeyTranslation translation;
  // A malformed sequence types nothing, as a character without a byte does.
  while (!text.empty()) {
    const Utf8Character next = DecodeUtf8(text);
    text.remove_prefix(next.length);
    if (!next.character) continue;
    if (std::optional<std::uint8_t> byte = TypedByte(*next.character)) {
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
