// The framebuffer skips rows it knows to be in a fill's colour and leaves
// rows never drawn on unwritten; seeded runs of every drawing operation,
// including clipped and scaled glyph rows, rows of bits up to the edges,
// scrolls and copies, must leave exactly the pixels, and the changed mark,
// of a plain model that looks at every pixel, and every row it reports as
// one colour must be so.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "screen/Framebuffer.h"

namespace slopewright {
namespace {

constexpr int kWidth = Framebuffer::kWidth;
constexpr int kHeight = Framebuffer::kHeight;

// Every pixel one by one; `changed` as the framebuffer promises it.
struct Model {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kWidth * kHeight, 0);
  bool changed = true;

  void Set(int x, int y, std::uint8_t colour) {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
    std::uint8_t& pixel = pixels[static_cast<std::size_t>(y * kWidth + x)];
    changed |= pixel != colour;
    pixel = colour;
  }
};

TEST(Framebuffer, SeededOperationsMatchAPixelByPixelModel) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // Colours from a few, so that rows often end up all one colour.
    auto colour = [&] { return static_cast<std::uint8_t>(between(0, 2) * 7); };
    Framebuffer picture;
    Model model;
    // The change count and pixels at the last look: an unchanged count
    // must mean unchanged pixels, however they were drawn over meanwhile.
    std::uint64_t looked_changes = picture.Changes();
    std::vector<std::uint8_t> looked_pixels = model.pixels;
    for (int step = 0; step < 400; ++step) {
      switch (between(0, 8)) {
        case 0: {  // whole rows, as a clear does
          const int y1 = between(-5, kHeight);
          const int y2 = between(y1, kHeight + 5);
          const std::uint8_t c = colour();
          picture.Fill(-3, y1, kWidth + 3, y2, c);
          for (int y = y1; y <= y2; ++y) {
            for (int x = 0; x < kWidth; ++x) model.Set(x, y, c);
          }
          break;
        }
        case 1: {  // part of some rows
          const int x1 = between(-10, kWidth);
          const int x2 = between(x1 - 2, kWidth + 10);
          const int y1 = between(-5, kHeight);
          const int y2 = between(y1, std::min(kHeight + 5, y1 + 40));
          const std::uint8_t c = colour();
          picture.Fill(x1, y1, x2, y2, c);
          for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) model.Set(x, y, c);
          }
          break;
        }
        case 2: {
          const int x = between(-3, kWidth + 3);
          const int y = between(-3, kHeight + 3);
          const std::uint8_t c = colour();
          picture.Plot(x, y, c);
          model.Set(x, y, c);
          break;
        }
        case 3: {  // a scaled glyph row, partly off the screen at times
          const int x = between(-40, kWidth + 5);
          const int y = between(-2, kHeight + 1);
          const auto bits = static_cast<std::uint8_t>(between(0, 255));
          const int scale = between(1, 4);
          const std::uint8_t c = colour();
          picture.PlotGlyphRow(x, y, bits, scale, c);
          for (int bit = 0; bit < 8; ++bit) {
            if (!(bits & (0x80 >> bit))) continue;
            for (int px = x + bit * scale; px < x + (bit + 1) * scale; ++px) model.Set(px, y, c);
          }
          break;
        }
        case 4: {  // a glyph in ink on paper, partly off the screen at times
          const int x = between(-6, kWidth - 2);
          const int y = between(-17, kHeight);
          std::vector<std::uint8_t> rows(static_cast<std::size_t>(between(1, 16)));
          for (std::uint8_t& bits : rows) bits = static_cast<std::uint8_t>(between(0, 255));
          const std::uint8_t ink = colour();
          const std::uint8_t paper = colour();
          picture.PaintGlyph(x, y, rows, ink, paper);
          for (std::size_t row = 0; row < rows.size(); ++row) {
            for (int bit = 0; bit < 8; ++bit) {
              model.Set(x + bit, y + static_cast<int>(row), (rows[row] & (0x80 >> bit)) ? ink : paper);
            }
          }
          break;
        }
        case 5: {  // a scroll, or rows moved down over themselves
          const int from = between(0, kHeight - 1);
          const int to = between(0, kHeight - 1);
          const int count = between(1, kHeight - std::max(from, to));
          picture.MoveRows(from, to, count);
          std::memmove(model.pixels.data() + to * kWidth, model.pixels.data() + from * kWidth,
                       static_cast<std::size_t>(count) * kWidth);
          model.changed = true;
          break;
        }
        case 6: {  // a copy carries on for the picture; the original no longer changes
          const Framebuffer copy(picture);
          Framebuffer assigned;
          assigned.Plot(between(0, kWidth - 1), between(0, kHeight - 1), 7);
          assigned = copy;
          picture = assigned;
          ASSERT_TRUE(std::equal(model.pixels.begin(), model.pixels.end(), copy.Pixels().begin()));
          break;
        }
        case 7: {  // rows of bits, their set bits on the screen, up to its right and bottom edges
          const int stride = between(1, 4);
          const int rows = between(1, 12);
          const int x = between(0, kWidth - 1);
          const int y = between(0, kHeight - 1);
          std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride * rows));
          for (std::uint8_t& byte : bits) byte = between(0, 3) == 0 ? 0 : static_cast<std::uint8_t>(between(0, 255));
          for (int row = 0; row < rows; ++row) {
            for (int bit = 0; bit < 8 * stride; ++bit) {
              std::uint8_t& byte = bits[static_cast<std::size_t>(row * stride + bit / 8)];
              const auto mask = static_cast<std::uint8_t>(0x80 >> (bit % 8));
              if (x + bit >= kWidth || y + row >= kHeight) byte = static_cast<std::uint8_t>(byte & ~mask);
            }
          }
          const std::uint8_t c = colour();
          for (int row = 0; row < rows; ++row) {
            for (int bit = 0; bit < 8 * stride; ++bit) {
              if (bits[static_cast<std::size_t>(row * stride + bit / 8)] & (0x80 >> (bit % 8))) {
                model.Set(x + bit, y + row, c);
              }
            }
          }
          picture.PlotBitRows(x, y, bits, stride, c);
          break;
        }
        default:
          if (between(0, 9) == 0) {
            picture.Reset();
            std::fill(model.pixels.begin(), model.pixels.end(), 0);
            model.changed = true;
          } else {
            picture.MarkPresented();
            model.changed = false;
            ASSERT_TRUE(std::equal(model.pixels.begin(), model.pixels.end(), picture.Pixels().begin()))
                << "step " << step;
            if (picture.Changes() == looked_changes) {
              ASSERT_EQ(model.pixels, looked_pixels) << "step " << step;
            }
            ASSERT_GE(picture.Changes(), looked_changes) << "step " << step;
            looked_changes = picture.Changes();
            looked_pixels = model.pixels;
            for (int y = 0; y < kHeight; ++y) {
              std::uint8_t known = 0;
              if (!picture.RowKnown(y, known)) continue;
              const auto row = model.pixels.begin() + y * kWidth;
              ASSERT_TRUE(std::all_of(row, row + kWidth, [&](std::uint8_t pixel) { return pixel == known; }))
                  << "row " << y << " step " << step;
            }
          }
          break;
      }
      ASSERT_EQ(picture.Changed(), model.changed) << "step " << step;
    }
    EXPECT_TRUE(std::equal(model.pixels.begin(), model.pixels.end(), picture.Pixels().begin()));
  }
}

