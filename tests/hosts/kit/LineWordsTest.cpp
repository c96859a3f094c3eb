// The description of the drawn line, from the keys of whole runs to the
// sentences: the graph's survey of the line and the kit's wording together.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/ScriptedRun.h"

namespace slopewright {
namespace {

// The description's sentences in a run's words at the graph: the lines
// after the blank one that follows the screen's own lines (the Equation
// mode's graph has none).
std::vector<std::string> DescriptionAtGraph(const std::string& keys) {
  // The two leading spaces answer the title's and the credits' waits, so a row's own keys start at
  // the menu with c or e.
  ReplayRequest request = testing::ScriptedRequest("  " + keys);
  // Nothing here reads the trace; the words are what the loop below splits into lines.
  request.keep_trace = false;
  request.keep_words = true;
  request.picture_at = PictureMoment::kGraph;
  const ReplayResult result = Replay(std::move(request));
  std::vector<std::string> lines;
  std::istringstream words(result.words);
  for (std::string line; std::getline(words, line);) {
    // A blank line drops what was gathered so far, so the function returns the lines after the
    // last blank one. With an equation, a blank line and "The line is level.", the equation is
    // pushed, then cleared, and one sentence remains. Without a blank line nothing is cleared. A
    // blank line among the sentences would lose the ones before it.
    if (line.empty()) {
      lines.clear();
      continue;
    }
    lines.push_back(line);
  }
  return lines;
}

// The expected sentences put the plot's edges at -10 and 10 on both axes. The keys e, -1, 1, 2
// give Y = -X + 2, which reaches Y = 10 at X = -8 and has Y = -8 at X = 10, so the line enters at
// the top and leaves at the right.
struct Case {
  const char* corner;
  // After c come X1, Y1, X2 and Y2, with {Enter} closing each number. For 1, 2, 4, 3 the slope is
  // (3 - 2) / (4 - 1) = 1/3 and the intercept is 2 - 1/3 = 1.67, so the line meets the X axis at
  // -5.
  const char* keys;  // after the title's and the credits' keys
  // The list is compared whole and in order, so an extra sentence fails too. Crossings outside the
  // plot are left out: Y = X + 20 meets the axes at 20 and -20, and its row expects just the rise
  // and the corner (-10, 10).
  std::vector<std::string> sentences;
};

// The Equation mode asks for the rise, the run and the intercept.
// clang-format off
const Case kCases[] = {
  {"rising, through two points", "c1{Enter}2{Enter}4{Enter}3{Enter}", {
      "The line rises from left to right.",
      "It crosses the Y axis at 1.67.",
      "It crosses the X axis at -5.",
      "It enters the plot at the left edge at Y = -1.67 and leaves it at the right edge at Y = 5.",
      "It passes through (1, 2) and (4, 3)."}},
  {"falling, top edge to right edge", "e-1{Enter}1{Enter}2{Enter}", {
      "The line falls from left to right.",
      "It crosses the Y axis at 2.",
      "It crosses the X axis at 2.",
      "It enters the plot at the top edge at X = -8 and leaves it at the right edge at Y = -8."}},
  {"level", "e0{Enter}1{Enter}3{Enter}", {
      "The line is level.",
      "It crosses the Y axis at 3.",
      "It enters the plot at the left edge at Y = 3 and leaves it at the right edge at Y = 3."}},
  {"level along the X axis", "e0{Enter}-2{Enter}0{Enter}", {
      "The line is level.",
      "It crosses the Y axis at 0.",
      "It runs along the X axis.",
      "It enters the plot at the left edge at Y = 0 and leaves it at the right edge at Y = 0."}},
  {"steep, bottom edge to top edge", "e20{Enter}1{Enter}1{Enter}", {
      "The line rises steeply from left to right.",
      "It crosses the Y axis at 1.",
      "It crosses the X axis at -0.05.",
      "It enters the plot at the bottom edge at X = -0.55 and leaves it at the top edge at X = 0.45."}},
  {"steep and falling", "e-30{Enter}2{Enter}0{Enter}", {
      "The line falls steeply from left to right.",
      "It crosses the Y axis at 0.",
      "It crosses the X axis at 0.",
      "It enters the plot at the top edge at X = -0.667 and leaves it at the bottom edge at X = 0.667."}},
  {"touching the plot's corner", "e1{Enter}1{Enter}20{Enter}", {
      "The line rises from left to right.",
      "It enters the plot at the left edge at Y = 10 and leaves it at the top edge at X = -10."}},
  {"outside the plot", "e1{Enter}1{Enter}25{Enter}", {
      "The line rises from left to right.",
      "The line does not cross the plot."}},
  {"points far outside the plot", "c100{Enter}0{Enter}101{Enter}1{Enter}", {
      "The line rises from left to right.",
      "The line does not cross the plot.",
      "It passes through (100, 0) and (101, 1)."}},
  {"through the origin, corner to corner", "c-1{Enter}-1{Enter}2{Enter}2{Enter}", {
      "The line rises from left to right.",
      "It crosses the Y axis at 0.",
      "It crosses the X axis at 0.",
      "It enters the plot at the left edge at Y = -10 and leaves it at the right edge at Y = 10.",
      "It passes through (-1, -1) and (2, 2)."}},
  {"sweep too short to reach the edges", "e0.01{Enter}0.01{Enter}0{Enter}", {
      "The line rises from left to right.",
      "It crosses the Y axis at 0.",
      "It crosses the X axis at 0.",
      "It begins inside the plot at (-0.3, -0.3) and ends inside it at (0.31, 0.31)."}},
  {"given points rounded for hearing", "c0.123456{Enter}1e-7{Enter}-2.5{Enter}3.14159{Enter}", {
      "The line falls from left to right.",
      "It crosses the Y axis at 0.148.",
      "It crosses the X axis at 0.123.",
      "It enters the plot at the top edge at X = -8.23 and leaves it at the bottom edge at X = 8.47.",
      "It passes through (0.123, 1E-7) and (-2.5, 3.14)."}},
};
// clang-format on

TEST(LineWords, DescribesEachKindOfLine) {
  for (const Case& c : kCases) {
    // The trace names the failing row, since a mismatch does not stop the loop.
    SCOPED_TRACE(c.corner);
    EXPECT_EQ(DescriptionAtGraph(c.keys), c.sentences);
  }
}

}  // namespace
}  // namespace slopewright
