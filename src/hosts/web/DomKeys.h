// The browser's key downs in the form the key translation reads. A keydown
// names its physical key by `code` ("KeyA", "F9", looked up in
// kPhysicalKeys) and what the layout makes of it by `key` ("a", "é",
// "Enter"); a `key` of one character is the text the key types, translated
// right after the key down as the window's text event follows its key.
#pragma once

#include <cstdint>
#include <string_view>

#include "keyboard/KeyTranslator.h"

namespace slopewright {

// The modifier flags the page passes with each keydown (its getModifierState).
enum DomModifier : std::uint8_t {
  kDomCtrl = 1,
  kDomShift = 2,
  kDomAlt = 4,
  kDomAltGraph = 8,
  kDomNumLock = 16,
};

struct DomKeyDown {
  std::string_view code;
  std::string_view key;    // UTF-8
  std::uint8_t modifiers;  // DomModifier flags
  bool repeat;
};

// What the keydown gives the program. Examples:
//   code "KeyC", key "c", Ctrl           -> 3
//   code "KeyC", key "\u0441", Ctrl      -> 3 (a Cyrillic layout)
//   code "Digit2", key "@", AltGraph     -> '@'
//   code "F9", key "F9"                  -> 0, 0x43
//   code "Pause", key "Pause", Ctrl      -> a break
KeyTranslation TranslateDomKeyDown(const DomKeyDown& key_down);

// Whether the page takes the keydown from the browser (prevents its default
// action): when it gives the program a press, or is the full-screen,
// picture-saving, focus-leaving or line-playing command, except a Ctrl letter the program does nothing with
// (Ctrl+C, Ctrl+T, Ctrl+R ...) and the window's other commands (Ctrl+Shift+C
// is the browser's inspector, Ctrl+Shift+D its bookmarking of every tab): those stay the browser's shortcuts and reach
// the program not at all.
bool ProgramTakesKey(const KeyTranslation& translation, const DomKeyDown& key_down);

}  // namespace slopewright