// The row memory a picture has used, gathered as a test goes: every place a
// row with pixels of its own has been read from (a row of one colour reads
// from a shared constant row instead).
struct RowMemory {
  std::set<const std::uint8_t*> places;

  void Look(const Framebuffer& picture) {
    for (int y = 0; y < kHeight; ++y) {
      std::uint8_t colour = 0;
      if (!picture.RowKnown(y, colour)) places.insert(picture.PackedRow(y).data());
    }
  }
  // From the first place to the end of the last row.
  std::ptrdiff_t Bytes() const {
    return places.empty() ? 0 : *places.rbegin() - *places.begin() + Framebuffer::kRowBytes;
  }
};

// Rows drawn on hold memory only while they are: clearing the screen and
// drawing again reuses it, so a run costs the most rows it has drawn on at
// once, side by side, not every row it ever touched.
TEST(Framebuffer, MemoryFollowsTheRowsDrawnOnAtOnce) {
  Framebuffer picture;
  RowMemory memory;
  memory.Look(picture);
  picture.Fill(0, 0, kWidth - 1, kHeight - 1, 3);  // whole rows of one colour need none
  memory.Look(picture);
  EXPECT_TRUE(memory.places.empty());
  for (int screen = 0; screen < 5; ++screen) {
    // A different band of 100 rows each time, then a clear.
    for (int y = screen * 70; y < screen * 70 + 100; ++y) picture.Plot(y, y, 9);
    memory.Look(picture);
    picture.Fill(0, 0, kWidth - 1, kHeight - 1, 0);
  }
  EXPECT_EQ(memory.places.size(), 100u);
  EXPECT_EQ(memory.Bytes(), 100 * Framebuffer::kRowBytes);
  for (int y = 0; y < kHeight; ++y) EXPECT_EQ(picture.At(y % kWidth, y), 0) << y;
  picture.Plot(5, 5, 9);
  memory.Look(picture);
  picture.Reset();
  picture.Plot(7, 200, 4);
  memory.Look(picture);
  EXPECT_EQ(memory.places.size(), 100u);
  EXPECT_EQ(picture.At(7, 200), 4);
  EXPECT_EQ(picture.At(5, 5), 0);
}

