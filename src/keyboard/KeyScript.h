// Key scripts: a session's key presses as text, read by the replay tool and
// written by the window's recorder. A script is UTF-8 (decoded strictly);
// each character is one key press with its code page 437 code, a line break
// is Enter, {Name} is a named key (case-insensitive: {Esc}, {F9},
// {Ctrl+Break}, ...; the names of kPcKeys), {#N} queues the raw code N
// (0-255), and {{ and }} are literal braces.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "keyboard/PcKeys.h"

namespace slopewright {

// The longest script a reader takes (the replay tool's file, the page's
// link), far beyond any session typed by hand.
inline constexpr std::size_t kLargestScriptBytes = 4 * 1024 * 1024;

struct KeyScriptError {
  int line;    // 1-based
  int column;  // 1-based, in characters
  std::string message;

  // "line 1, column 5: unknown key {Foo}". Control characters the script
  // holds are shown as U+0000-style codes, so the text is one printable line.
  std::string Describe() const;
};

// The key presses of `script`, or where and why it is malformed.
std::variant<std::vector<KeyPress>, KeyScriptError> ParseKeyScript(std::string_view script);

// How many presses `script` holds, or where and why it is malformed, as
// ParseKeyScript says, without keeping the presses.
std::variant<std::size_t, KeyScriptError> CountKeyScript(std::string_view script);

// How far a reading of a script has got: the byte it reads next, and the
// line and column (1-based) that byte is at.
struct KeyScriptPlace {
  std::size_t at = 0;
  int line = 1;
  int column = 1;
};

// The press at `place` in `script` (the same text at every call), with
// `place` moved past it; nothing at the end of the script; or the fault
// ParseKeyScript reports there. A script can so be read a press at a time,
// held only as its text.
std::variant<std::optional<KeyPress>, KeyScriptError> NextScriptKey(std::string_view script, KeyScriptPlace& place);

// The script that types `keys`, which ParseKeyScript reads back as the same
// presses: printable characters as themselves (braces doubled), Enter as a
// line break, named keys as {Name} ({Ctrl+Break} for a break), and other
// codes as {#N}. A scan code without a name (no host makes one) is written
// as {#0}{#N}, which queues the same two codes.
std::string WriteKeyScript(std::span<const KeyPress> keys);

}  // namespace slopewright
