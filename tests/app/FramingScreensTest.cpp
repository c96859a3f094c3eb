// The title, opening credits and closing credits: their operations in order
// within a whole run, keys typed during the pause or left over from a
// two-code key taken by the next wait at once, and the pictures drawn with
// the Gothic face or, when it cannot be loaded, with font 0.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/FramingScreens.h"
#include "files/StrokeFontFile.h"
#include "keyboard/KeyScript.h"
#include "run/Replay.h"
#include "screen/Palette.h"
#include "support/ScriptedRun.h"
#include "support/TestDevices.h"
#include "support/TraceReader.h"

namespace slopewright {
namespace {

using testing::IsOp;
using testing::TraceLines;

ReplayResult RunScript(std::string_view script, StrokeFontLoader loader = LoadGothicFont) {
  ReplayRequest request = testing::ScriptedRequest(script);
  request.keep_frames = true;
  request.load_gothic = std::move(loader);
  return Replay(std::move(request));
}

// clang-format off
const std::vector<std::string> kTitleOps = {
    R"({"op":"SetDrawColor","color":5})",
    R"({"op":"SetTextFont","font":4,"direction":0,"size":4})",
    R"({"op":"DrawText","x":50,"y":100,"text":"Tallowmere proudly presents..."})",
    R"({"op":"SetDrawColor","color":9})",
    R"({"op":"SetTextFont","font":4,"direction":0,"size":8})",
    R"({"op":"DrawText","x":60,"y":180,"text":"Slopewright"})",
    R"({"op":"DrawText","x":80,"y":260,"text":"version 1.00"})",
    R"({"op":"SetTextFont","font":0,"direction":0,"size":1})",
    R"({"op":"SetDrawColor","color":8})",
    R"({"op":"DrawText","x":0,"y":400,"text":"Graphs one straight line, given by two points or by its equation."})",
    R"({"op":"NextKey","code":32})",
};

// The credits as both screens draw them; the last two lines are at `size`.
std::vector<std::string> CreditsOps(int size) {
  return {
      R"({"op":"ClearGraph"})",
      R"({"op":"SetDrawColor","color":5})",
      R"({"op":"SetTextFont","font":4,"direction":0,"size":4})",
      R"({"op":"DrawText","x":0,"y":50,"text":"Orveldane: Author,"})",
      R"({"op":"DrawText","x":0,"y":80,"text":"           Creator of Tallowmere,"})",
      R"({"op":"DrawText","x":0,"y":110,"text":"           The Quoddle."})",
      R"({"op":"SetDrawColor","color":12})",
      R"({"op":"SetTextFont","font":0,"direction":0,"size":)" + std::to_string(size) + "}",
      R"({"op":"DrawText","x":0,"y":160,"text":"Kestimor: Main Distrubutor,"})",
      R"({"op":"DrawText","x":0,"y":190,"text":"               Main Beta Tester."})",
  };
}

std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The opening credits: the credits with the last two lines at size 2, then
// the pause and the prompt to go on.
const std::vector<std::string> kOpeningOps = Joined(CreditsOps(2), {
    R"({"op":"PauseMillis","ms":10000})",
    R"({"op":"SetTextFont","font":0,"direction":0,"size":1})",
    R"({"op":"SetDrawColor","color":7})",
    R"({"op":"DrawText","x":0,"y":400,"text":"Press any key to continue."})",
    R"({"op":"NextKey","code":32})",
});

// The closing credits, after the last key wait of the graph: the credits at
// size 1, with no key wait and no text console clear.
const std::vector<std::string> kClosingOps = Joined(CreditsOps(1), {
    R"({"op":"End","status":0})",
});
// clang-format on

std::vector<std::string> Slice(const std::vector<std::string>& lines, std::size_t from, std::size_t count) {
  if (from > lines.size() || count > lines.size() - from) return {};
  return {lines.begin() + static_cast<std::ptrdiff_t>(from), lines.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

// Rows of the picture holding a pixel of `colour`: {first, last}, or {-1, -1}.
std::pair<int, int> RowsOf(const Framebuffer& picture, std::uint8_t colour) {
  std::pair<int, int> rows{-1, -1};
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x) {
      if (picture.At(x, y) != colour) continue;
      if (rows.first < 0) rows.first = y;
      rows.second = y;
    }
  }
  return rows;
}

TEST(FramingScreensRun, ShowsTheThreeScreensInOrderAroundTheGraph) {
  for (const bool gothic : {true, false}) {
    SCOPED_TRACE(gothic ? "Gothic face" : "no Gothic face");
    const ReplayResult run = RunScript(
        "  c1\n2\n4\n3\n  ", gothic ? StrokeFontLoader(LoadGothicFont) : [] { return std::unique_ptr<StrokeFont>(); });
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> lines = TraceLines(run.trace);
    ASSERT_GE(lines.size(), 3 + kTitleOps.size() + kOpeningOps.size() + kClosingOps.size());
    // The driver opens the surface and clears both screens first.
    EXPECT_TRUE(IsOp(lines[2], "ClearGraph"));
    EXPECT_EQ(Slice(lines, 3, kTitleOps.size()), kTitleOps);
    EXPECT_EQ(Slice(lines, 3 + kTitleOps.size(), kOpeningOps.size()), kOpeningOps);
    const std::size_t closing = lines.size() - kClosingOps.size();
    EXPECT_EQ(Slice(lines, closing, kClosingOps.size()), kClosingOps);
    // The closing credits follow the graph's last key wait.
    EXPECT_TRUE(IsOp(lines[closing - 1], "NextKey"));
    bool graph_drawn = false;
    for (std::size_t i = 3 + kTitleOps.size() + kOpeningOps.size(); i < closing; ++i) {
      graph_drawn |= IsOp(lines[i], "FillBar");
    }
    EXPECT_TRUE(graph_drawn);
  }
}

TEST(FramingScreensRun, GothicLetteringSitsBelowItsYAndBitmapLinesAtTheirY) {
  const ReplayResult run = RunScript("  c1\n2\n4\n3\n  ");
  ASSERT_EQ(run.status, 0);
  ASSERT_GE(run.frames.size(), 2u);
  // Title: "Tallowmere proudly presents..." at y 100, size 4: the baseline
  // at 132, the capitals 21 pixels above it and the descenders 7 below.
  EXPECT_EQ(RowsOf(run.frames[0], kMagenta), (std::pair{111, 139}));
  // Closing credits (the final picture): the Gothic lines at 50, 80 and 110
  // span 61-149; the light red lines at size 1 lie in rows 160-167 and
  // 190-197 only (at size 2 they would reach 175 and 205).
  EXPECT_EQ(RowsOf(run.picture, kMagenta), (std::pair{61, 149}));
  EXPECT_EQ(RowsOf(run.picture, kLightRed).first, 160);
  EXPECT_LE(RowsOf(run.picture, kLightRed).second, 197);
  for (int y = 168; y < 190; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x) ASSERT_NE(run.picture.At(x, y), kLightRed) << x << "," << y;
  }
}

TEST(FramingScreensRun, WithoutTheGothicFaceTheTitleUsesFontZero) {
  const ReplayResult run = RunScript("  ", [] { return std::unique_ptr<StrokeFont>(); });
  ASSERT_GE(run.frames.size(), 1u);
  // Font 0 at size 1: one row of 8 x 8 cells with its top at y 100.
  const auto [top, bottom] = RowsOf(run.frames[0], kMagenta);
  EXPECT_GE(top, 100);
  EXPECT_LE(bottom, 107);
}

TEST(FramingScreensRun, SecondCodeOfATwoCodeKeyAtTheTitleIsTakenAfterThePause) {
  // F1 gives 0, then its scan code 0x3B: the title wait takes the 0, the
  // opening credits' wait the 0x3B without waiting, so the next picture
  // shown at a wait is the menu's.
  const ReplayResult run = RunScript("{F1}");
  EXPECT_TRUE(run.keys_ran_out);
  std::vector<std::string> keys_and_pauses;
  for (const std::string& line : TraceLines(run.trace)) {
    if (IsOp(line, "NextKey") || IsOp(line, "PauseMillis")) keys_and_pauses.push_back(line);
  }
  EXPECT_EQ(keys_and_pauses,
            (std::vector<std::string>{R"({"op":"NextKey","code":0})", R"({"op":"PauseMillis","ms":10000})",
                                      R"({"op":"NextKey","code":59})"}));
  // Blocking waits: the title, then the menu (where the keys ran out).
  EXPECT_EQ(run.frames.size(), 2u);
}

TEST(OpeningCredits, KeyTypedDuringThePauseEndsTheScreenAtOnce) {
  testing::TestDevices devices(testing::KeysTyping("w"));  // typed only if a wait blocks
  devices.host.TypeDuringNextPause(testing::KeysTyping("p"));
  ShowOpeningCredits(devices.Both());
  EXPECT_EQ(devices.host.ElapsedMilliseconds(), 10000u);
  EXPECT_EQ(devices.host.KeysLeft(), 1u);
  EXPECT_FALSE(devices.console.KeysQueued());
  const std::vector<std::string> lines = TraceLines(devices.trace.Lines());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), R"({"op":"NextKey","code":112})");  // 'p'
}

}  // namespace
}  // namespace slopewright
