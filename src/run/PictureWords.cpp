/*
 * Screen text and the line's sentences are kept apart as the run goes, and joined only when Text
 * is called.
 */
#include "run/PictureWords.h"

#include "hosts/kit/LineWords.h"

namespace slopewright {

void PictureWords::Apply(const DrawnWords& words) {
  screen_.Apply(words);
  // Clearing or scrolling the text grid alone keeps the sentences.
  if (words.kind == DrawnWords::Kind::kClearScreen) sentences_.clear();
}

void PictureWords::Describe(const DrawnLine& line) { sentences_ = LineSentences(line); }

std::string PictureWords::Text() const {
  std::string text;
  for (const std::string& line : screen_.Lines()) text += line + '\n';
  if (!text.empty() && !sentences_.empty()) text += '\n';
  for (const std::string& sentence : sentences_) text += sentence + '\n';
  return text;
}

}  // namespace slopewright
