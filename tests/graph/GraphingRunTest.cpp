// Whole runs of both modes through the headless host: what the sweep draws,
// the equation text, the whole picture of the typical graph, and where each
// failure ends the run.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "keyboard/KeyScript.h"
#include "run/Replay.h"
#include "support/GoldenScreen.h"
#include "support/ScriptedRun.h"
#include "support/TraceReader.h"

namespace slopewright {
namespace {

using testing::IntField;
using testing::OpsNamed;
using testing::TextField;
using testing::TraceLines;

// Two blanks for the title and credits waits (at the menu they only redraw
// it), the mode key, the numbers, then two keys for the waits after the graph.
ReplayResult RunWithNumbers(char mode, const std::vector<std::string>& numbers) {
  std::string script = "  ";
  script += mode;
  for (const std::string& number : numbers) script += number + "\n";
  script += "  ";
  return testing::ReplayScript(script);
}

struct Line {
  long long x1, y1, x2, y2;
  friend bool operator==(const Line&, const Line&) = default;
};

// The lines drawn after the plot area's 46 (box, grid, axes).
std::vector<Line> SweepLines(const std::string& trace) {
  std::vector<Line> lines;
  for (const std::string& op : OpsNamed(trace, "DrawLine")) {
    lines.push_back({IntField(op, "x1"), IntField(op, "y1"), IntField(op, "x2"), IntField(op, "y2")});
  }
  constexpr std::size_t kPlotAreaLines = 46;
  if (lines.size() < kPlotAreaLines) return {};
  return {lines.begin() + kPlotAreaLines, lines.end()};
}

// The texts drawn on the graph: after the sweep's erasing bars, before the
// screen is next cleared.
std::vector<std::string> GraphTexts(const std::string& trace) {
  std::vector<std::string> texts;
  bool on_graph = false;
  for (const std::string& line : TraceLines(trace)) {
    if (testing::IsOp(line, "FillBar")) on_graph = true;
    if (testing::IsOp(line, "ClearGraph")) on_graph = false;
    if (on_graph && testing::IsOp(line, "DrawText")) texts.push_back(line);
  }
  return texts;
}

int KeyWaitsAfter(const std::string& trace, std::string_view op) {
  int waits = -1;
  for (const std::string& line : TraceLines(trace)) {
    if (testing::IsOp(line, op)) waits = 0;
    if (waits >= 0 && testing::IsOp(line, "NextKey")) ++waits;
  }
  return waits;
}

TEST(TypicalCoordinatesRun, SweepsThirtyStepsOutFromTheSeed) {
  ReplayResult run = RunWithNumbers('c', {"1", "2", "4", "3"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");
  std::vector<Line> lines = SweepLines(run.trace);
  ASSERT_EQ(lines.size(), 31u);
  for (long long k = 0; k <= 30; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(lines[static_cast<std::size_t>(k)], (Line{110 - 30 * k, 80 + 10 * k, 140 + 30 * k, 70 - 10 * k}));
  }
}

TEST(TypicalCoordinatesRun, WritesTheEquationOnceAndWaitsForTwoKeys) {
  ReplayResult run = RunWithNumbers('c', {"1", "2", "4", "3"});
  const std::vector<std::string> texts = GraphTexts(run.trace);
  ASSERT_EQ(texts.size(), 1u) << run.trace;
  EXPECT_EQ(IntField(texts[0], "x"), 210);
  EXPECT_EQ(IntField(texts[0], "y"), 100);
  EXPECT_EQ(TextField(texts[0], "text"), "Y= 3.33333333333485E-0001 X+( 1.66666666666606E+0000 )");
  EXPECT_EQ(KeyWaitsAfter(run.trace, "FillBar"), 2);
}

// The graph as shown at its key wait (the closing credits replace it later):
// the box, grid and axes, the line cut off at the box's edges, and the
// equation row in blue, over an otherwise black screen.
TEST(TypicalCoordinatesRun, WholePictureOfTheGraph) {
  const ReplayResult graph = testing::ReplayScript("  c1\n2\n4\n3\n");
  ASSERT_TRUE(graph.keys_ran_out);
  testing::ExpectScreenMatchesGolden(graph.picture, "typical-graph");
}

struct Ending {
  const char* name;
  char mode;
  std::vector<std::string> numbers;
  int status;
  std::size_t lines_drawn;  // after the plot area
  const char* message;
};

// clang-format off
const Ending kEndings[] = {
    {"SameX",              'c', {"2", "3", "2", "7"}, 200, 0,  "Runtime error 200 at 0000:0652.\r\n"},
    {"EqualPoints",        'c', {"2", "3", "2", "3"}, 207, 0,  "Runtime error 207 at 0000:0652.\r\n"},
    {"NoRiseNoRun",        'e', {"0", "0", "1"},      207, 0,  "Runtime error 207 at 0000:0652.\r\n"},
    {"RiseWithoutRun",     'e', {"5", "0", "1"},      200, 0,  "Runtime error 200 at 0000:0652.\r\n"},
    {"SweepLeaves16Bits",  'e', {"0", "200", "0"},    201, 16, "Runtime error 201 at 0000:0351.\r\n"},
    {"SeedLeaves32Bits",   'e', {"0", "3e8", "0"},    207, 0,  "Runtime error 207 at 0000:0209.\r\n"},
    {"SeedLeaves16Bits",   'e', {"0", "1e8", "0"},    201, 0,  "Runtime error 201 at 0000:0211.\r\n"},
};
// clang-format on

TEST(GraphEndings, EachFailureEndsTheRunWhereItArises) {
  for (const Ending& ending : kEndings) {
    SCOPED_TRACE(ending.name);
    ReplayResult run = RunWithNumbers(ending.mode, ending.numbers);
    EXPECT_EQ(run.status, ending.status);
    EXPECT_EQ(run.output, ending.message);
    EXPECT_EQ(SweepLines(run.trace).size(), ending.lines_drawn);
    EXPECT_EQ(OpsNamed(run.trace, "FillBar").size(), 0u);
  }
}

TEST(GraphEndings, ZeroRiseIsAHorizontalLineWithABlankSignedZeroSlope) {
  ReplayResult run = RunWithNumbers('c', {"1", "2", "4", "2"});
  ASSERT_EQ(run.status, 0);
  for (const Line& line : SweepLines(run.trace)) {
    EXPECT_EQ(line.y1, 80);
    EXPECT_EQ(line.y2, 80);
  }
  bool found = false;
  for (const std::string& text : OpsNamed(run.trace, "DrawText")) {
    found |= TextField(text, "text") == "Y= 0.00000000000000E+0000 X+( 2.00000000000000E+0000 )";
  }
  EXPECT_TRUE(found);
}

TEST(GraphSymmetry, SwappingThePointsDrawsTheSameLine) {
  auto graph_of = [](std::vector<std::string> numbers) {
    std::string script = "  c";
    for (const std::string& n : numbers) script += n + "\n";
    return testing::ReplayScript(script).picture;
  };
  const Framebuffer forward = graph_of({"1", "2", "4", "3"});
  const Framebuffer backward = graph_of({"4", "3", "1", "2"});
  for (int y = 0; y <= 200; ++y) {
    for (int x = 0; x <= 200; ++x) ASSERT_EQ(forward.At(x, y), backward.At(x, y)) << x << "," << y;
  }
}

TEST(EquationRun, SeedsFromTheInterceptAndNeedsOneKey) {
  ReplayResult run = RunWithNumbers('e', {"1", "2", "3"});
  ASSERT_EQ(run.status, 0);
  std::vector<Line> lines = SweepLines(run.trace);
  ASSERT_EQ(lines.size(), 31u);
  EXPECT_EQ(lines[0], (Line{100, 70, 120, 60}));
  EXPECT_EQ(lines[30], (Line{100 - 600, 70 + 300, 120 + 600, 60 - 300}));
  EXPECT_TRUE(GraphTexts(run.trace).empty());  // this mode shows no equation
  // One wait after the graph; the second blank of the script is left over.
  EXPECT_EQ(KeyWaitsAfter(run.trace, "FillBar"), 1);
}

}  // namespace
}  // namespace slopewright
