// The sentence that explains a run-time error: whole runs from a key script
// to the sentence the host is given, one row per kind of site, with the
// run's standard output and status left as they were; and every failure
// site with a sentence of its own rather than the number's general one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/EndingExplanation.h"
#include "ending/FailureSites.h"
#include "run/Replay.h"
#include "support/ScriptedRun.h"

namespace slopewright {
namespace {

struct ExplainedRun {
  const char* corner;
  const char* script;  // two blanks pass the title and the credits
  int status;
  const char* line;  // the run-time error line on standard output, CR LF left off
  const char* sentence;
};

// clang-format off
const ExplainedRun kExplainedRuns[] = {
    // Number entry: the question asked and the text typed for it.
    {"MalformedNumber", "  c1\n2\n4\n1,5\n", 106, "Runtime error 106 at 0001:0143.",
     "the second Y coordinate, '1,5', is not a number"},
    {"MalformedNumberInTheEquation", "  e1\n2\nabc\n", 106, "Runtime error 106 at 0001:0143.",
     "the Y-intercept, 'abc', is not a number"},
    {"TypedCharacterShownAsOnTheScreen", "  c1\xC2\xBD\n", 106, "Runtime error 106 at 0001:0143.",
     "the first X coordinate, '1\xC2\xBD', is not a number"},
    {"OnlyTheTokenIsQuoted", "  e   12x 34\n", 106, "Runtime error 106 at 0001:0143.",
     "the rise, '12x', is not a number"},
    {"TypedNumberTooLarge", "  c2e38\n", 205, "Runtime error 205 at 0001:0128.",
     "the first X coordinate, '2e38', is too large to store (at most about 1.7E+38)"},
    {"TypedNumberTooLargeInTheEquation", "  e1\n-3e38\n", 205, "Runtime error 205 at 0001:0128.",
     "the run, '-3e38', is too large to store (at most about 1.7E+38)"},

    // The rise and run of two points, and the slope.
    {"RiseTooLarge", "  c0\n1e38\n1\n-1e38\n", 205, "Runtime error 205 at 0000:03B6.",
     "the rise from the first point to the second (the second Y minus the first) is too large to store (at most about 1.7E+38)"},
    {"RunTooLarge", "  c1e38\n0\n-1e38\n0\n", 205, "Runtime error 205 at 0000:03CC.",
     "the run from the first point to the second (the second X minus the first) is too large to store (at most about 1.7E+38)"},
    {"VerticalLine", "  c1\n2\n1\n5\n", 200, "Runtime error 200 at 0000:0652.",
     "the two points have the same X, so the line is vertical and has no slope"},
    {"ZeroRun", "  e1\n0\n3\n", 200, "Runtime error 200 at 0000:0652.",
     "the run is zero, so the line has no slope"},
    {"SamePoints", "  c1\n2\n1\n2\n", 207, "Runtime error 207 at 0000:0652.",
     "the two points are the same, so they give no line"},
    {"ZeroRiseAndRun", "  e0\n0\n1\n", 207, "Runtime error 207 at 0000:0652.",
     "the rise and the run are both zero, so they give no line"},
    {"SlopeTooLarge", "  e1e38\n1e-38\n0\n", 205, "Runtime error 205 at 0000:0658.",
     "the slope (the rise divided by the run) is too large to store (at most about 1.7E+38)"},

    // Placing the line's ends on the screen.
    {"PointTooFarOut", "  c0\n2e37\n1\n1\n", 205, "Runtime error 205 at 0000:044A.",
     "the first Y coordinate, '2e37', is too far out to place on the screen (at most about 1.7E+37 either way)"},
    {"RunTooFarOut", "  e1\n2e37\n0\n", 205, "Runtime error 205 at 0000:055C.",
     "the run, '2e37', is too far out to place on the screen (at most about 1.7E+37 either way)"},
    {"InterceptAndRiseTooFarOut", "  e1.7e38\n1\n0\n", 205, "Runtime error 205 at 0000:059A.",
     "the Y-intercept plus the rise ('0' plus '1.7e38') is too far out to place on the screen (at most about 1.7E+37 either way)"},

    // The first segment drawn.
    {"PointOffTheDrawingRange", "  c5000\n0\n1\n1\n", 201, "Runtime error 201 at 0000:01EB.",
     "the first X coordinate, '5000', is outside the range the screen can be drawn in (about -3286 to 3266)"},
    {"SecondYOffTheDrawingRange", "  c1\n1\n2\n4000\n", 201, "Runtime error 201 at 0000:0224.",
     "the second Y coordinate, '4000', is outside the range the screen can be drawn in (about -3266 to 3286)"},
    {"PointFarOffTheDrawingRange", "  c0\n-1e10\n1\n1\n", 207, "Runtime error 207 at 0000:01F6.",
     "the first Y coordinate, '-1e10', is far outside the range the screen can be drawn in (about -3266 to 3286)"},
    {"InterceptOffTheDrawingRange", "  e1\n1\n5000\n", 201, "Runtime error 201 at 0000:01FE.",
     "the Y-intercept, '5000', is outside the range the screen can be drawn in (about -3266 to 3286)"},
    {"RiseOffTheDrawingRange", "  e5000\n1\n0\n", 201, "Runtime error 201 at 0000:0224.",
     "the Y-intercept plus the rise ('0' plus '5000') is outside the range the screen can be drawn in (about -3266 to 3286)"},
    {"RunFarOffTheDrawingRange", "  e1\n1e10\n0\n", 207, "Runtime error 207 at 0000:0209.",
     "the run, '1e10', is far outside the range the screen can be drawn in (about -3286 to 3266)"},

    // The sweep, step by step.
    {"SweepLeavesTheRange", "  c0\n0\n200\n0\n", 201, "Runtime error 201 at 0000:0351.",
     "the line leaves the range the screen can be drawn in, at sweep step 16 of 30"},
    {"SweepLeavesTheRangeDownward", "  e200\n1\n0\n", 201, "Runtime error 201 at 0000:0364.",
     "the line leaves the range the screen can be drawn in, at sweep step 16 of 30"},
    {"SweepLeavesTheRangeAtTheFirstStep", "  e0\n3000\n0\n", 201, "Runtime error 201 at 0000:0351.",
     "the line leaves the range the screen can be drawn in, at sweep step 1 of 30"},
};
// clang-format on

TEST(EndingExplanation, WholeRunsExplainTheirErrorWithWhatWasTyped) {
  for (const ExplainedRun& run : kExplainedRuns) {
    SCOPED_TRACE(run.corner);
    const ReplayResult result = testing::ReplayScript(run.script);
    EXPECT_FALSE(result.keys_ran_out);
    EXPECT_EQ(result.status, run.status);
    EXPECT_EQ(result.output, std::string(run.line) + "\r\n");
    EXPECT_EQ(result.explanation, run.sentence);
  }
}

// Only a run-time error is explained: the other endings say nothing more.
TEST(EndingExplanation, OtherEndingsAreNotExplained) {
  struct Case {
    const char* corner;
    const char* script;
    HeadlessHost::Display display;
    int status;
  };
  // clang-format off
  const Case cases[] = {
      {"NormalEnd",       "  e1\n2\n3\n  ",    HeadlessHost::Display::kPresent, 0},
      {"NoDisplay",       "",                  HeadlessHost::Display::kAbsent,  1},
      {"BreakWhileTyping", "  e12{Ctrl+Break}", HeadlessHost::Display::kPresent, 255},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corner);
    ReplayRequest request = testing::ScriptedRequest(c.script);
    request.display = c.display;
    const ReplayResult result = Replay(std::move(request));
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.explanation, "");
  }
}