// Two pixels share a byte, so every drawing operation is tried at each x
// near both edges and at both parities mid-row, over rows whose neighbouring
// pixels all differ: a pixel put in the wrong half of its byte, a run one
// pixel short or long, or a word that spills past the row shows as a
// difference from the model on the row or the rows beside it.
TEST(Framebuffer, EveryParityAndEdgeKeepsTheNeighbouringPixels) {
  using Draw = void (*)(Framebuffer&, Model&, int, int);
  struct Operation {
    const char* name;
    Draw draw;
  };
  // clang-format off
  static const Operation kOperations[] = {
      {"spans of fill", [](Framebuffer& p, Model& m, int x, int y) {
         for (int length = 1; length <= 20; ++length) {
           const auto c = static_cast<std::uint8_t>(length % 2 == 0 ? 15 : 0);
           p.Fill(x, y, x + length - 1, y, c);
           for (int px = x; px < x + length; ++px) m.Set(px, y, c);
         }
       }},
      {"lines along the row", [](Framebuffer& p, Model& m, int x, int y) {
         if (x < 0) return;
         for (int length = 1; length <= 20 && x + length <= kWidth; ++length) {
           const auto c = static_cast<std::uint8_t>(length % 2 == 0 ? 9 : 0);
           p.PlotLine(x, y, x + length - 1, y, c);
           for (int px = x; px < x + length; ++px) m.Set(px, y, c);
         }
       }},
      {"runs of a shallow line", [](Framebuffer& p, Model& m, int x, int y) {
         // Two rows of runs of about length / 2 each, the second to the right.
         if (x < 0) return;
         for (int length = 2; length <= 34 && x + length <= kWidth; length += 3) {
           p.PlotLine(x, y, x + length - 1, y + 1, 15);
           const int first_run = (length - 1) / 2 + 1;
           for (int px = x; px < x + length; ++px) m.Set(px, px < x + first_run ? y : y + 1, 15);
         }
       }},
      {"glyph rows", [](Framebuffer& p, Model& m, int x, int y) {
         for (const int scale : {1, 2, 3}) {
           p.PlotGlyphRow(x, y, 0xA5, scale, 15);
           for (int bit = 0; bit < 8; ++bit) {
             if (!(0xA5 & (0x80 >> bit))) continue;
             for (int px = x + bit * scale; px < x + (bit + 1) * scale; ++px) m.Set(px, y, 15);
           }
         }
       }},
      {"glyphs on paper", [](Framebuffer& p, Model& m, int x, int y) {
         const std::uint8_t rows[] = {0x81, 0x7E};
         p.PaintGlyph(x, y, rows, 15, 0);
         for (int row = 0; row < 2; ++row) {
           for (int bit = 0; bit < 8; ++bit) m.Set(x + bit, y + row, (rows[row] & (0x80 >> bit)) ? 15 : 0);
         }
       }},
      {"rows of bits", [](Framebuffer& p, Model& m, int x, int y) {
         if (x < 0) return;
         std::uint8_t bits[] = {0xC3, 0x5A, 0xFF, 0x01, 0x80, 0xFF};  // two rows, three bytes each
         for (int bit = 0; bit < 24; ++bit) {
           if (x + bit < kWidth) continue;
           for (int row = 0; row < 2; ++row) bits[row * 3 + bit / 8] &= static_cast<std::uint8_t>(~(0x80 >> (bit % 8)));
         }
         p.PlotBitRows(x, y, bits, 3, 15);
         for (int row = 0; row < 2; ++row) {
           for (int bit = 0; bit < 24; ++bit) {
             if (bits[row * 3 + bit / 8] & (0x80 >> (bit % 8))) m.Set(x + bit, y + row, 15);
           }
         }
       }},
      {"single pixels", [](Framebuffer& p, Model& m, int x, int y) {
         p.Plot(x, y, 15);
         m.Set(x, y, 15);
       }},
  };
  // clang-format on
  std::vector<int> starts;
  for (int x = -9; x <= 9; ++x) starts.push_back(x);
  for (int x = 300; x <= 303; ++x) starts.push_back(x);
  for (int x = 612; x < kWidth; ++x) starts.push_back(x);
  constexpr int kY = 100;
  for (const Operation& operation : kOperations) {
    for (const int x : starts) {
      SCOPED_TRACE(testing::Message() << operation.name << " at x " << x);
      Framebuffer picture;
      Model model;
      for (int y = kY - 1; y <= kY + 2; ++y) {
        for (int px = 0; px < kWidth; ++px) {
          const auto c = static_cast<std::uint8_t>((px * 5 + y * 3) % 16);
          picture.Plot(px, y, c);
          model.Set(px, y, c);
        }
      }
      operation.draw(picture, model, x, kY);
      for (int y = kY - 1; y <= kY + 2; ++y) {
        for (int px = 0; px < kWidth; ++px) {
          ASSERT_EQ(picture.At(px, y), model.pixels[static_cast<std::size_t>(y * kWidth + px)])
              << "pixel (" << px << ", " << y << ")";
        }
      }
    }
  }
}

