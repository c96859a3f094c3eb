#include "graph/LineSurvey.h"

#include <string>

#include "graph/PlotArea.h"
#include "num/SignificantText.h"
#include "num/Working.h"

namespace slopewright {

namespace {

constexpr int kSpokenDigits = 3;
constexpr int kPlotHalfWidth = kPlotSize / 2 / kPixelsPerUnit;  // 10 units from the origin to each edge

constexpr Working kHalf{kPlotHalfWidth};

std::string Spoken(Working value) { return SignificantText(value, kSpokenDigits); }

// Screen pixels back to the plot's units: the inverse of PixelX and PixelY.
Working UnitsX(Working pixel_x) { return Quotient(pixel_x - Working{kOriginPixel}, Working{kPixelsPerUnit}); }
Working UnitsY(Working pixel_y) { return Quotient(Working{kOriginPixel} - pixel_y, Working{kPixelsPerUnit}); }

// One end of the shown part while it is being cut: its X and what stops it there.
struct Bound {
  Working x;
  PlotEdge edge;
  Working inside_y;  // kInside: the segment's own end
};

Working Min(Working a, Working b) { return b < a ? b : a; }
Working Max(Working a, Working b) { return b > a ? b : a; }

PlotEnd EndAt(const Bound& bound, Working slope, Working intercept) {
  switch (bound.edge) {
    case PlotEdge::kTop:
      return {PlotEdge::kTop, {Spoken(bound.x), Spoken(kHalf)}};
    case PlotEdge::kBottom:
      return {PlotEdge::kBottom, {Spoken(bound.x), Spoken(-kHalf)}};
    case PlotEdge::kInside:
      return {PlotEdge::kInside, {Spoken(bound.x), Spoken(bound.inside_y)}};
    case PlotEdge::kLeft:
    case PlotEdge::kRight:
      break;
  }
  // On the left or right edge, where the line is at that X.
  return {bound.edge, {Spoken(bound.x), Spoken(slope * bound.x + intercept)}};
}

LineDirection DirectionOf(Working slope) {
  if (slope.IsZero()) return LineDirection::kLevel;
  return slope.Negative() ? LineDirection::kFalls : LineDirection::kRises;
}

}  // namespace

DrawnLine SurveyLine(const LineParams& line, const SweepEnds& drawn, InputMode mode) {
  const Working slope = line.slope.Load();
  const Working intercept = line.intercept.Load();
  DrawnLine facts;
  facts.direction = DirectionOf(slope);
  facts.steepness = slope.Magnitude() >= Working{kSteepSlope} ? LineSteepness::kSteep : LineSteepness::kGentle;
  if (mode == InputMode::kCoordinates) {
    facts.given =
        GivenPoints{{Spoken(line.x1.Load()), Spoken(line.y1.Load())}, {Spoken(line.x2.Load()), Spoken(line.y2.Load())}};
  }

  // The drawn segment from left to right, then cut by the left and right
  // edges, then by the top and bottom ones.
  Bound a{UnitsX(drawn.ax.Load()), PlotEdge::kInside, UnitsY(drawn.ay.Load())};
  Bound b{UnitsX(drawn.bx.Load()), PlotEdge::kInside, UnitsY(drawn.by.Load())};
  Bound low = b.x < a.x ? b : a;
  Bound high = b.x < a.x ? a : b;
  if (low.x <= -kHalf) low = {-kHalf, PlotEdge::kLeft, {}};
  if (high.x >= kHalf) high = {kHalf, PlotEdge::kRight, {}};
  if (facts.direction == LineDirection::kLevel) {
    if (intercept.Magnitude() > kHalf) return facts;
  } else {
    const Working at_top = Quotient(kHalf - intercept, slope);
    const Working at_bottom = Quotient(-kHalf - intercept, slope);
    const bool rises = facts.direction == LineDirection::kRises;
    const Bound from{Min(at_top, at_bottom), rises ? PlotEdge::kBottom : PlotEdge::kTop, {}};
    const Bound to{Max(at_top, at_bottom), rises ? PlotEdge::kTop : PlotEdge::kBottom, {}};
    if (from.x > low.x) low = from;
    if (to.x < high.x) high = to;
  }
  if (low.x > high.x) return facts;
  facts.shown = ShownPart{EndAt(low, slope, intercept), EndAt(high, slope, intercept)};

  const Working origin{};
  if (low.x <= origin && origin <= high.x) facts.y_axis = Spoken(intercept);
  if (facts.direction == LineDirection::kLevel) {
    if (intercept.IsZero()) facts.x_axis = XAxisMeeting::kAlong;
  } else {
    const Working crossing = Quotient(-intercept, slope);
    if (low.x <= crossing && crossing <= high.x) {
      facts.x_axis = XAxisMeeting::kCrosses;
      facts.x_axis_at = Spoken(crossing);
    }
  }
  return facts;
}

}  // namespace slopewright
