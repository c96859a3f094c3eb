// The screen holds the surface's drawing and paints it when its picture is
// next asked for or drawn on at once. Whoever asks must see what drawing at
// once would have given: the same pixels, the same changed mark at every
// present, the console's cells in the right order with the surface's
// drawing, and a clear that covers held drawing forgotten only when that
// changes nothing.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "files/StrokeFontFile.h"
#include "screen/HeldDrawing.h"
#include "support/TestDevices.h"

namespace slopewright {
namespace {

using testing::TestDevices;

// One step of a run on two screens: `settle` has the screen paint what is
// held at once, after the step.
void Step(TestDevices& devices, std::mt19937& random, int kind, bool settle) {
  auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  GraphicsSurface& graphics = devices.graphics;
  switch (kind) {
    case 0:
      graphics.SetDrawColor(pick(0, 15));
      break;
    case 1:
      graphics.SetTextFont(pick(0, 1) ? TextFont::kGothic : TextFont::kBitmap, TextDirection::kHorizontal, pick(1, 10));
      break;
    case 2: {
      std::string text(static_cast<std::size_t>(pick(0, 12)), ' ');
      for (char& c : text) c = static_cast<char>(pick(32, 127));
      graphics.DrawText(pick(-60, 660), pick(-40, 500), text);
      break;
    }
    case 3:
    case 4:
      graphics.DrawLine(pick(-100, 740), pick(-100, 580), pick(-100, 740), pick(-100, 580));
      break;
    case 5: {
      BarPattern rows{};
      for (std::uint8_t& row : rows) row = static_cast<std::uint8_t>(pick(0, 1) ? 0xFF : pick(0, 255));
      graphics.SetBarPattern(rows, pick(0, 15));
      break;
    }
    case 6:
      graphics.FillBar(pick(-20, 660), pick(-20, 500), pick(-20, 660), pick(-20, 500));
      break;
    case 7:
      graphics.ClearGraph();
      break;
    case 8:
      // Console cells over the text, and now and then a scroll.
      devices.console.Echo(pick(0, 3) ? "ab" : "xyz\r\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
      break;
    default:
      devices.console.ClearText();
      break;
  }
  if (settle) devices.screen.Picture();
}

TEST(HeldDrawingTest, LookingLateSeesWhatDrawingAtOnceGives) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    TestDevices at_once({}, HeadlessHost::Display::kPresent, LoadGothicFont);
    TestDevices held({}, HeadlessHost::Display::kPresent, LoadGothicFont);
    std::mt19937 choose(seed);
    // Long stretches with no look at all, past what the surface holds at once.
    const int steps = seed % 4 == 0 ? 1500 : 200;
    for (int step = 0; step < steps; ++step) {
      const int kind = std::uniform_int_distribution<int>(0, 11)(choose);
      if (kind >= 10) {
        // A present: the mark says whether the picture changed since the
        // last, and the host is shown the pixels.
        ASSERT_EQ(held.screen.Changed(), at_once.screen.Changed()) << "seed " << seed << ", step " << step;
        ASSERT_EQ(held.Picture().Pixels(), at_once.Picture().Pixels()) << "seed " << seed << ", step " << step;
        held.screen.MarkPresented();
        at_once.screen.MarkPresented();
        continue;
      }
      const auto state = choose();
      std::mt19937 for_at_once(state);
      std::mt19937 for_held(state);
      Step(at_once, for_at_once, kind, true);
      Step(held, for_held, kind, false);
    }
    ASSERT_EQ(held.screen.Changed(), at_once.screen.Changed()) << "seed " << seed;
    ASSERT_EQ(held.Picture().Pixels(), at_once.Picture().Pixels()) << "seed " << seed;
  }
}

TEST(HeldDrawingTest, AClearAfterAPresentForgetsOnlyWhatChangesNothing) {
  struct Case {
    const char* what;
    void (*draw)(GraphicsSurface&);
    bool changed;
  };
  const Case cases[] = {
      {"a line in sight", [](GraphicsSurface& g) { g.DrawLine(10, 10, 50, 40); }, true},
      {"a line beyond the left edge", [](GraphicsSurface& g) { g.DrawLine(-50, 10, -5, 40); }, false},
      {"empty text", [](GraphicsSurface& g) { g.DrawText(20, 20, ""); }, false},
      {"text in black",
       [](GraphicsSurface& g) {
         g.SetDrawColor(kBlack);
         g.DrawText(20, 20, "black on black");
       },
       false},
      {"a bar in sight", [](GraphicsSurface& g) { g.FillBar(5, 5, 9, 9); }, true},
  };
  for (const Case& c : cases) {
    TestDevices devices;
    devices.screen.MarkPresented();
    c.draw(devices.graphics);
    devices.graphics.ClearGraph();
    EXPECT_EQ(devices.screen.Changed(), c.changed) << c.what;
    EXPECT_EQ(devices.LitPixels(), 0) << c.what;
  }
}

// Clearing the console's text rows (all but the screen's last 80 rows)
// may forget held drawing only if none of it reaches below them.
TEST(HeldDrawingTest, ClearingTheTextRowsKeepsHeldDrawingBelowThem) {
  struct Case {
    const char* what;
    void (*draw)(GraphicsSurface&);
    bool reaches_below;
  };
  const Case cases[] = {
      {"size 1 text ending on the last text row", [](GraphicsSurface& g) { g.DrawText(300, 392, "\xDB"); }, false},
      {"size 1 text one row lower", [](GraphicsSurface& g) { g.DrawText(300, 393, "\xDB"); }, true},
      {"size 3 text one row lower",
       [](GraphicsSurface& g) {
         g.SetTextFont(TextFont::kBitmap, TextDirection::kHorizontal, 3);
         g.DrawText(300, 377, "\xDB");
       },
       true},
      {"a line down to the first row below", [](GraphicsSurface& g) { g.DrawLine(10, 380, 30, 400); }, true},
      {"the same line drawn upwards", [](GraphicsSurface& g) { g.DrawLine(30, 400, 10, 380); }, true},
      {"a line from below the screen", [](GraphicsSurface& g) { g.DrawLine(600, 900, 620, 300); }, true},
      {"a bar reaching one row below", [](GraphicsSurface& g) { g.FillBar(5, 390, 9, 400); }, true},
      {"Gothic text reaching below",
       [](GraphicsSurface& g) {
         g.SetTextFont(TextFont::kGothic, TextDirection::kHorizontal, 4);
         g.DrawText(100, 370, "gyp");
       },
       true},
      {"text above, then a line below",
       [](GraphicsSurface& g) {
         g.DrawText(0, 0, "above");
         g.DrawLine(0, 479, 639, 479);
       },
       true},
  };
  for (const Case& c : cases) {
    TestDevices at_once({}, HeadlessHost::Display::kPresent, LoadGothicFont);
    TestDevices held({}, HeadlessHost::Display::kPresent, LoadGothicFont);
    c.draw(at_once.graphics);
    at_once.screen.Picture();
    c.draw(held.graphics);
    at_once.console.ClearText();
    held.console.ClearText();
    EXPECT_EQ(at_once.LitPixels() > 0, c.reaches_below) << c.what;
    EXPECT_EQ(held.Picture().Pixels(), at_once.Picture().Pixels()) << c.what;
  }
}

TEST(HeldDrawingTest, ConsoleCellsComeAfterTheTextBeneathThem) {
  TestDevices devices;
  devices.graphics.SetTextFont(TextFont::kBitmap, TextDirection::kHorizontal, 4);
  devices.graphics.DrawText(0, 0, "\xDB\xDB");  // solid blocks under the first cells
  devices.console.Echo("ab");
  EXPECT_TRUE(testing::RowShows(devices.Picture(), 0, "ab"));
  EXPECT_EQ(devices.Picture().At(20, 20), kWhite);  // the text beyond the cells
}

// The rule on its own: a fill forgets the held drawing only when the fill,
// cut to the screen, covers every pixel the drawing could change and the
// picture is already marked changed. A line held is (10, 10)-(50, 40).
TEST(HeldDrawingTest, AFillForgetsOnlyWhatItCoversWhileThePictureIsMarkedChanged) {
  enum class Mark { kChanged, kPresented };
  struct Case {
    const char* corner;
    int x1, y1, x2, y2;
    Mark mark;
    bool forgotten;
  };
  // clang-format off
  const Case cases[] = {
      {"the line's own box",            10,   10,  50,  40, Mark::kChanged,   true},
      {"the whole screen and beyond",  -99,  -99, 999, 999, Mark::kChanged,   true},
      {"the whole screen, presented",    0,    0, 639, 479, Mark::kPresented, false},
      {"one column short on the left",  11,   10,  50,  40, Mark::kChanged,   false},
      {"one row short at the bottom",   10,   10,  50,  39, Mark::kChanged,   false},
      {"all off the screen",          -900, -900,  -1,  -1, Mark::kChanged,   false},
      {"corners given reversed",        50,   40,  10,  10, Mark::kChanged,   false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corner);
    Framebuffer picture;
    if (c.mark == Mark::kPresented) picture.MarkPresented();
    HeldDrawing held;
    held.HoldLine(50, 40, 10, 10, DrawingState{});
    EXPECT_EQ(held.ForgetUnder(picture, c.x1, c.y1, c.x2, c.y2), c.forgotten);
    EXPECT_EQ(held.Empty(), c.forgotten);
  }
}

// The held drawing is the screen's: it outlives the surface that asked for
// it (Gothic text included, in the font the surface handed over), and the
// screen takes another surface's drawing after it as usual.
TEST(HeldDrawingTest, DrawingHeldOutlivesItsSurface) {
  Screen screen;
  HeadlessHost host({}, HeadlessHost::Display::kPresent);
  {
    GraphicsSurface graphics(screen, host, nullptr, LoadGothicFont);
    ASSERT_TRUE(graphics.InitGraph(0, " "));
    graphics.SetDrawColor(kLightRed);
    graphics.DrawLine(3, 4, 30, 4);
    graphics.SetTextFont(TextFont::kGothic, TextDirection::kHorizontal, 4);
    graphics.DrawText(100, 100, "H");
  }
  const int line_and_text = testing::LitPixels(screen.Picture());
  EXPECT_GT(line_and_text, 28);
  EXPECT_EQ(screen.Picture().At(3, 4), kLightRed);
  EXPECT_EQ(screen.Picture().At(30, 4), kLightRed);

  GraphicsSurface next(screen, host, nullptr, LoadGothicFont);
  ASSERT_TRUE(next.InitGraph(0, " "));
  next.DrawLine(0, 479, 9, 479);
  EXPECT_EQ(testing::LitPixels(screen.Picture()), 10);
}

}  // namespace
}  // namespace slopewright
