/*
 * Takes the fixed wording for a kind of wait from one table and adds the number that changes: the
 * keys left, or a pause's whole seconds. A kind's page name and hint share a row, so both follow
 * from one lookup.
 */
#include "hosts/kit/WaitHints.h"

#include "hosts/kit/PauseCountdown.h"

namespace slopewright {

namespace {

struct KindWords {
  WaitKind kind;
  std::string_view name;  // the page's
  std::string_view hint;
};

// clang-format off
constexpr KindWords kKinds[] = {
    {WaitKind::kAnyKey, "any-key", "press a key"},
    {WaitKind::kMenu,   "menu",    "press C to give two points, E to give the equation"},
    {WaitKind::kNumber, "number",  "type a number, Enter to finish"},
};
// clang-format on

const KindWords& WordsOf(WaitKind kind) {
  for (const KindWords& row : kKinds) {
    if (row.kind == kind) return row;
  }
  // A kind without a row reads as an any-key wait.
  return kKinds[0];
}

}  // namespace

std::string WaitHint(const WaitDescription& wait) {
  std::string hint(WordsOf(wait.kind).hint);
  // Only any-key waits show a count: 1 gives " (1 key left)", 2 gives " (2 keys left)", 0 nothing.
  if (wait.kind == WaitKind::kAnyKey && wait.keys_left > 0) {
    hint += " (" + std::to_string(wait.keys_left) + (wait.keys_left == 1 ? " key" : " keys") + " left)";
  }
  return hint;
}

std::string PauseHint(std::uint32_t milliseconds_left) {
  return std::to_string(WholeSecondsLeft(milliseconds_left)) + " s - keys you type now are kept";
}

std::string PauseHintAfterBreak(std::uint32_t milliseconds_left) {
  // PauseWordsAfterBreak spells this sentence too; change both together.
  return std::to_string(WholeSecondsLeft(milliseconds_left)) +
         " s - Ctrl+Break pressed: the program ends when the pause is over";
}

std::string_view KindName(WaitKind kind) { return WordsOf(kind).name; }

}  // namespace slopewright
