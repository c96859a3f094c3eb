/*
 * Makes each title in two steps: a builder from TitleWords.h groups the words, then TitleOf joins
 * them, so a title cannot differ from the grouped words for the same state.
 */
#include "hosts/kit/Titles.h"

#include "hosts/kit/TitleWords.h"

namespace slopewright {

std::string HintTitle(std::string_view hint) { return TitleOf(HintWords(hint)); }

std::string KeyWaitTitle(const WaitDescription& wait) { return TitleOf(KeyWaitWords(wait)); }

std::string PauseTitle(std::uint32_t milliseconds_left) { return TitleOf(PauseWords(milliseconds_left)); }

std::string PauseTitleAfterBreak(std::uint32_t milliseconds_left) {
  return TitleOf(PauseWordsAfterBreak(milliseconds_left));
}

std::string NoteTitle(std::string_view note) { return TitleOf(NoteWords(note)); }

}  // namespace slopewright
