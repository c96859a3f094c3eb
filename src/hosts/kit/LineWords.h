// The drawn line in sentences (see console/DrawnLine.h), one wording for
// every host: the page's words, the window's copy of the description and
// the replay tool's words file. Plain ASCII.
#pragma once

#include <string>
#include <vector>

#include "console/DrawnLine.h"

namespace slopewright {

// The sentences in the order they are said: the direction, the Y axis, the
// X axis, the plot's edges (or that the line misses the plot), the given
// points. Example, the line through (1, 2) and (4, 3):
//   "The line rises from left to right."
//   "It crosses the Y axis at 1.67."
//   "It crosses the X axis at -5."
//   "It enters the plot at the left edge at Y = -1.67 and leaves it at the right edge at Y = 5."
//   "It passes through (1, 2) and (4, 3)."
std::vector<std::string> LineSentences(const DrawnLine& line);

// The sentences on one line, a blank between each two.
std::string LineDescription(const DrawnLine& line);

}  // namespace slopewright
