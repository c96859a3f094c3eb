/*
 * Reduces the trace to two facts, the first text since the last ClearGraph and whether a FillBar
 * followed it, and words the wait from them. Observe updates both line by line, so lines must
 * arrive in run order; Describe only reads them and can be called at any point.
 */
#include "replay/StoppedWait.h"

#include <array>

namespace slopewright {

namespace {

struct ScreenName {
  std::string_view first_text;
  std::string_view wait;
};

// clang-format off
constexpr std::array<ScreenName, 3> kScreenNames{{
    {"Tallowmere proudly presents...", "at the title"},
    {"Orveldane: Author,",             "at the end of the opening credits"},
    {"What do you know",               "at the menu"},
}};
// clang-format on

constexpr std::string_view kTextField = ",\"text\":\"";

// The text field of a DrawText line, which is its last field, unescaped.
std::string TextOf(std::string_view line) {
  const std::size_t start = line.find(kTextField);
  if (start == std::string_view::npos) return {};
  std::string_view rest = line.substr(start + kTextField.size());
  std::string text;
  // An escaped quote does not end the text, because the step past its backslash also passes the
  // quote's own test: 1\"2 gives 1"2.
  for (std::size_t i = 0; i < rest.size() && rest[i] != '"'; ++i) {
    if (rest[i] == '\\' && i + 1 < rest.size()) ++i;  // \" and \\; control codes stay as written
    text += rest[i];
  }
  return text;
}

bool IsOp(std::string_view line, std::string_view op) {
  constexpr std::string_view kOpField = "{\"op\":\"";
  // The closing quote makes the name match whole, not as a prefix. The earlier tests also
  // guarantee the length that the last substr needs, since it throws past the end.
  return line.starts_with(kOpField) && line.substr(kOpField.size()).starts_with(op) &&
         line.substr(kOpField.size() + op.size()).starts_with("\"");
}

}  // namespace

void StoppedWait::Observe(std::string_view line) {
  if (IsOp(line, "ClearGraph")) {
    first_text_.clear();
    plot_drawn_ = false;
  } else if (IsOp(line, "DrawText") && first_text_.empty()) {
    first_text_ = TextOf(line);
  } else if (IsOp(line, "FillBar")) {
    plot_drawn_ = true;  // the plot area's frame
  }
}

std::string StoppedWait::Describe() const {
  // Tested first, since a screen with a plot may also have text that would name it otherwise.
  if (plot_drawn_) return "after the graph";
  for (const ScreenName& screen : kScreenNames) {
    if (first_text_ == screen.first_text) return std::string(screen.wait);
  }
  if (first_text_.ends_with('?')) return "at the prompt '" + first_text_ + "'";
  if (first_text_.empty()) return "at a key wait";
  return "at the screen showing '" + first_text_ + "'";
}

}  // namespace slopewright
