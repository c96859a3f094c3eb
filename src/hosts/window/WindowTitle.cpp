#include "hosts/window/WindowTitle.h"

namespace slopewright {

namespace {

constexpr std::string_view kQuit = " - Ctrl+Break or Ctrl+Shift+B quits";

std::string WaitText(const WaitDescription& wait) {
  switch (wait.kind) {
    case WaitKind::kMenu:
      return "press C to give two points, E to give the equation";
    case WaitKind::kNumber:
      return "type a number, Enter to finish";
    case WaitKind::kAnyKey:
      break;
  }
  if (wait.keys_left <= 0) return "press a key";
  return "press a key (" + std::to_string(wait.keys_left) + (wait.keys_left == 1 ? " key" : " keys") + " left)";
}

}  // namespace

std::string KeyWaitTitle(const WaitDescription& wait) {
  return std::string(kProgramTitle) + " - " + WaitText(wait) + std::string(kQuit);
}

std::string PauseTitle(std::uint32_t milliseconds_left) {
  const std::uint32_t seconds = (milliseconds_left + 999) / 1000;
  return std::string(kProgramTitle) + " - " + std::to_string(seconds) + " s - keys you type now are kept" +
         std::string(kQuit);
}

std::string NoteTitle(std::string_view note) { return std::string(kProgramTitle) + " - " + std::string(note); }

}  // namespace slopewright
