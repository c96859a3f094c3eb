// The 640 x 480 picture as palette indices 0-15: the screen's pixels
// (Screen.h), drawn on by its painter and shown by the host. It remembers
// whether it changed since it was last presented, so a frame is shown only
// when the picture is new.
//
// Memory: pixels are held two to a byte, the left one in the high four bits,
// which is also the PNG file's own row layout: a row is 320 bytes. A row all
// of one colour is just that colour; only rows with more than one colour on
// them hold their pixels, in row slots taken from one block when a row is
// first drawn on and given back when a fill or a reset makes it one colour
// again. The block's pages are handed over by the system already zero and
// are paid for when first written, so a run costs the pages of the most rows
// it ever has drawn on at once (a fifth of the screen for the typical graph),
// not of every row it ever touched. Readers take a row at a time, packed as
// it is held (PackedRow) or unpacked a byte a pixel into their own buffer
// (UnpackRow); a row of one colour reads from a shared constant row.
//
// Every operation draws at once; coordinates are pixels, (0, 0) top-left.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace slopewright {

class Framebuffer {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  // Bytes a row: two pixels a byte, the left one in the high four bits.
  static constexpr int kRowBytes = kWidth / 2;

  using PackedPixels = std::span<const std::uint8_t, kRowBytes>;
  using PixelRow = std::span<const std::uint8_t, kWidth>;

  Framebuffer();
  Framebuffer(const Framebuffer& other);
  Framebuffer& operator=(const Framebuffer& other);
  // A picture moved from holds no rows: it may only be assigned to or
  // destroyed. Moving hands the row memory over, so a picture made once can
  // be lent to a screen and taken back run after run.
  Framebuffer(Framebuffer&& other) noexcept = default;
  Framebuffer& operator=(Framebuffer&& other) noexcept = default;
  ~Framebuffer() = default;

  // All black again, and not yet presented: the state of a new picture.
  void Reset();

  static constexpr bool Contains(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }

  // Colours are 0-15: the drawing operations keep a colour's low four bits.

  // Sets one pixel; points off the screen are ignored.
  void Plot(int x, int y, std::uint8_t colour) {
    if (!Contains(x, y)) return;
    if (PutPixel(Row(y), x, colour & 0x0F)) RowChanged(y);
  }

  // Bresenham's line from (x1, y1) to (x2, y2), both ends on the screen and
  // included, stepping along the longer extent from the end that is lower on
  // it (x1 <= x2 when |x2 - x1| >= |y2 - y1|, else y1 <= y2). The same
  // pixels as Plot at each step, with no bounds to check between the ends.
  void PlotLine(int x1, int y1, int x2, int y2, std::uint8_t colour);

  // Rows of bits placed with their top-left at (x, y), x >= 0: `stride`
  // bytes a row, the high bit of a row's first byte at x. Sets the pixel of
  // every set bit to `ink` and leaves the rest: the same pixels, changed
  // marks and rows as Plot at each. Every set bit must lie on the screen; a
  // row may run past the right edge where its bits are clear.
  void PlotBitRows(int x, int y, std::span<const std::uint8_t> bits, int stride, std::uint8_t ink);

  // The pixel at an on-screen point.
  std::uint8_t At(int x, int y) const {
    const std::uint8_t pair = PackedRow(y)[static_cast<std::size_t>(x) / 2];
    return (x & 1) != 0 ? pair & 0x0F : pair >> 4;
  }

  // The pixels of row y (0 <= y < kHeight) as held, two a byte with the
  // left one in the high four bits; valid until the picture next changes,
  // however many rows are read meanwhile.
  PackedPixels PackedRow(int y) const {
    const std::int16_t slot = slot_of_[static_cast<std::size_t>(y)];
    if (slot == kNoSlot) return PackedPixels(kUniformRows[row_colour_[static_cast<std::size_t>(y)]]);
    return PackedPixels(SlotPixels(slot), kRowBytes);
  }

  // The pixels of row y, a byte each, written into `pixels`, which is
  // returned.
  PixelRow UnpackRow(int y, std::span<std::uint8_t, kWidth> pixels) const;

  // Copies rows [from, from + count) to start at row `to` (used to scroll).
  void MoveRows(int from, int to, int count);

  // Fills the inclusive rectangle, clipped to the screen.
  void Fill(int x1, int y1, int x2, int y2, std::uint8_t colour);

  // One row of a glyph on row y: bit 7 of `bits` is the cell at x, bit 0
  // the cell at x + 7 * scale, each cell `scale` pixels wide. PlotGlyphRow
  // sets the pixels of the set bits to `ink` and leaves the rest. Pixels
  // off the screen are cut one by one.
  void PlotGlyphRow(int x, int y, std::uint8_t bits, int scale, std::uint8_t ink);

