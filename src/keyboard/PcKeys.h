// The PC keyboard's codes for the keys the program can be sent: a key with a
// character code gives that code; a key without one gives 0, then its scan
// code; Ctrl+Break gives no code at all but marks a break.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/KeyQueue.h"

namespace slopewright {

// How a press reaches the program: it picks the queue call in Deliver and the count in
// QueuedCodes, so a new kind needs a case in both. The kind is also part of a key's identity,
// because one number can belong to two keys: 0x20 is Space as kCharacter but Alt+D as kScanCode. A
// lookup or comparison by code alone would mix them up.
enum class PcKeyKind : std::uint8_t { kCharacter, kScanCode, kBreak };

// One row of kPcKeys. The order of the rows matters where codes repeat, because the search by kind
// and code stops at the first match: 0x08 gives Backspace rather than Ctrl+H, 0x09 Tab rather than
// Ctrl+I, 0x1B Esc rather than Ctrl+[, and 0x0A Ctrl+J rather than Ctrl+Enter. NearestKeyName
// settles ties by the same order. The array's size must match its rows: a size too large adds rows
// with an empty name and character code 0, which a search for an empty name would then find.
struct PcKey {
  // The spelling is relied on elsewhere: the key translator builds names by putting "Alt+",
  // "Ctrl+" or "Shift+" before a base name, one prefix at a time, and PhysicalKey names must match
  // the base names here. A combination without a row gives no press, so Ctrl+Up types nothing,
  // while Shift+Left falls back to Left. The view points at a string literal, so it stays valid in
  // copies of the row.
  std::string_view name;
  PcKeyKind kind;
  // For a scan code this is only the second of the two codes queued; the 0 before it is not
  // stored. For the break it is 0 and is not queued, but the search by kind and code still
  // compares it, so a break is found only with code 0.
  std::uint8_t code;
};

// clang-format off
inline constexpr std::array<PcKey, 130> kPcKeys{{
    {"Enter", PcKeyKind::kCharacter, 0x0D},
    {"Esc", PcKeyKind::kCharacter, 0x1B},
    {"Tab", PcKeyKind::kCharacter, 0x09},
    {"Backspace", PcKeyKind::kCharacter, 0x08},
    {"Space", PcKeyKind::kCharacter, 0x20},
    {"Home", PcKeyKind::kScanCode, 0x47},
    {"Up", PcKeyKind::kScanCode, 0x48},
    {"PgUp", PcKeyKind::kScanCode, 0x49},
    {"Left", PcKeyKind::kScanCode, 0x4B},
    {"Right", PcKeyKind::kScanCode, 0x4D},
    {"End", PcKeyKind::kScanCode, 0x4F},
    {"Down", PcKeyKind::kScanCode, 0x50},
    {"PgDn", PcKeyKind::kScanCode, 0x51},
    {"Ins", PcKeyKind::kScanCode, 0x52},
    {"Del", PcKeyKind::kScanCode, 0x53},
    {"Shift+Tab", PcKeyKind::kScanCode, 0x0F},
    {"Ctrl+Left", PcKeyKind::kScanCode, 0x73},
    {"Ctrl+Right", PcKeyKind::kScanCode, 0x74},
    {"Ctrl+End", PcKeyKind::kScanCode, 0x75},
    {"Ctrl+PgDn", PcKeyKind::kScanCode, 0x76},
    {"Ctrl+Home", PcKeyKind::kScanCode, 0x77},
    {"Ctrl+PgUp", PcKeyKind::kScanCode, 0x84},
    {"F1", PcKeyKind::kScanCode, 0x3B},
    {"F2", PcKeyKind::kScanCode, 0x3C},
    {"F3", PcKeyKind::kScanCode, 0x3D},
    {"F4", PcKeyKind::kScanCode, 0x3E},
    {"F5", PcKeyKind::kScanCode, 0x3F},
    {"F6", PcKeyKind::kScanCode, 0x40},
    {"F7", PcKeyKind::kScanCode, 0x41},
    {"F8", PcKeyKind::kScanCode, 0x42},
    {"F9", PcKeyKind::kScanCode, 0x43},
    {"F10", PcKeyKind::kScanCode, 0x44},
    {"F11", PcKeyKind::kScanCode, 0x85},
    {"F12", PcKeyKind::kScanCode, 0x86},
    {"Shift+F1", PcKeyKind::kScanCode, 0x54},
    {"Shift+F2", PcKeyKind::kScanCode, 0x55},
    {"Shift+F3", PcKeyKind::kScanCode, 0x56},
    {"Shift+F4", PcKeyKind::kScanCode, 0x57},
    {"Shift+F5", PcKeyKind::kScanCode, 0x58},
    {"Shift+F6", PcKeyKind::kScanCode, 0x59},
    {"Shift+F7", PcKeyKind::kScanCode, 0x5A},
    {"Shift+F8", PcKeyKind::kScanCode, 0x5B},
    {"Shift+F9", PcKeyKind::kScanCode, 0x5C},
    {"Shift+F10", PcKeyKind::kScanCode, 0x5D},
    {"Ctrl+F1", PcKeyKind::kScanCode, 0x5E},
    {"Ctrl+F2", PcKeyKind::kScanCode, 0x5F},
    {"Ctrl+F3", PcKeyKind::kScanCode, 0x60},
    {"Ctrl+F4", PcKeyKind::kScanCode, 0x61},
    {"Ctrl+F5", PcKeyKind::kScanCode, 0x62},
    {"Ctrl+F6", PcKeyKind::kScanCode, 0x63},
    {"Ctrl+F7", PcKeyKind::kScanCode, 0x64},
    {"Ctrl+F8", PcKeyKind::kScanCode, 0x65},
    {"Ctrl+F9", PcKeyKind::kScanCode, 0x66},
    {"Ctrl+F10", PcKeyKind::kScanCode, 0x67},
    {"Alt+F1", PcKeyKind::kScanCode, 0x68},
    {"Alt+F2", PcKeyKind::kScanCode, 0x69},
    {"Alt+F3", PcKeyKind::kScanCode, 0x6A},
    {"Alt+F4", PcKeyKind::kScanCode, 0x6B},
    {"Alt+F5", PcKeyKind::kScanCode, 0x6C},
    {"Alt+F6", PcKeyKind::kScanCode, 0x6D},
    {"Alt+F7", PcKeyKind::kScanCode, 0x6E},
    {"Alt+F8", PcKeyKind::kScanCode, 0x6F},
    {"Alt+F9", PcKeyKind::kScanCode, 0x70},
    {"Alt+F10", PcKeyKind::kScanCode, 0x71},
    {"Ctrl+A", PcKeyKind::kCharacter, 0x01},
    {"Ctrl+B", PcKeyKind::kCharacter, 0x02},
    {"Ctrl+C", PcKeyKind::kCharacter, 0x03},
    {"Ctrl+D", PcKeyKind::kCharacter, 0x04},
    {"Ctrl+E", PcKeyKind::kCharacter, 0x05},
    {"Ctrl+F", PcKeyKind::kCharacter, 0x06},
    {"Ctrl+G", PcKeyKind::kCharacter, 0x07},
    {"Ctrl+H", PcKeyKind::kCharacter, 0x08},
    {"Ctrl+I", PcKeyKind::kCharacter, 0x09},
    {"Ctrl+J", PcKeyKind::kCharacter, 0x0A},
    {"Ctrl+K", PcKeyKind::kCharacter, 0x0B},
    {"Ctrl+L", PcKeyKind::kCharacter, 0x0C},
    {"Ctrl+M", PcKeyKind::kCharacter, 0x0D},
    {"Ctrl+N", PcKeyKind::kCharacter, 0x0E},
    {"Ctrl+O", PcKeyKind::kCharacter, 0x0F},
    {"Ctrl+P", PcKeyKind::kCharacter, 0x10},
    {"Ctrl+Q", PcKeyKind::kCharacter, 0x11},
    {"Ctrl+R", PcKeyKind::kCharacter, 0x12},
    {"Ctrl+S", PcKeyKind::kCharacter, 0x13},
    {"Ctrl+T", PcKeyKind::kCharacter, 0x14},
    {"Ctrl+U", PcKeyKind::kCharacter, 0x15},
    {"Ctrl+V", PcKeyKind::kCharacter, 0x16},
    {"Ctrl+W", PcKeyKind::kCharacter, 0x17},
    {"Ctrl+X", PcKeyKind::kCharacter, 0x18},
    {"Ctrl+Y", PcKeyKind::kCharacter, 0x19},
    {"Ctrl+Z", PcKeyKind::kCharacter, 0x1A},
    {"Ctrl+[", PcKeyKind::kCharacter, 0x1B},
    {"Ctrl+Enter", PcKeyKind::kCharacter, 0x0A},
    {"Ctrl+Backspace", PcKeyKind::kCharacter, 0x7F},
    {"Alt+A", PcKeyKind::kScanCode, 0x1E},
    {"Alt+B", PcKeyKind::kScanCode, 0x30},
    {"Alt+C", PcKeyKind::kScanCode, 0x2E},
    {"Alt+D", PcKeyKind::kScanCode, 0x20},
    {"Alt+E", PcKeyKind::kScanCode, 0x12},
    {"Alt+F", PcKeyKind::kScanCode, 0x21},
    {"Alt+G", PcKeyKind::kScanCode, 0x22},
    {"Alt+H", PcKeyKind::kScanCode, 0x23},
    {"Alt+I", PcKeyKind::kScanCode, 0x17},
    {"Alt+J", PcKeyKind::kScanCode, 0x24},
    {"Alt+K", PcKeyKind::kScanCode, 0x25},
    {"Alt+L", PcKeyKind::kScanCode, 0x26},
    {"Alt+M", PcKeyKind::kScanCode, 0x32},
    {"Alt+N", PcKeyKind::kScanCode, 0x31},
    {"Alt+O", PcKeyKind::kScanCode, 0x18},
    {"Alt+P", PcKeyKind::kScanCode, 0x19},
    {"Alt+Q", PcKeyKind::kScanCode, 0x10},
    {"Alt+R", PcKeyKind::kScanCode, 0x13},
    {"Alt+S", PcKeyKind::kScanCode, 0x1F},
    {"Alt+T", PcKeyKind::kScanCode, 0x14},
    {"Alt+U", PcKeyKind::kScanCode, 0x16},
    {"Alt+V", PcKeyKind::kScanCode, 0x2F},
    {"Alt+W", PcKeyKind::kScanCode, 0x11},
    {"Alt+X", PcKeyKind::kScanCode, 0x2D},
    {"Alt+Y", PcKeyKind::kScanCode, 0x15},
    {"Alt+Z", PcKeyKind::kScanCode, 0x2C},
    {"Alt+1", PcKeyKind::kScanCode, 0x78},
    {"Alt+2", PcKeyKind::kScanCode, 0x79},
    {"Alt+3", PcKeyKind::kScanCode, 0x7A},
    {"Alt+4", PcKeyKind::kScanCode, 0x7B},
    {"Alt+5", PcKeyKind::kScanCode, 0x7C},
    {"Alt+6", PcKeyKind::kScanCode, 0x7D},
    {"Alt+7", PcKeyKind::kScanCode, 0x7E},
    {"Alt+8", PcKeyKind::kScanCode, 0x7F},
    {"Alt+9", PcKeyKind::kScanCode, 0x80},
    {"Alt+0", PcKeyKind::kScanCode, 0x81},
    {"Ctrl+Break", PcKeyKind::kBreak, 0x00},
}};
// clang-format on

// One press of a key, as the keyboard queues it.
struct KeyPress {
  // Keeps a press whole where its queued codes would be ambiguous: F9 is kScanCode with 0x43, one
  // press but two codes, while a typed C is kCharacter with the same 0x43.
  PcKeyKind kind;
  // A full byte, since typed characters run up to 255 in code page 437. The key's name is not
  // kept, so Enter and Ctrl+M become the same press.
  std::uint8_t code;
  // Compares kind and code, and KeyTranslation's own comparison relies on it for its list of
  // presses. Breaks are equal only if their codes agree too, which is why they are made with code
  // 0.
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// Queues the press: its character code, or 0 and its scan code, or a break mark.
void Deliver(KeyPress press, KeyQueue& keys);

// How many codes Deliver queues for the press: 1 for a character, 2 for a
// scan code, none for a break.
std::size_t QueuedCodes(const KeyPress& press);

// The key of that name, ignoring case ("f9", "CTRL+BREAK").
std::optional<PcKey> FindPcKey(std::string_view name);

// The key of that kind and code, if it has a name.
std::optional<PcKey> FindPcKey(PcKeyKind kind, std::uint8_t code);

}  // namespace slopewright
