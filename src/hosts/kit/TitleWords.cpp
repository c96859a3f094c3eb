/*
 * Gathers the words for a wait, a pause or a note into the two groups, then joins them into one
 * title. The builders only fill a TitleWords. TitleOf alone adds the program's name and the
 * separators.
 */
#include "hosts/kit/TitleWords.h"

#include "hosts/kit/PauseCountdown.h"
#include "hosts/kit/Titles.h"
#include "hosts/kit/WaitHints.h"
#include "hosts/kit/WaitPlaces.h"

namespace slopewright {

TitleWords HintWords(std::string_view hint) { return {{std::string(hint)}, {std::string(kQuitHint)}}; }

TitleWords KeyWaitWords(const WaitDescription& wait) {
  TitleWords words{{WaitHint(wait)}, {}};
  // An empty title_hint is left out; as a part it would put two separators in a row.
  if (const std::string_view more = WordsOf(wait.place).title_hint; !more.empty()) words.keys.emplace_back(more);
  words.keys.emplace_back(kQuitHint);
  return words;
}

TitleWords PauseWords(std::uint32_t milliseconds_left) { return HintWords(PauseHint(milliseconds_left)); }

TitleWords PauseWordsAfterBreak(std::uint32_t milliseconds_left) {
  // The count is a part of its own, so TitleOf's separator gives "9 s - Ctrl+Break pressed...".
  return {{std::to_string(WholeSecondsLeft(milliseconds_left)) + " s",
           "Ctrl+Break pressed: the program ends when the pause is over"},
          {}};
}

TitleWords NoteWords(std::string_view note) { return {{std::string(note)}, {}}; }

std::string TitleOf(const TitleWords& words) {
  std::string title(kProgramName);
  for (const std::vector<std::string>* group : {&words.now, &words.keys}) {
    for (const std::string& part : *group) {
      title += " - ";
      title += part;
    }
  }
  return title;
}

}  // namespace slopewright