  // A glyph eight pixels wide, a byte a row from row y down, bit 7 at x:
  // set bits become `ink`, the others `paper`. Pixels off the screen are
  // cut one by one.
  void PaintGlyph(int x, int y, std::span<const std::uint8_t> rows, std::uint8_t ink, std::uint8_t paper);

  // Whether every pixel is the same as `other`'s: rows known to be one
  // colour are compared by that colour, the others byte by byte.
  bool SamePixels(const Framebuffer& other) const;

  // A copy of every pixel, row after row (for comparing whole pictures).
  std::vector<std::uint8_t> Pixels() const;

  // Whether every pixel of row y is known to be one colour, and which:
  // a reader can then skip the row's pixels.
  bool RowKnown(int y, std::uint8_t& colour) const {
    colour = row_colour_[static_cast<std::size_t>(y)];
    return colour != kMixedRow;
  }

  // Whether any pixel changed since MarkPresented (or since the picture
  // was made or reset).
  bool Changed() const { return changes_ != presented_at_; }
  void MarkPresented() { presented_at_ = changes_; }

  // A count that grows with each change to the picture: the same count read
  // from one picture at two moments means no pixel changed between them, so
  // what was made of it the first time (its PNG) can be used again. A copy
  // or a move takes the count of the picture it comes from, so it is for
  // reading one picture as it is drawn on, not for telling two apart.
  std::uint64_t Changes() const { return changes_; }

 private:
  // A row's entry in row_colour_ when it is not known to be all one colour.
  static constexpr std::uint8_t kMixedRow = 0xFF;
  // A row's entry in slot_of_ when it holds no pixels of its own.
  static constexpr std::int16_t kNoSlot = -1;

  // Rows of one colour each, one for every colour, packed: what a row
  // without a slot reads as.
  static const std::array<std::array<std::uint8_t, kRowBytes>, 16> kUniformRows;

  // Whether the `length` (at most kRowBytes) bytes from `first` all hold two
  // pixels of `colour` (0-15).
  static bool AllOf(const std::uint8_t* first, std::size_t length, std::uint8_t colour);

  // Sets `length` (at least 1) pixels of a packed row from pixel x, all on
  // the row; whether any was another colour.
  static bool PaintSpan(std::uint8_t* row, int x, int length, std::uint8_t colour);

  // Sets pixel x of a packed row; whether it was another colour.
  static bool PutPixel(std::uint8_t* row, int x, std::uint8_t colour) {
    std::uint8_t& pair = row[static_cast<std::size_t>(x) / 2];
    const int shift = (x & 1) != 0 ? 0 : 4;
    const auto put = static_cast<std::uint8_t>((pair & ~(0x0F << shift)) | (colour << shift));
    if (put == pair) return false;
    pair = put;
    return true;
  }

  struct FreeBlock {
    void operator()(std::uint8_t* block) const { std::free(block); }
  };

  const std::uint8_t* SlotPixels(std::int16_t slot) const {
    return block_.get() + static_cast<std::size_t>(slot) * kRowBytes;
  }

  // A row about to be written: a row without pixels of its own takes a slot
  // (one given back earlier before a new one) filled with its colour.
  std::uint8_t* Row(int y) {
    const std::int16_t slot = slot_of_[static_cast<std::size_t>(y)];
    if (slot != kNoSlot) return block_.get() + static_cast<std::size_t>(slot) * kRowBytes;
    return TakeSlot(y);
  }
  std::uint8_t* TakeSlot(int y);
  // Has the system hand over the block's next pages (see populated_).
  void Populate();
  // Row y is all `colour` from now on and gives back its slot.
  void MakeUniform(int y, std::uint8_t colour);
  void CopyRowsFrom(const Framebuffer& other);

  void RowChanged(int y) {
    ++changes_;
    row_colour_[static_cast<std::size_t>(y)] = kMixedRow;
  }

  // Room for every row; its pages are only paid for when written.
  std::unique_ptr<std::uint8_t, FreeBlock> block_;
  // For each row, the colour of all its pixels, or kMixedRow.
  std::array<std::uint8_t, kHeight> row_colour_;
  // For each row, its slot in block_, or kNoSlot (it is then all one colour).
  std::array<std::int16_t, kHeight> slot_of_;
  // Slots given back, taken again last in, first out.
  std::array<std::int16_t, kHeight> free_slots_;
  int free_count_ = 0;
  int slots_made_ = 0;  // slots [0, slots_made_) have been handed out
  static constexpr std::size_t kBlockBytes = static_cast<std::size_t>(kRowBytes) * kHeight;
  // The block's first bytes whose pages are known to be in place.
  std::size_t populated_ = 0;
  // Changes made, and how many there had been when the picture was last
  // presented: a new picture counts as changed.
  std::uint64_t changes_ = 1;
  std::uint64_t presented_at_ = 0;
};

}  // namespace slopewright
