// Font 4 on the graphics surface: falling back to font 0 when the font
// cannot be loaded and trying again later, the pixels of a known glyph at
// the design size and at size 8, the baseline below y, and clipping that
// matches DrawLine's.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "files/StrokeFontFile.h"
#include "screen/GraphicsSurface.h"
#include "screen/Palette.h"
#include "screen/StrokeFont.h"
#include "support/StrokeLayout.h"
#include "support/TestDevices.h"

namespace slopewright {

// Readable failures; internal to this file, found by argument lookup.
[[maybe_unused]] static void PrintTo(const StrokeSegment& s, std::ostream* out) {
  *out << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

namespace {

// A surface opened on a headless display, with the font loader chosen.
struct OpenSurface {
  explicit OpenSurface(StrokeFontLoader loader = LoadGothicFont)
      : devices({}, HeadlessHost::Display::kPresent, std::move(loader)) {
    surface.SetDrawColor(kLightBlue);
  }
  testing::TestDevices devices;
  GraphicsSurface& surface = devices.graphics;
  const Framebuffer& Picture() { return devices.Picture(); }
};

using testing::LitPixels;

// The lowest and highest rows with a lit pixel; {-1, -1} on a blank picture.
struct Rows {
  int top = -1;
  int bottom = -1;
};
Rows LitRows(const Framebuffer& picture) {
  Rows rows;
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x) {
      if (picture.At(x, y) == 0) continue;
      if (rows.top < 0) rows.top = y;
      rows.bottom = y;
    }
  }
  return rows;
}

TEST(GothicFallback, UnloadableFontDrawsBitmapTextAtSizeOneUntilALaterLoadWorks) {
  // The loader's answers in turn: a missing file, a malformed one, the face.
  int requests = 0;
  const auto loader = [&requests]() -> std::unique_ptr<StrokeFont> {
    ++requests;
    if (requests == 1) return nullptr;
    if (requests == 2) return StrokeFont::Parse("12345  1JZ\n");
    return LoadGothicFont();
  };
  OpenSurface gothic(loader);
  OpenSurface bitmap;
  bitmap.surface.SetTextFont(TextFont::kBitmap, TextDirection::kHorizontal, 1);
  bitmap.surface.DrawText(40, 60, "Slopewright");

  for (const int attempt : {1, 2}) {
    SCOPED_TRACE(attempt);
    gothic.surface.ClearGraph();
    gothic.surface.SetTextFont(TextFont::kGothic, TextDirection::kHorizontal, 8);
    gothic.surface.DrawText(40, 60, "Slopewright");
    EXPECT_EQ(requests, attempt);
    EXPECT_EQ(gothic.Picture().Pixels(), bitmap.Picture().Pixels());
  }

  gothic.surface.ClearGraph();
  gothic.surface.SetTextFont(TextFont::kGothic, TextDirection::kHorizontal, 8);
  gothic.surface.DrawText(40, 60, "Slopewright");
  EXPECT_EQ(requests, 3);
  EXPECT_NE(gothic.Picture().Pixels(), bitmap.Picture().Pixels());
  // The baseline 80 below y at size 8, and the p's and g's 7 units (17 pixels) below it.
  EXPECT_EQ(LitRows(gothic.Picture()).bottom, 60 + 80 + 17);

  // Once loaded the font is kept.
  gothic.surface.SetTextFont(TextFont::kBitmap, TextDirection::kHorizontal, 1);
  gothic.surface.SetTextFont(TextFont::kGothic, TextDirection::kHorizontal, 4);
  EXPECT_EQ(requests, 3);
}

TEST(GothicGlyph, LessThanSignAtDesignSizeAndSizeEight) {
  // '<' runs from (8, -9) to (-8, 0) to (8, 9) in a glyph from -12 to +12
  // on the baseline +9: 20, 4 and 20 units past the pen, 18, 9 and 0 above
  // the baseline.
  struct Case {
    int size;
    std::vector<StrokeSegment> segments;
    std::vector<std::pair<int, int>> lit;
    std::vector<std::pair<int, int>> dark;
  };
  // clang-format off
  const Case cases[] = {
      // Baseline 50 + 32 = 82.
      {4, {{120, 64, 104, 73}, {104, 73, 120, 82}},
          {{120, 64}, {104, 73}, {120, 82}},
          {{103, 73}, {121, 64}, {120, 83}, {104, 72}}},
      // Baseline 50 + 80 = 130; the middle point's -22.5 truncates to -22.
      {8, {{150, 85, 110, 108}, {110, 108, 150, 130}},
          {{150, 85}, {110, 108}, {150, 130}},
          {{110, 107}, {109, 108}, {150, 131}, {151, 85}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    ASSERT_NE(LoadGothicFont(), nullptr);
    EXPECT_EQ(testing::LaidOut(*LoadGothicFont(), 100, 50, "<", c.size), c.segments);
    OpenSurface open;
    open.surface.SetTextFont(TextFont::kGothic, TextDirection::kHorizontal, c.size);
    open.surface.DrawText(100, 50, "<");
    for (const auto& [x, y] : c.lit) EXPECT_EQ(open.Picture().At(x, y), kLightBlue) << x << "," << y;
    for (const auto& [x, y] : c.dark) EXPECT_EQ(open.Picture().At(x, y), kBlack) << x << "," << y;
  }
}

TEST(GothicBaseline, CapitalHSitsOnYPlusTheScaledHeight) {
  // The face is 32 units high (ascent 25, descent 7); H stands on the
  // baseline and rises 21 units.
  struct Case {
    int size;
    int baseline;  // trunc(32 * factor)
    int height;    // trunc(-21 * factor), toward zero
  };
  // clang-format off
  const Case cases[] = {
      {1, 19, 12}, {2, 21, 14}, {3, 24, 15}, {4, 32, 21}, {5, 42, 28},
      {6, 53, 35}, {7, 64, 42}, {8, 80, 52}, {9, 96, 63}, {10, 128, 84},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    OpenSurface open;
    open.surface.SetTextFont(TextFont::kGothic, TextDirection::kHorizontal, c.size);
    open.surface.DrawText(30, 100, "H");
    const Rows rows = LitRows(open.Picture());
    EXPECT_EQ(rows.bottom, 100 + c.baseline);
    EXPECT_EQ(rows.top, 100 + c.baseline - c.height);
  }
}

TEST(GothicClipping, StrokesAtTheEdgesDrawWhatDrawLineDraws) {
  const std::unique_ptr<StrokeFont> font = LoadGothicFont();
  ASSERT_NE(font, nullptr);
  struct Case {
    int x;
    int y;
    int size;
  };
  // clang-format off
  const Case cases[] = {
      {-30, 200, 8},   // across the left edge
      {500, 100, 10},  // across the right edge
      {100, -60, 8},   // across the top
      {200, 420, 8},   // across the bottom
      {-20000, -20000, 10},  // wholly off the screen
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    OpenSurface text;
    text.surface.SetTextFont(TextFont::kGothic, TextDirection::kHorizontal, c.size);
    text.surface.DrawText(c.x, c.y, "Quoddle");
    OpenSurface lines;
    for (const StrokeSegment& s : testing::LaidOut(*font, c.x, c.y, "Quoddle", c.size)) {
      lines.surface.DrawLine(s.x1, s.y1, s.x2, s.y2);
    }
    EXPECT_EQ(text.Picture().Pixels(), lines.Picture().Pixels());
    if (c.x > -1000) {
      EXPECT_GT(LitPixels(text.Picture()), 0);
    }
  }
}

// Seeded texts of every size, at positions wholly on the screen and across
// each edge, drawn one after another over lines in other colours: the
// picture, its changed mark and the rows known to be one colour must equal
// drawing the same segments as lines.
TEST(GothicText, SeededTextsDrawWhatTheirSegmentsDrawAsLines) {
  const std::unique_ptr<StrokeFont> font = LoadGothicFont();
  ASSERT_NE(font, nullptr);
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    OpenSurface text;
    OpenSurface lines;
    for (int step = 0; step < 40; ++step) {
      const auto colour = static_cast<std::uint8_t>(between(0, 15));
      if (between(0, 3) == 0) {
        // Something else to draw over: a line in its own colour.
        const int x1 = between(-50, 700);
        const int y1 = between(-50, 530);
        const int x2 = between(-50, 700);
        const int y2 = between(-50, 530);
        for (OpenSurface* surface : {&text, &lines}) {
          surface->surface.SetDrawColor(colour);
          surface->surface.DrawLine(x1, y1, x2, y2);
        }
        continue;
      }
      const int size = between(1, 10);
      std::string letters;
      for (int n = between(0, 12); n > 0; --n) {
        letters += static_cast<char>(between(0, 9) == 0 ? between(0, 255) : between(32, 127));
      }
      const int x = between(-150, 650);
      const int y = between(-200, 490);
      SCOPED_TRACE(::testing::Message() << "size " << size << " at " << x << "," << y << ": " << letters);
      text.devices.screen.MarkPresented();
      lines.devices.screen.MarkPresented();
      text.surface.SetDrawColor(colour);
      text.surface.SetTextFont(TextFont::kGothic, TextDirection::kHorizontal, size);
      text.surface.DrawText(x, y, letters);
      lines.surface.SetDrawColor(colour);
      for (const StrokeSegment& s : testing::LaidOut(*font, x, y, letters, size))
        lines.surface.DrawLine(s.x1, s.y1, s.x2, s.y2);
      ASSERT_EQ(text.Picture().Pixels(), lines.Picture().Pixels());
      ASSERT_EQ(text.Picture().Changed(), lines.Picture().Changed());
      for (int row = 0; row < Framebuffer::kHeight; ++row) {
        std::uint8_t text_colour = 0;
        std::uint8_t line_colour = 0;
        const bool text_known = text.Picture().RowKnown(row, text_colour);
        ASSERT_EQ(text_known, lines.Picture().RowKnown(row, line_colour)) << "row " << row;
        if (text_known) {
          ASSERT_EQ(text_colour, line_colour) << "row " << row;
        }
      }
    }
  }
}

}  // namespace
}  // namespace slopewright
