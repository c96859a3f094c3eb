/*
 * Builds the short hints that tell the user what a wait is for or how long a pause still lasts.
 */
#include "console/WaitHints.h"

#include <utility>

namespace slopewright {

namespace {

// clang-format off
constexpr std::pair<WaitKind, std::string_view> kWaitWords[] = {
    {WaitKind::kAnyKey, "press a key"},
    {WaitKind::kMenu,   "press C to give two points, E to give the equation"},
    {WaitKind::kNumber, "type a number, Enter to finish"},
};
// clang-format on

}  // namespace

std::string WaitHint(const WaitDescription& wait) {
  std::string hint;
  for (const auto& [kind, words] : kWaitWords) {
    if (kind == wait.kind) hint = words;
  }
  // A count of 0 means keys are not counted and adds nothing; 1 adds "(1 key left)", 3 adds "(3
  // keys left)".
  if (wait.kind == WaitKind::kAnyKey && wait.keys_left > 0) {
    hint += " (" + std::to_string(wait.keys_left) + (wait.keys_left == 1 ? " key" : " keys") + " left)";
  }
  return hint;
}

std::string PauseHint(std::uint32_t milliseconds_left) {
  // Rounds up without a sum that could overflow: 1500 gives 1 + 1 = 2, 2000 gives 2.
  const std::uint32_t seconds = milliseconds_left / 1000 + (milliseconds_left % 1000 != 0 ? 1 : 0);
  return std::to_string(seconds) + " s - keys you type now are kept";
}

}  // namespace slopewright
