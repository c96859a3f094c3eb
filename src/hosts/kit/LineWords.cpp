/*
 * Puts the facts of a drawn line into English sentences. LineSentences fixes their order and
 * leaves out facts that are not set, taking the wording for direction and plot edges from two
 * tables; LineDescription joins the result into one line. Numbers arrive as finished text and are
 * copied unchanged, so any rounding has to happen before this point.
 */
#include "hosts/kit/LineWords.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace slopewright {

namespace {

// One row for each pair of direction and steepness that can be looked up. Level has only a kGentle
// row, which works because DirectionSentence never looks for a steep level line.
struct DirectionWords {
  LineDirection direction;
  LineSteepness steepness;
  std::string_view sentence;
};

// clang-format off
constexpr std::array<DirectionWords, 5> kDirections{{
    {LineDirection::kRises, LineSteepness::kGentle, "The line rises from left to right."},
    {LineDirection::kRises, LineSteepness::kSteep,  "The line rises steeply from left to right."},
    {LineDirection::kFalls, LineSteepness::kGentle, "The line falls from left to right."},
    {LineDirection::kFalls, LineSteepness::kSteep,  "The line falls steeply from left to right."},
    {LineDirection::kLevel, LineSteepness::kGentle, "The line is level."},
}};

// How each end of the shown part is said: the edge and the value along it,
// or the point inside the plot where the drawn line stops.
struct EdgeWords {
  PlotEdge edge;
  std::string_view enters;  // begins the sentence's first half
  std::string_view leaves;  // begins its second half
};
// Each phrase ends in a blank because EndWords appends the value directly. Rows are found by
// comparing `edge`, so their order does not matter.
constexpr std::array<EdgeWords, 5> kEdges{{
    {PlotEdge::kLeft,   "enters the plot at the left edge at Y = ",   "leaves it at the left edge at Y = "},
    {PlotEdge::kRight,  "enters the plot at the right edge at Y = ",  "leaves it at the right edge at Y = "},
    {PlotEdge::kTop,    "enters the plot at the top edge at X = ",    "leaves it at the top edge at X = "},
    {PlotEdge::kBottom, "enters the plot at the bottom edge at X = ", "leaves it at the bottom edge at X = "},
    {PlotEdge::kInside, "begins inside the plot at ",                 "ends inside it at "},
}};
// clang-format on

std::string Point(const PlotPoint& point) { return "(" + point.x + ", " + point.y + ")"; }

enum class Crossing : std::uint8_t { kEnters, kLeaves };

// An edge already fixes one coordinate, so only the other is said. Entering at kBottom with the
// point ("-3", "-10") gives "enters the plot at the bottom edge at X = -3"; the -10 is dropped.
std::string EndWords(const PlotEnd& end, Crossing crossing) {
  for (const EdgeWords& words : kEdges) {
    if (words.edge != end.edge) continue;
    std::string text(crossing == Crossing::kEnters ? words.enters : words.leaves);
    switch (end.edge) {
      case PlotEdge::kLeft:
      case PlotEdge::kRight:
        return text + end.at.y;
      case PlotEdge::kTop:
      case PlotEdge::kBottom:
        return text + end.at.x;
      // Inside the plot neither coordinate is implied, so the whole point is said below.
      case PlotEdge::kInside:
        break;
    }
    return text + Point(end.at);
  }
  // Reached only for an edge without a row in kEdges; a new edge needs a row there, or its half of
  // the sentence comes out empty.
  return {};
}

std::string DirectionSentence(const DrawnLine& line) {
  // A level line is never steep.
  const LineSteepness steepness = line.direction == LineDirection::kLevel ? LineSteepness::kGentle : line.steepness;
  for (const DirectionWords& words : kDirections) {
    if (words.direction == line.direction && words.steepness == steepness) return std::string(words.sentence);
  }
  // LineSentences adds this result without checking it, so a pair missing from kDirections would
  // put an empty sentence first.
  return {};
}

}  // namespace

std::vector<std::string> LineSentences(const DrawnLine& line) {
  std::vector<std::string> sentences{DirectionSentence(line)};
  // SurveyLine sets this only when the shown part of the line reaches X = 0.
  if (line.y_axis) sentences.push_back("It crosses the Y axis at " + *line.y_axis + ".");
  // `x_axis_at` is filled only for kCrosses. A level line at Y = 3 has neither meeting and gets no
  // sentence about the X axis.
  if (line.x_axis == XAxisMeeting::kCrosses) sentences.push_back("It crosses the X axis at " + line.x_axis_at + ".");
  if (line.x_axis == XAxisMeeting::kAlong) sentences.push_back("It runs along the X axis.");
  if (line.shown) {
    sentences.push_back("It " + EndWords(line.shown->enters, Crossing::kEnters) + " and " +
                        EndWords(line.shown->leaves, Crossing::kLeaves) + ".");
  } else {
    sentences.push_back("The line does not cross the plot.");
  }
  // Independent of `shown`: two given points are named even when the line misses the plot.
  if (line.given) {
    sentences.push_back("It passes through " + Point(line.given->first) + " and " + Point(line.given->second) + ".");
  }
  return sentences;
}

std::string LineDescription(const DrawnLine& line) {
  std::string text;
  for (const std::string& sentence : LineSentences(line)) {
    // The blank goes before each sentence but the first, so none is left at the end.
    if (!text.empty()) text += ' ';
    text += sentence;
  }
  return text;
}

}  // namespace slopewright
