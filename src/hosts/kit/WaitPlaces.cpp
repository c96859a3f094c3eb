#include "hosts/kit/WaitPlaces.h"

#include <utility>

namespace slopewright {

namespace {

// One row for every WaitPlace, in its order. At the graph the title names
// the key that saves it (the desktop often takes PrintScreen for itself).
// clang-format off
constexpr WaitPlaceWords kPlaces[] = {
    {WaitPlace::kTitle,               "title",   "at the title",                      ""},
    {WaitPlace::kEndOfOpeningCredits, "credits", "at the end of the opening credits", ""},
    {WaitPlace::kMenu,                "menu",    "at the menu",                       ""},
    {WaitPlace::kPrompt,              "prompt",  "at a number's screen",              ""},
    {WaitPlace::kAfterGraph,          "graph",   "after the graph",                   "Ctrl+Shift+S saves the picture"},
};

// How each form of a number's screen is named, before its text.
constexpr std::pair<PromptForm, std::string_view> kPromptForms[] = {
    {PromptForm::kQuestion,     "at the prompt '"},
    {PromptForm::kScreenToRead, "at the screen showing '"},
};
// clang-format on

static_assert(std::size(kPlaces) == static_cast<std::size_t>(WaitPlace::kAfterGraph) + 1);

}  // namespace

const WaitPlaceWords& WordsOf(WaitPlace place) {
  for (const WaitPlaceWords& row : kPlaces) {
    if (row.place == place) return row;
  }
  return kPlaces[0];
}

std::string WhereWaiting(WaitPlace place, PromptForm form, std::string_view prompt) {
  if (place == WaitPlace::kPrompt) {
    for (const auto& [each, words] : kPromptForms) {
      if (each == form) return std::string(words) + std::string(prompt) + "'";
    }
  }
  return std::string(WordsOf(place).where);
}

}  // namespace slopewright
