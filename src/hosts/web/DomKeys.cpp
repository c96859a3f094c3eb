/*
 * Turns one browser keydown into a key event and, where it types a character, a text event, and
 * collects what the shared translator makes of both. ProgramTakesKey then judges that result
 * together with the same keydown. Nothing is kept between calls.
 */
#include "hosts/web/DomKeys.h"

#include <algorithm>
#include <array>
#include <string>

namespace slopewright {

namespace {

// The Ctrl letters the line editor acts on: Ctrl+A, D, F, H, M (Enter) and
// S. The other Ctrl letters are only the browser's shortcuts here.
constexpr std::array<std::uint8_t, 6> kEditingControlCodes{1, 4, 6, 8, 13, 19};

KeyModifiers ModifiersOf(std::uint8_t flags) {
  // AltGraph sets alt as well as alt_gr, even when the page's Alt flag is off.
  const bool alt_graph = (flags & kDomAltGraph) != 0;
  return {
      .ctrl = (flags & kDomCtrl) != 0,
      .shift = (flags & kDomShift) != 0,
      .alt = (flags & kDomAlt) != 0 || alt_graph,
      .alt_gr = alt_graph,
      .num_lock = (flags & kDomNumLock) != 0,
  };
}

// A `key` that is one character (not a name such as "Enter" or "Dead").
bool IsOneCharacter(std::string_view key) {
  if (key.empty()) return false;
  const auto lead = static_cast<unsigned char>(key[0]);
  // The first byte gives the UTF-8 length: "é" starts with 0xC3, so 2, which matches its size;
  // "Enter" starts with an ASCII letter, so 1 against a size of 5.
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  return key.size() == length;
}

// The ASCII letter in lower case, or 0. A Cyrillic letter is two bytes and gives 0, which leaves
// the physical key in `usage` to identify it.
char LayoutLetter(std::string_view key) {
  if (key.size() != 1) return 0;
  const char c = key[0];
  if (c >= 'a' && c <= 'z') return c;
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return 0;
}

}  // namespace

KeyTranslation TranslateDomKeyDown(const DomKeyDown& key_down) {
  KeyEvent down;
  down.kind = KeyEvent::Kind::kKeyDown;
  down.usage = UsageOfDomCode(key_down.code);
  down.letter = LayoutLetter(key_down.key);
  down.modifiers = ModifiersOf(key_down.modifiers);
  down.repeat = key_down.repeat;
  KeyTranslation translation = TranslateKeyEvent(down, KeyEvent{});
  if (IsOneCharacter(key_down.key)) {
    KeyEvent text;
    text.kind = KeyEvent::Kind::kText;
    text.text = std::string(key_down.key);
    const KeyTranslation typed = TranslateKeyEvent(text, down);
    // Only the presses are added, after the key down's own; the command stays the one the key down
    // gave.
    translation.presses.insert(translation.presses.end(), typed.presses.begin(), typed.presses.end());
  }
  return translation;
}

bool ProgramTakesKey(const KeyTranslation& translation, const DomKeyDown& key_down) {
  switch (translation.command) {
    case KeyCommand::kToggleFullScreen:
    case KeyCommand::kSaveScreenshot:
    case KeyCommand::kLeavePicture:
    case KeyCommand::kHearLine:
      return true;
    case KeyCommand::kCopyText:  // the window's own; the page has no such command
    case KeyCommand::kCopyDescription:
    case KeyCommand::kToggleScaling:
      return false;
    case KeyCommand::kNone:
      break;
  }
  if (translation.presses.empty()) return false;
  const KeyModifiers held = ModifiersOf(key_down.modifiers);
  const KeyPress& press = translation.presses.front();
  // Codes 1 to 26 are Ctrl+A to Ctrl+Z: Ctrl+S gives 19, which is in the table and is taken, while
  // Ctrl+C gives 3 and stays with the browser. With AltGr held the test fails, so the press is
  // taken as typed text.
  const bool control_letter = held.ctrl && !held.alt_gr && translation.presses.size() == 1 &&
                              press.kind == PcKeyKind::kCharacter && press.code >= 1 && press.code <= 26;
  if (!control_letter) return true;
  return std::find(kEditingControlCodes.begin(), kEditingControlCodes.end(), press.code) != kEditingControlCodes.end();
}

}  // namespace slopewright