// A record as a run that typed these numbers leaves it, in either mode.
RunRecord Typed(InputMode mode) {
  RunRecord record;
  record.mode = mode;
  record.asked = mode == InputMode::kCoordinates ? Quantity::kY2 : Quantity::kIntercept;
  const char* texts[] = {"1", "2", "4", "3", "5", "6", "7"};
  for (std::size_t i = 0; i < kQuantityCount; ++i) record.typed[i] = texts[i];
  record.sweep.step = 7;
  return record;
}

enum class Reached { kInBoth, kWithPoints, kWithEquation };
constexpr auto kBoth = Reached::kInBoth;
constexpr auto kPoints = Reached::kWithPoints;
constexpr auto kEquation = Reached::kWithEquation;

struct SiteEnding {
  const char* name;
  FailureLocation site;
  int number;
  Reached reached = kBoth;  // the ways of giving the line whose runs pass the site
};

// Every failure site with the error it raises; the division raises two.
std::vector<SiteEnding> EverySiteEnding() {
  // clang-format off
  std::vector<SiteEnding> endings = {
      {"kStoreTypedNumber", sites::kStoreTypedNumber, 205},
      {"kMalformedNumber", sites::kMalformedNumber, 106},
      {"kStoreRise", sites::kStoreRise, 205, kPoints},
      {"kStoreRun", sites::kStoreRun, 205, kPoints},
      {"kSlopeDivision", sites::kSlopeDivision, 200},
      {"kSlopeDivision", sites::kSlopeDivision, 207},
      {"kStoreSlope", sites::kStoreSlope, 205},
      {"kStoreCoordinatesAx", sites::kStoreCoordinatesAx, 205, kPoints},
      {"kStoreCoordinatesBx", sites::kStoreCoordinatesBx, 205, kPoints},
      {"kStoreCoordinatesAy", sites::kStoreCoordinatesAy, 205, kPoints},
      {"kStoreCoordinatesBy", sites::kStoreCoordinatesBy, 205, kPoints},
      {"kStoreIntercept", sites::kStoreIntercept, 205, kPoints},
      {"kStoreEquationAx", sites::kStoreEquationAx, 205, kEquation},
      {"kStoreEquationBx", sites::kStoreEquationBx, 205, kEquation},
      {"kStoreEquationAy", sites::kStoreEquationAy, 205, kEquation},
      {"kStoreEquationBy", sites::kStoreEquationBy, 205, kEquation},
      {"kStoreSweepBx", sites::kStoreSweepBx, 205},
      {"kStoreSweepBy", sites::kStoreSweepBy, 205},
      {"kStoreSweepAx", sites::kStoreSweepAx, 205},
      {"kStoreSweepAy", sites::kStoreSweepAy, 205},
  };
  // clang-format on
  for (const sites::PixelSite& pixel : sites::kSeedLine) {
    endings.push_back({"kSeedLine conversion", pixel.conversion, 207});
    endings.push_back({"kSeedLine range", pixel.range, 201});
  }
  for (const sites::PixelSite& pixel : sites::kSweepLine) {
    endings.push_back({"kSweepLine conversion", pixel.conversion, 207});
    endings.push_back({"kSweepLine range", pixel.range, 201});
  }
  return endings;
}

