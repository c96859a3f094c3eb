// One line of a --batch list: "OUTPUT<TAB>KEY SCRIPT", the picture's file
// name, a tab, and the session's keys in the --keys syntax (the rest of the
// line, further tabs included, is the script; a line break inside it is
// written {Enter}), or the numbers of a run (see LineContent.h). A line ending in CR LF loses its CR. Empty lines and
// lines starting with '#' are skipped.
//   "graph.png\t  c1{Enter}2{Enter}4{Enter}3{Enter}  " -> run, "graph.png"
//   "# a comment" -> skipped;  "graph.png" -> malformed (no tab)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace slopewright {

struct BatchLine {
  enum class Kind : std::uint8_t { kSkipped, kRun, kMalformed };
  Kind kind = Kind::kSkipped;
  std::string_view output;  // before the tab; the whole line when it has none
  std::string_view script;  // kRun: the text after the tab
  std::string fault;        // kMalformed: what is wrong, for "line N: ..."
};

// Reads `line` (without its line feed); the views point into it. `holds`
// names what comes after the tab, for the fault of a line without one
// ("the key script").
BatchLine ReadBatchLine(std::string_view line, std::string_view holds);

}  // namespace slopewright
