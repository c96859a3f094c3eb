// The 640 x 480 picture as palette indices 0-15, shared by the graphics
// surface and the console's echo, and shown by the host. It remembers whether
// it changed since it was last presented, so a frame is shown only when the
// picture is new, and which rows are all one colour, so clearing a screen
// that is mostly clear touches only the rows that are not. A new picture's
// pixels are memory the system hands over already zero, so rows that are
// never drawn on cost no page of memory; copies copy every pixel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace slopewright {

class Framebuffer {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  using PixelArray = std::array<std::uint8_t, kWidth * kHeight>;

  Framebuffer() : pixels_(BlankPixels()) {
    row_colour_.fill(0);
    untouched_.fill(true);
  }
  Framebuffer(const Framebuffer& other);
  Framebuffer& operator=(const Framebuffer& other);
  ~Framebuffer() = default;

  // All black again, and not yet presented: the state of a new picture.
  void Reset();

  static constexpr bool Contains(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }

  // Sets one pixel; points off the screen are ignored.
  void Plot(int x, int y, std::uint8_t colour) {
    if (!Contains(x, y)) return;
    std::uint8_t& pixel = Row(y)[x];
    if (pixel != colour) {
      pixel = colour;
      changed_ = true;
      row_colour_[static_cast<std::size_t>(y)] = kMixedRow;
    }
  }

  // Bresenham's line from (x1, y1) to (x2, y2), both ends on the screen and
  // included, stepping along the longer extent from the end that is lower on
  // it (x1 <= x2 when |x2 - x1| >= |y2 - y1|, else y1 <= y2). The same
  // pixels as Plot at each step, with no bounds to check between the ends.
  void PlotLine(int x1, int y1, int x2, int y2, std::uint8_t colour);

  // The pixel at an on-screen point.
  std::uint8_t At(int x, int y) const {
    return (*pixels_)[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
  }

  // Copies rows [from, from + count) to start at row `to` (used to scroll).
  void MoveRows(int from, int to, int count);

  // Fills the inclusive rectangle, clipped to the screen.
  void Fill(int x1, int y1, int x2, int y2, std::uint8_t colour);

  // One row of a glyph on row y: bit 7 of `bits` is the cell at x, bit 0
  // the cell at x + 7 * scale, each cell `scale` pixels wide. PlotGlyphRow
  // sets the pixels of the set bits to `ink` and leaves the rest;
  // PaintGlyphRow (cells one pixel wide) sets the others to `paper`. Pixels
  // off the screen are cut one by one.
  void PlotGlyphRow(int x, int y, std::uint8_t bits, int scale, std::uint8_t ink);
  void PaintGlyphRow(int x, int y, std::uint8_t bits, std::uint8_t ink, std::uint8_t paper);

  const PixelArray& Pixels() const { return *pixels_; }

  // Whether every pixel of row y is known to be one colour, and which:
  // a reader can then skip the row's pixels.
  bool RowKnown(int y, std::uint8_t& colour) const {
    colour = row_colour_[static_cast<std::size_t>(y)];
    return colour != kMixedRow;
  }

  bool Changed() const { return changed_; }
  void MarkPresented() { changed_ = false; }

 private:
  // A row's entry in row_colour_ when it is not known to be all one colour.
  static constexpr std::uint8_t kMixedRow = 0xFF;

  struct FreePixels {
    void operator()(PixelArray* pixels) const { std::free(pixels); }
  };
  using PixelMemory = std::unique_ptr<PixelArray, FreePixels>;
  static PixelMemory BlankPixels();

  // A row about to be written. A row's first write is a whole row of zeros:
  // written before it is read, its memory is given once instead of first
  // lent as a shared page of zeros and then copied.
  std::uint8_t* Row(int y) {
    std::uint8_t* row = &(*pixels_)[static_cast<std::size_t>(y) * kWidth];
    if (untouched_[static_cast<std::size_t>(y)]) {
      untouched_[static_cast<std::size_t>(y)] = false;
      std::memset(row, 0, kWidth);
    }
    return row;
  }
  void RowChanged(int y) {
    changed_ = true;
    row_colour_[static_cast<std::size_t>(y)] = kMixedRow;
  }

  PixelMemory pixels_;
  // For each row, the colour of all its pixels, or kMixedRow.
  std::array<std::uint8_t, kHeight> row_colour_;
  // For each row, whether it has never been written since the pixels were
  // handed over (they are zero then).
  std::array<bool, kHeight> untouched_;
  bool changed_ = true;
};

}  // namespace slopewright
