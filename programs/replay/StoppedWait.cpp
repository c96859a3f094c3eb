#include "replay/StoppedWait.h"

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
// clang-format on

}  // namespace

std::string DescribeStoppedWait(const std::optional<DescribedWait>& wait) {
  if (!wait) return "at a key wait";
  // The Coordinates mode asks questions; the Equation mode's screens say
  // what to enter.
  if (wait->place == WaitPlace::kPrompt) {
    const std::string_view named_as = wait->prompt.ends_with('?') ? "at the prompt '" : "at the screen showing '";
    return std::string(named_as) + wait->prompt + "'";
  }
  for (const auto& [place, name] : kPlaceNames) {
    if (place == wait->place) return std::string(name);
  }
  return "at a key wait";
}

}  // namespace slopewright
