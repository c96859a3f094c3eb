#include "hosts/kit/Titles.h"

#include "hosts/kit/PauseCountdown.h"
#include "hosts/kit/WaitHints.h"
#include "hosts/kit/WaitPlaces.h"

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

std::string HintTitle(std::string_view hint) { return Title(hint, kQuitHint); }

std::string KeyWaitTitle(const WaitDescription& wait) {
  std::string what = WaitHint(wait);
  if (const std::string_view more = WordsOf(wait.place).title_hint; !more.empty()) {
    what += " - ";
    what += more;
  }
  return HintTitle(what);
}

std::string PauseTitle(std::uint32_t milliseconds_left) { return HintTitle(PauseHint(milliseconds_left)); }

std::string PauseTitleAfterBreak(std::uint32_t milliseconds_left) {
  return Title(std::to_string(WholeSecondsLeft(milliseconds_left)) +
                   " s - Ctrl+Break pressed: the program ends when the pause is over",
               {});
}

std::string NoteTitle(std::string_view note) { return Title(note, {}); }

}  // namespace slopewright
