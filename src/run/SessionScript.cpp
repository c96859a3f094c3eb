#include "run/SessionScript.h"

#include <cstddef>
#include <variant>
#include <vector>

#include "app/Driver.h"
#include "app/FramingScreens.h"

namespace slopewright {

namespace {

// The numbers between the commas, typed as given: only printable ASCII, and
// no braces, which the key script would read as key names.
std::variant<std::vector<std::string_view>, std::string> SplitNumbers(std::string_view numbers, std::size_t count,
                                                                      std::string_view names) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = numbers.find(',', start);
    parts.push_back(numbers.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  const std::string wanted =
      "give " + std::to_string(count) + " numbers separated by commas (" + std::string(names) + ")";
  if (parts.size() != count) return wanted + ", not " + std::to_string(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].empty()) return wanted + "; one of them is empty";
    for (char c : parts[i]) {
      if (c < 0x20 || c > 0x7E || c == '{' || c == '}') {
        return wanted + "; number " + std::to_string(i + 1) +
               " holds a character that cannot be typed here (a brace, a control code or a non-ASCII one)";
      }
    }
  }
  return parts;
}

// A blank for each key the program waits for before the menu and after the
// graph, the mode's key, and each number followed by Enter.
SessionScript Session(std::string_view numbers, std::size_t count, std::string_view names, InputMode mode,
                      char mode_key) {
  auto split = SplitNumbers(numbers, count, names);
  if (auto* error = std::get_if<std::string>(&split)) return {{}, *error};
  std::string script(static_cast<std::size_t>(KeysBeforeMenu()), ' ');
  script += mode_key;
  for (std::string_view number : std::get<std::vector<std::string_view>>(split)) {
    script += number;
    script += '\n';
  }
  script.append(static_cast<std::size_t>(KeysAfterGraph(mode)), ' ');
  return {script, {}};
}

}  // namespace

SessionScript CoordinatesSession(std::string_view numbers) {
  return Session(numbers, 4, "X1,Y1,X2,Y2", InputMode::kCoordinates, 'c');
}

SessionScript EquationSession(std::string_view numbers) {
  return Session(numbers, 3, "RISE,RUN,INTERCEPT", InputMode::kEquation, 'e');
}

}  // namespace slopewright
