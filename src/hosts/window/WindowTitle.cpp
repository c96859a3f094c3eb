#include "hosts/window/WindowTitle.h"

namespace slopewright {

namespace {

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

}  // namespace

std::string KeyWaitTitle(const WaitDescription& wait) { return Title(WaitHint(wait), kQuitHint); }

std::string PauseTitle(std::uint32_t milliseconds_left) { return Title(PauseHint(milliseconds_left), kQuitHint); }

std::string NoteTitle(std::string_view note) { return Title(note, {}); }

}  // namespace slopewright
