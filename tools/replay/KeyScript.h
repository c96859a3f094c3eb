// The replay tool's key scripts. A script is UTF-8 text; each character is
// one key press with its code page 437 code, a line break is Enter, {Name}
// is a named key (case-insensitive: {Esc}, {F9}, {Ctrl+Break}, ...), {#N}
// queues the raw code N (0-255), and {{ and }} are literal braces.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/PcKeys.h"

namespace slopewright {

struct KeyScriptError {
  int line;    // 1-based
  int column;  // 1-based, in characters
  std::string message;

  // "line 1, column 5: unknown key name {Foo}"
  std::string Describe() const;
};

std::variant<std::vector<KeyPress>, KeyScriptError> ParseKeyScript(std::string_view script);

}  // namespace slopewright
