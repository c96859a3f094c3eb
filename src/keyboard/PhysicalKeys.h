// The keyboard's physical keys that the key translation tells apart, named
// by their USB HID usage (the keyboard page). Desktop scan codes are these
// numbers; the browser names the same keys by a KeyboardEvent `code`, given
// beside each one, so every host reads its keys through this one table.
// Keys not listed (the space bar, punctuation, modifiers) type their text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace slopewright {

// What a key does in the translation.
enum class KeyRole : std::uint8_t {
  kNamed,        // types no character: `name` is its key in kPcKeys ("F9", "Left")
  kKeypad,       // a keypad digit or point: `name` is its cursor key ("" for keypad 5)
  kLetter,       // `name` is its letter, a-z
  kDigit,        // the top row's digits: `name` is the digit
  kSymbol,       // types its text; with Ctrl gives "Ctrl+<name>" ("[" on a US layout)
  kBreak,        // with Ctrl, the break (Pause, ScrollLock)
  kPrintScreen,  // the host's own picture saving
};

struct PhysicalKey {
  std::uint16_t usage;
  std::string_view dom_code;
  KeyRole role;
  std::string_view name;
};

// clang-format off
inline constexpr std::array<PhysicalKey, 78> kPhysicalKeys{{
    {0x04, "KeyA", KeyRole::kLetter, "a"}, {0x05, "KeyB", KeyRole::kLetter, "b"},
    {0x06, "KeyC", KeyRole::kLetter, "c"}, {0x07, "KeyD", KeyRole::kLetter, "d"},
    {0x08, "KeyE", KeyRole::kLetter, "e"}, {0x09, "KeyF", KeyRole::kLetter, "f"},
    {0x0A, "KeyG", KeyRole::kLetter, "g"}, {0x0B, "KeyH", KeyRole::kLetter, "h"},
    {0x0C, "KeyI", KeyRole::kLetter, "i"}, {0x0D, "KeyJ", KeyRole::kLetter, "j"},
    {0x0E, "KeyK", KeyRole::kLetter, "k"}, {0x0F, "KeyL", KeyRole::kLetter, "l"},
    {0x10, "KeyM", KeyRole::kLetter, "m"}, {0x11, "KeyN", KeyRole::kLetter, "n"},
    {0x12, "KeyO", KeyRole::kLetter, "o"}, {0x13, "KeyP", KeyRole::kLetter, "p"},
    {0x14, "KeyQ", KeyRole::kLetter, "q"}, {0x15, "KeyR", KeyRole::kLetter, "r"},
    {0x16, "KeyS", KeyRole::kLetter, "s"}, {0x17, "KeyT", KeyRole::kLetter, "t"},
    {0x18, "KeyU", KeyRole::kLetter, "u"}, {0x19, "KeyV", KeyRole::kLetter, "v"},
    {0x1A, "KeyW", KeyRole::kLetter, "w"}, {0x1B, "KeyX", KeyRole::kLetter, "x"},
    {0x1C, "KeyY", KeyRole::kLetter, "y"}, {0x1D, "KeyZ", KeyRole::kLetter, "z"},
    {0x1E, "Digit1", KeyRole::kDigit, "1"}, {0x1F, "Digit2", KeyRole::kDigit, "2"},
    {0x20, "Digit3", KeyRole::kDigit, "3"}, {0x21, "Digit4", KeyRole::kDigit, "4"},
    {0x22, "Digit5", KeyRole::kDigit, "5"}, {0x23, "Digit6", KeyRole::kDigit, "6"},
    {0x24, "Digit7", KeyRole::kDigit, "7"}, {0x25, "Digit8", KeyRole::kDigit, "8"},
    {0x26, "Digit9", KeyRole::kDigit, "9"}, {0x27, "Digit0", KeyRole::kDigit, "0"},
    {0x28, "Enter", KeyRole::kNamed, "Enter"},
    {0x29, "Escape", KeyRole::kNamed, "Esc"},
    {0x2A, "Backspace", KeyRole::kNamed, "Backspace"},
    {0x2B, "Tab", KeyRole::kNamed, "Tab"},
    {0x2F, "BracketLeft", KeyRole::kSymbol, "["},
    {0x3A, "F1", KeyRole::kNamed, "F1"},   {0x3B, "F2", KeyRole::kNamed, "F2"},
    {0x3C, "F3", KeyRole::kNamed, "F3"},   {0x3D, "F4", KeyRole::kNamed, "F4"},
    {0x3E, "F5", KeyRole::kNamed, "F5"},   {0x3F, "F6", KeyRole::kNamed, "F6"},
    {0x40, "F7", KeyRole::kNamed, "F7"},   {0x41, "F8", KeyRole::kNamed, "F8"},
    {0x42, "F9", KeyRole::kNamed, "F9"},   {0x43, "F10", KeyRole::kNamed, "F10"},
    {0x44, "F11", KeyRole::kNamed, "F11"}, {0x45, "F12", KeyRole::kNamed, "F12"},
    {0x46, "PrintScreen", KeyRole::kPrintScreen, ""},
    {0x47, "ScrollLock", KeyRole::kBreak, ""},
    {0x48, "Pause", KeyRole::kBreak, ""},
    {0x49, "Insert", KeyRole::kNamed, "Ins"},
    {0x4A, "Home", KeyRole::kNamed, "Home"},
    {0x4B, "PageUp", KeyRole::kNamed, "PgUp"},
    {0x4C, "Delete", KeyRole::kNamed, "Del"},
    {0x4D, "End", KeyRole::kNamed, "End"},
    {0x4E, "PageDown", KeyRole::kNamed, "PgDn"},
    {0x4F, "ArrowRight", KeyRole::kNamed, "Right"},
    {0x50, "ArrowLeft", KeyRole::kNamed, "Left"},
    {0x51, "ArrowDown", KeyRole::kNamed, "Down"},
    {0x52, "ArrowUp", KeyRole::kNamed, "Up"},
    {0x58, "NumpadEnter", KeyRole::kNamed, "Enter"},
    {0x59, "Numpad1", KeyRole::kKeypad, "End"},
    {0x5A, "Numpad2", KeyRole::kKeypad, "Down"},
    {0x5B, "Numpad3", KeyRole::kKeypad, "PgDn"},
    {0x5C, "Numpad4", KeyRole::kKeypad, "Left"},
    {0x5D, "Numpad5", KeyRole::kKeypad, ""},
    {0x5E, "Numpad6", KeyRole::kKeypad, "Right"},
    {0x5F, "Numpad7", KeyRole::kKeypad, "Home"},
    {0x60, "Numpad8", KeyRole::kKeypad, "Up"},
    {0x61, "Numpad9", KeyRole::kKeypad, "PgUp"},
    {0x62, "Numpad0", KeyRole::kKeypad, "Ins"},
    {0x63, "NumpadDecimal", KeyRole::kKeypad, "Del"},
}};
// clang-format on

// The listed key with that usage, if any.
std::optional<PhysicalKey> FindPhysicalKey(std::uint16_t usage);

// The usage of the key the browser calls `dom_code` ("KeyA", "F9"), or 0 when
// it is not listed.
std::uint16_t UsageOfDomCode(std::string_view dom_code);

}  // namespace slopewright