// The packed rows are the PNG file's rows: two pixels a byte, the left one
// in the high four bits, for rows drawn on and rows of one colour alike; and
// a row unpacked gives the pixels At reads.
TEST(Framebuffer, PackedRowsHoldTwoPixelsAByteLeftOneHigh) {
  Framebuffer picture;
  picture.Fill(0, 10, kWidth - 1, 10, 0x0C);  // a row of one colour
  for (int x = 0; x < kWidth; ++x) picture.Plot(x, 11, static_cast<std::uint8_t>(x % 16));
  picture.Plot(639, 12, 3);
  // Several rows read at once stay valid until the picture changes.
  const Framebuffer::PackedPixels uniform = picture.PackedRow(10);
  const Framebuffer::PackedPixels mixed = picture.PackedRow(11);
  const Framebuffer::PackedPixels last = picture.PackedRow(12);
  for (int k = 0; k < Framebuffer::kRowBytes; ++k) {
    SCOPED_TRACE(k);
    const auto i = static_cast<std::size_t>(k);
    EXPECT_EQ(uniform[i], 0xCC);
    EXPECT_EQ(mixed[i], static_cast<std::uint8_t>(((2 * k % 16) << 4) | ((2 * k + 1) % 16)));
    EXPECT_EQ(last[i], k == Framebuffer::kRowBytes - 1 ? 0x03 : 0x00);
  }
  std::array<std::uint8_t, kWidth> unpacked{};
  for (const int y : {10, 11, 12, 13}) {
    picture.UnpackRow(y, unpacked);
    for (int x = 0; x < kWidth; ++x)
      ASSERT_EQ(unpacked[static_cast<std::size_t>(x)], picture.At(x, y)) << x << ", " << y;
  }
}

// Pictures compare by their pixels, whichever rows hold their own: a row
// drawn on and then filled back to one colour is the same as one never
// drawn on, and one pixel anywhere tells two pictures apart.
TEST(Framebuffer, SamePixelsComparesEveryPixelHoweverRowsAreHeld) {
  Framebuffer blank;
  Framebuffer drawn_over;
  drawn_over.Plot(10, 20, 7);
  drawn_over.Fill(0, 20, 100, 20, 0);  // part of the row: not known to be one colour
  EXPECT_TRUE(drawn_over.SamePixels(blank));
  EXPECT_TRUE(blank.SamePixels(drawn_over));
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{639, 479}, std::pair{10, 20}, std::pair{333, 240}}) {
    Framebuffer other = drawn_over;
    EXPECT_TRUE(other.SamePixels(drawn_over));
    other.Plot(x, y, 1);
    EXPECT_FALSE(other.SamePixels(drawn_over)) << x << "," << y;
    EXPECT_FALSE(blank.SamePixels(other)) << x << "," << y;
  }
  Framebuffer white;
  white.Fill(0, 0, 639, 479, 15);
  EXPECT_FALSE(white.SamePixels(blank));

  // Pictures drawn on the same rows differ on the last of them alone.
  Framebuffer first = drawn_over;
  Framebuffer second = drawn_over;
  first.Plot(639, 479, 1);
  second.Plot(639, 479, 2);
  EXPECT_FALSE(first.SamePixels(second));
  second.Plot(639, 479, 1);
  EXPECT_TRUE(first.SamePixels(second));
}

}  // namespace
}  // namespace slopewright
