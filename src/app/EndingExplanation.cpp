/*
 * Turns a run-time error into one sentence for the user, built from where the run stopped, its
 * error number and what the run's record holds. ExplainEnding has SentenceFor pick a template,
 * first by site and then by number alone, and copies it out while Fill replaces each {key} with a
 * quantity's name, its typed text or the sweep step. The record must already hold the mode, the
 * last question and the typed tokens, which the driver and the questions put there as the run
 * goes.
 */
#include "app/EndingExplanation.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "ending/FailureSites.h"
#include "text/CodePage437.h"
#include "text/Utf8.h"

namespace slopewright {

namespace {

// Limits a row to one way of giving the line. The same site can need different words: at
// kSeedLine[0] the Coordinates row quotes {x1'}, but the Equation mode never asks for x1, so its
// row speaks of the line's start on the Y axis.
enum class Modes : std::uint8_t { kEither, kCoordinates, kEquation };

// One sentence for a site. The text may name what the run recorded:
// {asked} is the question asked last, {x1} ... {intercept} a given one (its
// name, "the first X coordinate"), and the same with a quote mark, {asked'},
// the text typed for it in quotes; {step} is the sweep step.
struct Explanation {
  // Matched together with the number, since one site can fail in more than one way: kSlopeDivision
  // has rows for 200 and for 207.
  FailureLocation site;
  int number;
  Modes modes;
  // {asked} suits only failures during number entry. Once the questions are done it would name the
  // last of them, so rows for later sites name a typed quantity by its own key, such as {x1}.
  std::string_view text;
};

constexpr auto kBoth = Modes::kEither;
constexpr auto kPoints = Modes::kCoordinates;
constexpr auto kEquation = Modes::kEquation;

// clang-format off
constexpr Explanation kExplanations[] = {
    // Number entry.
    {sites::kStoreTypedNumber, 205, kBoth, "{asked}, {asked'}, is too large to store (at most about 1.7E+38)"},
    {sites::kMalformedNumber, 106, kBoth, "{asked}, {asked'}, is not a number"},

    // The rise and run of two points.
    {sites::kStoreRise, 205, kPoints, "the rise from the first point to the second (the second Y minus the first) is too large to store (at most about 1.7E+38)"},
    {sites::kStoreRun, 205, kPoints, "the run from the first point to the second (the second X minus the first) is too large to store (at most about 1.7E+38)"},

    // The slope: a zero run, then a slope too large.
    {sites::kSlopeDivision, 200, kPoints, "the two points have the same X, so the line is vertical and has no slope"},
    {sites::kSlopeDivision, 200, kEquation, "the run is zero, so the line has no slope"},
    {sites::kSlopeDivision, 207, kPoints, "the two points are the same, so they give no line"},
    {sites::kSlopeDivision, 207, kEquation, "the rise and the run are both zero, so they give no line"},
    {sites::kStoreSlope, 205, kBoth, "the slope (the rise divided by the run) is too large to store (at most about 1.7E+38)"},

    // Placing the two points on the screen, and the intercept.
    {sites::kStoreCoordinatesAx, 205, kPoints, "{x1}, {x1'}, is too far out to place on the screen (at most about 1.7E+37 either way)"},
    {sites::kStoreCoordinatesBx, 205, kPoints, "{x2}, {x2'}, is too far out to place on the screen (at most about 1.7E+37 either way)"},
    {sites::kStoreCoordinatesAy, 205, kPoints, "{y1}, {y1'}, is too far out to place on the screen (at most about 1.7E+37 either way)"},
    {sites::kStoreCoordinatesBy, 205, kPoints, "{y2}, {y2'}, is too far out to place on the screen (at most about 1.7E+37 either way)"},
    {sites::kStoreIntercept, 205, kPoints, "the line's Y-intercept (where it crosses the Y axis) is too large to store (at most about 1.7E+38)"},

    // Placing the equation's line on the screen: from the Y axis to one run along.
    {sites::kStoreEquationAx, 205, kEquation, "the line's start on the Y axis is too far out to place on the screen"},
    {sites::kStoreEquationBx, 205, kEquation, "{run}, {run'}, is too far out to place on the screen (at most about 1.7E+37 either way)"},
    {sites::kStoreEquationAy, 205, kEquation, "{intercept}, {intercept'}, is too far out to place on the screen (at most about 1.7E+37 either way)"},
    {sites::kStoreEquationBy, 205, kEquation, "the Y-intercept plus the rise ({intercept'} plus {rise'}) is too far out to place on the screen (at most about 1.7E+37 either way)"},

    // The first segment drawn, between the two points.
    {sites::kSeedLine[0].range, 201, kPoints, "{x1}, {x1'}, is outside the range the screen can be drawn in (about -3286 to 3266)"},
    {sites::kSeedLine[1].range, 201, kPoints, "{y1}, {y1'}, is outside the range the screen can be drawn in (about -3266 to 3286)"},
    {sites::kSeedLine[2].range, 201, kPoints, "{x2}, {x2'}, is outside the range the screen can be drawn in (about -3286 to 3266)"},
    {sites::kSeedLine[3].range, 201, kPoints, "{y2}, {y2'}, is outside the range the screen can be drawn in (about -3266 to 3286)"},
    {sites::kSeedLine[0].conversion, 207, kPoints, "{x1}, {x1'}, is far outside the range the screen can be drawn in (about -3286 to 3266)"},
    {sites::kSeedLine[1].conversion, 207, kPoints, "{y1}, {y1'}, is far outside the range the screen can be drawn in (about -3266 to 3286)"},
    {sites::kSeedLine[2].conversion, 207, kPoints, "{x2}, {x2'}, is far outside the range the screen can be drawn in (about -3286 to 3266)"},
    {sites::kSeedLine[3].conversion, 207, kPoints, "{y2}, {y2'}, is far outside the range the screen can be drawn in (about -3266 to 3286)"},

    // The first segment drawn, from the Y axis to one run along.
    {sites::kSeedLine[0].range, 201, kEquation, "the line's start on the Y axis is outside the range the screen can be drawn in"},
    {sites::kSeedLine[1].range, 201, kEquation, "{intercept}, {intercept'}, is outside the range the screen can be drawn in (about -3266 to 3286)"},
    {sites::kSeedLine[2].range, 201, kEquation, "{run}, {run'}, is outside the range the screen can be drawn in (about -3286 to 3266)"},
    {sites::kSeedLine[3].range, 201, kEquation, "the Y-intercept plus the rise ({intercept'} plus {rise'}) is outside the range the screen can be drawn in (about -3266 to 3286)"},
    {sites::kSeedLine[0].conversion, 207, kEquation, "the line's start on the Y axis is far outside the range the screen can be drawn in"},
    {sites::kSeedLine[1].conversion, 207, kEquation, "{intercept}, {intercept'}, is far outside the range the screen can be drawn in (about -3266 to 3286)"},
    {sites::kSeedLine[2].conversion, 207, kEquation, "{run}, {run'}, is far outside the range the screen can be drawn in (about -3286 to 3266)"},
    {sites::kSeedLine[3].conversion, 207, kEquation, "the Y-intercept plus the rise ({intercept'} plus {rise'}) is far outside the range the screen can be drawn in (about -3266 to 3286)"},

    // The sweep: both ends pushed further out, then the segment drawn again.
    {sites::kStoreSweepBx, 205, kBoth, "the line's ends, pushed further out at sweep step {step} of 30, are too large to store (at most about 1.7E+38)"},
    {sites::kStoreSweepBy, 205, kBoth, "the line's ends, pushed further out at sweep step {step} of 30, are too large to store (at most about 1.7E+38)"},
    {sites::kStoreSweepAx, 205, kBoth, "the line's ends, pushed further out at sweep step {step} of 30, are too large to store (at most about 1.7E+38)"},
    {sites::kStoreSweepAy, 205, kBoth, "the line's ends, pushed further out at sweep step {step} of 30, are too large to store (at most about 1.7E+38)"},
    {sites::kSweepLine[0].range, 201, kBoth, "the line leaves the range the screen can be drawn in, at sweep step {step} of 30"},
    {sites::kSweepLine[1].range, 201, kBoth, "the line leaves the range the screen can be drawn in, at sweep step {step} of 30"},
    {sites::kSweepLine[2].range, 201, kBoth, "the line leaves the range the screen can be drawn in, at sweep step {step} of 30"},
    {sites::kSweepLine[3].range, 201, kBoth, "the line leaves the range the screen can be drawn in, at sweep step {step} of 30"},
    {sites::kSweepLine[0].conversion, 207, kBoth, "the line goes far beyond the range the screen can be drawn in, at sweep step {step} of 30"},
    {sites::kSweepLine[1].conversion, 207, kBoth, "the line goes far beyond the range the screen can be drawn in, at sweep step {step} of 30"},
    {sites::kSweepLine[2].conversion, 207, kBoth, "the line goes far beyond the range the screen can be drawn in, at sweep step {step} of 30"},
    {sites::kSweepLine[3].conversion, 207, kBoth, "the line goes far beyond the range the screen can be drawn in, at sweep step {step} of 30"},
};

// What each error number means when no site's sentence applies.
constexpr std::pair<int, std::string_view> kByNumber[] = {
    {106, "a typed number is not a number"},
    {200, "a division by zero"},
    {201, "a value is outside the range the screen can be drawn in"},
    {205, "a number is too large to store (at most about 1.7E+38)"},
    {207, "a calculation has no valid result"},
};

// Searched by name in Fill, so the order of the rows is free here, unlike kQuantityNames, which is
// indexed by value. A key missing from this table falls back to the question asked last, without
// any error.
constexpr std::pair<std::string_view, Quantity> kQuantityKeys[] = {
    {"x1", Quantity::kX1}, {"y1", Quantity::kY1}, {"x2", Quantity::kX2}, {"y2", Quantity::kY2},
    {"rise", Quantity::kRise}, {"run", Quantity::kRun}, {"intercept", Quantity::kIntercept},
};
// clang-format on

// Indexed by Quantity.
constexpr std::array<std::string_view, kQuantityCount> kQuantityNames{
    "the first X coordinate",
    "the first Y coordinate",
    "the second X coordinate",
    "the second Y coordinate",
    "the rise",
    "the run",
    "the Y-intercept",
};

// Used for an error number found in neither table, so an ending that has a location still gets a
// sentence.
constexpr std::string_view kUnknownEnding = "the run ended with a run-time error";

bool Applies(Modes modes, InputMode mode) {
  switch (modes) {
    case Modes::kEither:
      return true;
    case Modes::kCoordinates:
      return mode == InputMode::kCoordinates;
    case Modes::kEquation:
      return mode == InputMode::kEquation;
  }
  return false;
}

// Takes the first row whose site, number and mode all fit, then the general meaning of the number,
// then the catch-all. For example, 205 at kStoreRise in the Coordinates mode gives the sentence
// about the rise, while 205 at a site without a row gives "a number is too large to store (at most
// about 1.7E+38)". The view points into string literals, so it outlives the call.
std::string_view SentenceFor(int number, FailureLocation site, InputMode mode) {
  for (const Explanation& row : kExplanations) {
    if (row.site == site && row.number == number && Applies(row.modes, mode)) return row.text;
  }
  for (const auto& [known, text] : kByNumber) {
    if (known == number) return text;
  }
  return kUnknownEnding;
}

// The typed characters as the screen showed them, in UTF-8, in quotes.
std::string Quoted(const std::string& typed) {
  std::string quoted = "'";
  // The cast matters where char is signed: code 130 is then held as -126 and would index before
  // the table's start.
  for (const char code : typed) AppendUtf8(quoted, kCodePage437[static_cast<std::uint8_t>(code)]);
  return quoted + "'";
}

// What one {key} of a sentence stands for.
std::string Fill(std::string_view key, const RunRecord& record) {
  // Tested first because the step is a count kept by the sweep, not a Quantity with a name and a
  // typed text.
  if (key == "step") return std::to_string(record.sweep.step);
  const bool typed = key.ends_with('\'');
  // The mark has to come off before the lookup, since kQuantityKeys holds bare names: "x1'" is
  // looked up as "x1", and typed remembers the mark.
  if (typed) key.remove_suffix(1);
  // The key "asked" has no row in kQuantityKeys, so the loop leaves this starting value in place.
  Quantity quantity = record.asked;
  for (const auto& [name, known] : kQuantityKeys) {
    if (name == key) quantity = known;
  }
  if (typed) return Quoted(record.Typed(quantity));
  return std::string(kQuantityNames[static_cast<std::size_t>(quantity)]);
}

}  // namespace

// Copies the template piece by piece, swapping each key for its text. With 1e99 typed for the
// first X, "{asked}, {asked'}, is too large..." has its first braces at 0 and 6, so the key is the
// 5 characters from 1, "asked". The second key adds the quoted token, and the result begins "the
// first X coordinate, '1e99', is too large to store".
std::string ExplainEnding(const ProgramEnd& ending, const RunRecord& record) {
  // Without a location there is no failure to explain, and the result is an empty string.
  if (!ending.location) return {};
  std::string_view text = SentenceFor(ending.status, *ending.location, record.mode);
  std::string sentence;
  for (;;) {
    const std::size_t open = text.find('{');
    // When no '{' is left, open is npos and this search gives npos too, so the test below ends the
    // loop. A '{' with no '}' after it also ends it and stays in the sentence as plain text.
    const std::size_t close = text.find('}', open);
    if (open == std::string_view::npos || close == std::string_view::npos) break;
    sentence += text.substr(0, open);
    // The replacement goes into sentence and is not scanned again, so a '{' within a typed token
    // is not taken for a key.
    sentence += Fill(text.substr(open + 1, close - open - 1), record);
    // Shortens only the local view, not the table's text. Each pass drops at least one pair of
    // braces, so the loop comes to an end.
    text.remove_prefix(close + 1);
  }
  return sentence += text;
}

}  // namespace slopewright
