// What the graph drew, for a host that tells the user in words or sound:
// which way the line goes, where it crosses the axes, where it enters and
// leaves the plot, and the points it was given through. Positions are in the
// plot's units (-10 to 10 across, and up). The program builds it from the
// line's parameters and the sweep's ends (graph/LineSurvey.h), never from
// pixels, once the line is drawn; it holds until the screen is cleared. Every
// number is already the text a person hears, rounded to three significant
// digits by the program's own routines, so it reads the same in every host
// and on every processor. It never changes the picture, the output or what a
// key does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace slopewright {

// From left to right.
enum class LineDirection : std::uint8_t { kRises, kFalls, kLevel };

// A steep line changes by kSteepSlope or more in Y for each unit across.
enum class LineSteepness : std::uint8_t { kGentle, kSteep };

// Where the drawn line meets the plot's boundary; kInside when the drawn
// segment ends inside the plot before reaching it.
enum class PlotEdge : std::uint8_t { kLeft, kRight, kTop, kBottom, kInside };

// How the line meets the X axis inside the plot.
enum class XAxisMeeting : std::uint8_t { kNone, kCrosses, kAlong };

struct PlotPoint {
  std::string x;
  std::string y;
};

struct PlotEnd {
  PlotEdge edge = PlotEdge::kInside;
  PlotPoint at;  // on a left or right edge Y is the value to say, on a top or bottom edge X
};

// The part of the line the plot shows, from left to right.
struct ShownPart {
  PlotEnd enters;
  PlotEnd leaves;
};

// The two points the Coordinates mode was given, as typed numbers.
struct GivenPoints {
  PlotPoint first;
  PlotPoint second;
};

struct DrawnLine {
  LineDirection direction = LineDirection::kLevel;
  LineSteepness steepness = LineSteepness::kGentle;
  std::optional<ShownPart> shown;     // empty when no part of the line is inside the plot
  std::optional<std::string> y_axis;  // Y where it crosses the Y axis inside the plot
  XAxisMeeting x_axis = XAxisMeeting::kNone;
  std::string x_axis_at;             // kCrosses: X where it crosses
  std::optional<GivenPoints> given;  // the Coordinates mode's two points
};

inline constexpr int kSteepSlope = 10;

}  // namespace slopewright
