// The screen's words, kept from what the surface and the console report as
// they draw (DrawnWords.h), for a host that shows the screen as text: the
// title's and credits' lettering, the menu's lines, the question and the
// line typed under it, the equation, the run-time error line. Clears and
// the console's scrolling take words away as they take the pixels away.
// Nothing here looks at pixels.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "console/TextGrid.h"
#include "screen/DrawnWords.h"

namespace slopewright {

class ScreenWords {
 public:
  void Apply(const DrawnWords& words);

  // The screen's lines from top to bottom (left to right where two start on
  // the same row), as UTF-8: each text the surface drew is one line, each
  // console row that holds anything another, without blanks at either end.
  // Example, the first Coordinates question after typing 1.5:
  //   {"1.5", "What is the first X coordinate?"}
  std::vector<std::string> Lines() const;

 private:
  struct Text {
    int x;
    int y;
    std::string bytes;  // code page 437
  };

  std::vector<Text> texts_;                          // the surface's, in the order drawn
  std::array<std::string, TextGrid::kRows> rows_{};  // the console's cells, code page 437, blank-padded
};

}  // namespace slopewright
