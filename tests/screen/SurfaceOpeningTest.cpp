// Opening the graphics surface: after a failed opening, the first call of
// any other operation writes the VDR line and ends the program with status 1.
#include <gtest/gtest.h>

#include <functional>

#include "ending/Termination.h"
#include "support/TestDevices.h"

namespace slopewright {
namespace {

using testing::TestDevices;

// One table of operations drives both tests. With the display absent, each entry must throw
// ProgramEnd, leaving the line below as the whole output and no pixel lit; on an opened surface
// the same entries must print nothing.
constexpr std::string_view kVdrLine = "VDR Error: Graphics not initialized (use InitGraph)\r\n";

struct Operation {
  const char* name;
  std::function<void(GraphicsSurface&)> call;
};

// Order matters to the opened test, which runs the entries on one surface: SetTextFont comes
// before DrawText, SetBarPattern before FillBar. 639, 479 is the last pixel of the 640 x 480
// screen.
const Operation kOperations[] = {
    {"ClearGraph", [](GraphicsSurface& g) { g.ClearGraph(); }},
    {"SetDrawColor", [](GraphicsSurface& g) { g.SetDrawColor(7); }},
    {"SetTextFont", [](GraphicsSurface& g) { g.SetTextFont(TextFont::kBitmap, TextDirection::kHorizontal, 1); }},
    {"DrawText", [](GraphicsSurface& g) { g.DrawText(0, 0, "What do you know"); }},
    {"DrawLine", [](GraphicsSurface& g) { g.DrawLine(0, 0, 639, 479); }},
    {"SetBarPattern", [](GraphicsSurface& g) { g.SetBarPattern(kSolidFill, kBlack); }},
    {"FillBar", [](GraphicsSurface& g) { g.FillBar(0, 0, 639, 479); }},
};

TEST(SurfaceNotOpened, FirstOtherCallWritesTheVdrLineAndEndsWithOne) {
  for (const Operation& operation : kOperations) {
    SCOPED_TRACE(operation.name);
    // Fresh for each entry, so that its call is the first one and the output compared below holds
    // one line, not those of earlier entries too.
    TestDevices surface({}, HeadlessHost::Display::kAbsent);
    ASSERT_FALSE(surface.opened);
    EXPECT_EQ(surface.host.Output(), "");  // opening itself says nothing
    try {
      operation.call(surface.graphics);
      // Reached only if the call returned; the failure is recorded and the checks after the catch
      // still run.
      ADD_FAILURE() << "the program went on";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, 1);
      EXPECT_FALSE(end.location.has_value());
    }
    EXPECT_EQ(surface.host.Output(), kVdrLine);
    EXPECT_EQ(surface.LitPixels(), 0);
  }
}

TEST(SurfaceOpened, OperationsRunWithoutOutput) {
  TestDevices surface;
  ASSERT_TRUE(surface.opened);
  for (const Operation& operation : kOperations) operation.call(surface.graphics);
  EXPECT_EQ(surface.host.Output(), "");
}

}  // namespace
}  // namespace slopewright
