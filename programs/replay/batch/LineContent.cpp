/*
 * Turns the text after a line's tab into key presses, led by a table with one row for each kind of
 * content. Numbers are first made into a key script by their row's function, so every kind ends in
 * the same parser. A failure at either stage comes back as the string of the result.
 */
#include "replay/batch/LineContent.h"

#include <array>

#include "keyboard/KeyScript.h"
#include "run/SessionScript.h"

namespace slopewright {

namespace {

struct ContentForm {
  LineContent content;
  std::string_view name;
  std::string_view noun;
  SessionScript (*session)(std::string_view numbers);  // nullptr: the text is the key script
  PictureMoment picture_at;
};

// clang-format off
constexpr std::array<ContentForm, 3> kForms{{
    {LineContent::kKeys,     "keys",     "the key script", nullptr,            PictureMoment::kEnd},
    {LineContent::kPoints,   "points",   "the points",     CoordinatesSession, PictureMoment::kGraph},
    {LineContent::kEquation, "equation", "the equation",   EquationSession,    PictureMoment::kGraph},
}};
// clang-format on

const ContentForm& FormOf(LineContent content) {
  for (const ContentForm& form : kForms) {
    if (form.content == content) return form;
  }
  // Reached only by a value outside the enumeration, as each enumerator has its row; such a value
  // is treated as a key script.
  return kForms.front();
}

}  // namespace

std::optional<LineContent> LineContentNamed(std::string_view name) {
  for (const ContentForm& form : kForms) {
    if (form.name == name) return form.content;
  }
  return std::nullopt;
}

std::string_view LineContentNoun(LineContent content) { return FormOf(content).noun; }

PictureMoment DefaultPictureMoment(LineContent content) { return FormOf(content).picture_at; }

std::variant<std::vector<KeyPress>, std::string> KeysOfLine(LineContent content, std::string_view text) {
  const ContentForm& form = FormOf(content);
  std::string session;
  if (form.session != nullptr) {
    SessionScript made = form.session(text);
    if (!made.error.empty()) return std::move(made.error);
    session = std::move(made.script);
    // The view now points into session, which is declared outside this block so that it outlives
    // the parsing below.
    text = session;
  }
  auto keys = ParseKeyScript(text);
  // The parser is given only the text after the tab, or the script made from the numbers, so the
  // column does not count the output name.
  if (auto* error = std::get_if<KeyScriptError>(&keys)) {
    return "bad key script at column " + std::to_string(error->column) + ": " + error->message;
  }
  return std::get<std::vector<KeyPress>>(std::move(keys));
}

}  // namespace slopewright
