#include "run/StoppedWait.h"

#include <string_view>
#include <utility>

namespace slopewright {

namespace {

// clang-format off
constexpr std::pair<WaitPlace, std::string_view> kPlaceNames[] = {
    {WaitPlace::kTitle,               "at the title"},
    {WaitPlace::kEndOfOpeningCredits, "at the end of the opening credits"},
    {WaitPlace::kMenu,                "at the menu"},
    {WaitPlace::kAfterGraph,          "after the graph"},
};

// How each form of a number's screen is named, before its text.
constexpr std::pair<PromptForm, std::string_view> kPromptNames[] = {
    {PromptForm::kQuestion,     "at the prompt '"},
    {PromptForm::kScreenToRead, "at the screen showing '"},
};
// clang-format on

}  // namespace

std::string DescribeStoppedWait(const std::optional<DescribedWait>& wait) {
  if (!wait) return "at a key wait";
  if (wait->place == WaitPlace::kPrompt) {
    for (const auto& [form, name] : kPromptNames) {
      if (form == wait->prompt_form) return std::string(name) + wait->prompt + "'";
    }
  }
  for (const auto& [place, name] : kPlaceNames) {
    if (place == wait->place) return std::string(name);
  }
  return "at a key wait";
}

}  // namespace slopewright