// The list above holds every site the program has.
TEST(EndingExplanation, TheListHoldsEverySite) {
  const std::vector<SiteEnding> listed = EverySiteEnding();
  for (const sites::NamedSite& site : sites::kAllSites) {
    SCOPED_TRACE(std::string(site.name));
    EXPECT_TRUE(std::ranges::any_of(listed, [&](const SiteEnding& ending) { return ending.site == site.location; }));
  }
}

// An unknown site gets the general sentence of its number; every real site
// has a sentence of its own in each mode it can end in, with every part it
// names filled in.
TEST(EndingExplanation, EverySiteHasASentenceOfItsOwn) {
  const FailureLocation nowhere{0xFFFF, 0xFFFF};
  for (const InputMode mode : {InputMode::kCoordinates, InputMode::kEquation}) {
    const RunRecord record = Typed(mode);
    for (const SiteEnding& ending : EverySiteEnding()) {
      if (ending.reached == (mode == InputMode::kCoordinates ? kEquation : kPoints)) continue;
      SCOPED_TRACE(std::string(ending.name) + (mode == InputMode::kCoordinates ? " coordinates" : " equation"));
      const std::string general = ExplainEnding(ProgramEnd{ending.number, nowhere}, record);
      const std::string sentence = ExplainEnding(ProgramEnd{ending.number, ending.site}, record);
      EXPECT_FALSE(general.empty());
      EXPECT_NE(sentence, general);
      EXPECT_EQ(sentence.find_first_of("{}"), std::string::npos) << sentence;
    }
  }
}

}  // namespace
}  // namespace slopewright
