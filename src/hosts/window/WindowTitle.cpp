#include "hosts/window/WindowTitle.h"

namespace slopewright {

namespace {

// At the graph, the key that saves it (the desktop often takes PrintScreen
// for itself).
constexpr std::string_view kSaveHint = "Ctrl+Shift+S saves the picture";

std::string Title(std::string_view what, std::string_view quit) {
  std::string title(kProgramName);
  title += " - ";
  title += what;
  if (!quit.empty()) {
    title += " - ";
    title += quit;
  }
  return title;
}

// Whole seconds, rounded up: "9 s".
std::string SecondsLeft(std::uint32_t milliseconds_left) {
  return std::to_string((milliseconds_left + 999) / 1000) + " s";
}

}  // namespace

std::string KeyWaitTitle(const WaitDescription& wait) {
  std::string what = WaitHint(wait);
  if (wait.place == WaitPlace::kAfterGraph) {
    what += " - ";
    what += kSaveHint;
  }
  return Title(what, kQuitHint);
}

std::string PauseTitle(std::uint32_t milliseconds_left) { return Title(PauseHint(milliseconds_left), kQuitHint); }

std::string PauseTitleAfterBreak(std::uint32_t milliseconds_left) {
  return Title(SecondsLeft(milliseconds_left) + " - Ctrl+Break pressed: the program ends when the pause is over", {});
}

std::string NoteTitle(std::string_view note) { return Title(note, {}); }

}  // namespace slopewright
