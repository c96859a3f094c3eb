// What the screen says, kept as a run goes, for the replay tool's words
// files: the screen's lines (the host kit's ScreenWords) and, while the
// graph is on the screen, the description of the line drawn (LineWords.h).
// The description is forgotten when the screen is next cleared.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/DrawnLine.h"
#include "hosts/kit/ScreenWords.h"
#include "screen/DrawnWords.h"

namespace slopewright {

class PictureWords {
 public:
  void Apply(const DrawnWords& words);
  void Describe(const DrawnLine& line);

  // The screen's lines, one a line, then the description's sentences, one a
  // line; a blank line between the two when both are there. Every line ends
  // with a line feed; nothing on the screen gives an empty text.
  // Example, the Equation mode's graph of Y = -X + 2 (no text on the screen):
  //   "The line falls from left to right.\nIt crosses the Y axis at 2.\n..."
  std::string Text() const;

 private:
  ScreenWords screen_;
  std::vector<std::string> sentences_;
};

}  // namespace slopewright
