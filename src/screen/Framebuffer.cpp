#include "screen/Framebuffer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace slopewright {

namespace {

constexpr int kRowBytes = Framebuffer::kRowBytes;

// Pixels are worked on sixteen at a time, as a word read from eight bytes of
// a row so that the row's first pixel is in its top four bits and each next
// pixel four bits lower, on every processor. A mask has 0xF in the nibble of
// each pixel it covers.
std::uint64_t LoadSixteen(const std::uint8_t* at) {
  std::uint64_t sixteen = 0;
  std::memcpy(&sixteen, at, 8);
  if constexpr (std::endian::native == std::endian::little) sixteen = __builtin_bswap64(sixteen);
  return sixteen;
}

void StoreSixteen(std::uint8_t* at, std::uint64_t sixteen) {
  if constexpr (std::endian::native == std::endian::little) sixteen = __builtin_bswap64(sixteen);
  std::memcpy(at, &sixteen, 8);
}

constexpr std::uint64_t SixteenOf(std::uint8_t colour) { return 0x1111111111111111u * colour; }

// The mask of the first `length` (0-16) pixels of a word.
constexpr std::uint64_t RunMask(int length) { return length == 0 ? 0 : ~std::uint64_t{0} << (64 - 4 * length); }

// For each glyph row's bits, the mask of its eight pixels at the top of a
// word, bit 7 first.
constexpr std::array<std::uint64_t, 256> kBitMasks = [] {
  std::array<std::uint64_t, 256> table{};
  for (std::size_t bits = 0; bits < 256; ++bits) {
    for (int bit = 0; bit < 8; ++bit) {
      if (bits & (0x80u >> bit)) table[bits] |= std::uint64_t{0xF} << (60 - 4 * bit);
    }
  }
  return table;
}();

// The same masks as the four bytes of a row they fall on, for a glyph row
// placed at an even pixel (table 0) or an odd one (table 1, whose first
// byte is covered from its low half), then the mask of the four bytes after
// them: at an odd pixel the last one, bit 0, falls on the next byte's high
// half. Bytes, so that they blend with a row's bytes read in memory order
// on every processor.
constexpr std::array<std::array<std::array<std::uint8_t, 8>, 256>, 2> kBitBytes = [] {
  std::array<std::array<std::array<std::uint8_t, 8>, 256>, 2> tables{};
  for (std::size_t odd = 0; odd < 2; ++odd) {
    for (std::size_t bits = 0; bits < 256; ++bits) {
      for (std::size_t bit = 0; bit < 8; ++bit) {
        if (!(bits & (0x80u >> bit))) continue;
        const std::size_t pixel = odd + bit;
        tables[odd][bits][pixel / 2] |= static_cast<std::uint8_t>(pixel % 2 == 0 ? 0xF0 : 0x0F);
      }
    }
  }
  return tables;
}();

// A word of eight row bytes read in memory order, moved four bytes on
// (its first four becoming its last) or back, and its first four bytes.
constexpr bool kLittle = std::endian::native == std::endian::little;
constexpr std::uint64_t FourOn(std::uint64_t word) { return kLittle ? word << 32 : word >> 32; }
constexpr std::uint64_t FourBack(std::uint64_t word) { return kLittle ? word >> 32 : word << 32; }
constexpr std::uint32_t FirstFour(std::uint64_t word) {
  return static_cast<std::uint32_t>(kLittle ? word : word >> 32);
}

// The last byte at which a word of a row can be read.
constexpr int kLastWord = kRowBytes - 8;

// Sets the pixels of `mask` to their colours in `colours`, both given as if
// pixel x were the top of the word (mask pixels past the row's end are cut).
// Returns the bits that changed, 0 if none did.
std::uint64_t BlendAt(std::uint8_t* row, int x, std::uint64_t mask, std::uint64_t colours) {
  const int at = std::min(x / 2, kLastWord);
  const int down = 4 * (x - 2 * at);
  mask >>= down;
  colours >>= down;
  const std::uint64_t pixels = LoadSixteen(row + at);
  const std::uint64_t drawn = (pixels & ~mask) | (mask & colours);
  StoreSixteen(row + at, drawn);
  return drawn ^ pixels;
}

}  // namespace

constexpr std::array<std::array<std::uint8_t, Framebuffer::kRowBytes>, 16> Framebuffer::kUniformRows = [] {
  std::array<std::array<std::uint8_t, kRowBytes>, 16> rows{};
  for (std::size_t colour = 0; colour < rows.size(); ++colour)
    rows[colour].fill(static_cast<std::uint8_t>(colour * 0x11));
  return rows;
}();

bool Framebuffer::AllOf(const std::uint8_t* first, std::size_t length, std::uint8_t colour) {
  // Against a row of the colour: the library's compare takes many bytes a step.
  return std::memcmp(first, kUniformRows[colour].data(), length) == 0;
}

bool Framebuffer::PaintSpan(std::uint8_t* row, int x, int length, std::uint8_t colour) {
  // A span within one word is set in one step.
  if (x - 2 * std::min(x / 2, kLastWord) + length <= 16)
    return BlendAt(row, x, RunMask(length), SixteenOf(colour)) != 0;
  bool changed = false;
  if (x % 2 != 0) {
    changed = PutPixel(row, x, colour);
    ++x;
    --length;
  }
  std::uint8_t* const first = row + x / 2;
  const auto bytes = static_cast<std::size_t>(length / 2);
  if (!AllOf(first, bytes, colour)) {
    std::memset(first, colour * 0x11, bytes);
    changed = true;
  }
  if (length % 2 != 0) changed |= PutPixel(row, x + length - 1, colour);
  return changed;
}

Framebuffer::Framebuffer()
    // calloc takes pages the system has zeroed without writing them itself;
    // a page is then only paid for when a slot on it is first used.
    : block_(static_cast<std::uint8_t*>(std::calloc(kHeight, kRowBytes))) {
  if (!block_) throw std::bad_alloc();
  row_colour_.fill(0);
  slot_of_.fill(kNoSlot);
}

Framebuffer::Framebuffer(const Framebuffer& other) : Framebuffer() {
  CopyRowsFrom(other);
  changes_ = other.changes_;
  presented_at_ = other.presented_at_;
}

Framebuffer& Framebuffer::operator=(const Framebuffer& other) {
  if (this != &other) {
    CopyRowsFrom(other);
    changes_ = other.changes_;
    presented_at_ = other.presented_at_;
  }
  return *this;
}

bool Framebuffer::SamePixels(const Framebuffer& other) const {
  // Most often the two pictures have the same rows of one colour (a screen
  // drawn again): then only the other rows need their bytes compared.
  if (row_colour_ == other.row_colour_) {
    const std::uint8_t* const colours = row_colour_.data();
    const std::uint8_t* const end = colours + kHeight;
    for (const std::uint8_t* mixed = colours;
         (mixed = static_cast<const std::uint8_t*>(
              std::memchr(mixed, kMixedRow, static_cast<std::size_t>(end - mixed)))) != nullptr;
         ++mixed) {
      const auto y = static_cast<int>(mixed - colours);
      if (std::memcmp(PackedRow(y).data(), other.PackedRow(y).data(), kRowBytes) != 0) return false;
    }
    return true;
  }
  for (int y = 0; y < kHeight; ++y) {
    const std::uint8_t colour = row_colour_[static_cast<std::size_t>(y)];
    const std::uint8_t other_colour = other.row_colour_[static_cast<std::size_t>(y)];
    if (colour != kMixedRow && other_colour != kMixedRow) {
      if (colour != other_colour) return false;
    } else if (std::memcmp(PackedRow(y).data(), other.PackedRow(y).data(), kRowBytes) != 0) {
      return false;
    }
  }
  return true;
}

void Framebuffer::CopyRowsFrom(const Framebuffer& other) {
  for (int y = 0; y < kHeight; ++y) {
    const std::uint8_t colour = other.row_colour_[static_cast<std::size_t>(y)];
    if (colour != kMixedRow) {
      MakeUniform(y, colour);
    } else {
      std::memcpy(Row(y), other.PackedRow(y).data(), kRowBytes);
      row_colour_[static_cast<std::size_t>(y)] = kMixedRow;
    }
  }
}

std::uint8_t* Framebuffer::TakeSlot(int y) {
  const std::int16_t slot =
      free_count_ > 0 ? free_slots_[static_cast<std::size_t>(--free_count_)] : static_cast<std::int16_t>(slots_made_++);
  if (static_cast<std::size_t>(slots_made_) * kRowBytes > populated_) Populate();
  slot_of_[static_cast<std::size_t>(y)] = slot;
  std::uint8_t* row = block_.get() + static_cast<std::size_t>(slot) * kRowBytes;
  // A row with no slot is all one colour, and known to be.
  std::memset(row, row_colour_[static_cast<std::size_t>(y)] * 0x11, kRowBytes);
  return row;
}

void Framebuffer::Populate() {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  // The block's pages are taken a stretch at a time with one call, rather
  // than each by a fault of its own when a slot on it is first written. The
  // pages the stretch only partly covers are left to the faults, as is every
  // page on a system without the call.
  constexpr std::size_t kPage = 4096;
  constexpr std::size_t kStretch = 8 * kPage;
  std::uint8_t* const block = block_.get();
  const auto past_page = [block](std::size_t offset) {
    return reinterpret_cast<std::uintptr_t>(block + offset) % kPage;
  };
  const std::size_t from = populated_ + (kPage - past_page(populated_)) % kPage;
  std::size_t to = std::min(from + kStretch, kBlockBytes);
  to -= past_page(to);
  if (to > from) {
    madvise(block + from, to - from, MADV_POPULATE_WRITE);
    populated_ = to;
    return;
  }
#endif
  populated_ = kBlockBytes;
}

void Framebuffer::MakeUniform(int y, std::uint8_t colour) {
  std::int16_t& slot = slot_of_[static_cast<std::size_t>(y)];
  if (slot != kNoSlot) {
    free_slots_[static_cast<std::size_t>(free_count_++)] = slot;
    slot = kNoSlot;
  }
  row_colour_[static_cast<std::size_t>(y)] = colour;
}

Framebuffer::PixelRow Framebuffer::UnpackRow(int y, std::span<std::uint8_t, kWidth> pixels) const {
  std::uint8_t* to = pixels.data();
  const std::int16_t slot = slot_of_[static_cast<std::size_t>(y)];
  if (slot == kNoSlot) {
    std::memset(to, row_colour_[static_cast<std::size_t>(y)], kWidth);
    return pixels;
  }
  const std::uint8_t* from = SlotPixels(slot);
  std::uint8_t* const end = to + kWidth;
  if constexpr (std::endian::native == std::endian::little) {
    // Sixteen bytes widened to sixteen 16-bit lanes: the left pixel (the
    // high four bits) goes to the low byte, which comes first in memory.
    using Pairs = std::uint8_t __attribute__((vector_size(16)));
    using Lanes = std::uint16_t __attribute__((vector_size(32)));
    for (; end - to >= 32; to += 32, from += 16) {
      Pairs pairs;
      std::memcpy(&pairs, from, sizeof pairs);
      const auto lanes = __builtin_convertvector(pairs, Lanes);
      const Lanes split = (lanes >> 4) | ((lanes & 0x0F) << 8);
      std::memcpy(to, &split, sizeof split);
    }
  }
  for (; to != end; to += 2, ++from) {
    to[0] = static_cast<std::uint8_t>(*from >> 4);
    to[1] = static_cast<std::uint8_t>(*from & 0x0F);
  }
  return pixels;
}

std::vector<std::uint8_t> Framebuffer::Pixels() const {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    UnpackRow(y, std::span<std::uint8_t, kWidth>(pixels.data() + static_cast<std::ptrdiff_t>(y) * kWidth, kWidth));
  }
  return pixels;
}

void Framebuffer::Reset() {
  for (int y = 0; y < kHeight; ++y) MakeUniform(y, 0);
  ++changes_;
}

void Framebuffer::MoveRows(int from, int to, int count) {
  if (count <= 0) return;
  // Row by row in the order that reads every source row before it is
  // overwritten, as a move of overlapping rows must.
  const bool upwards = to < from;
  for (int i = 0; i < count; ++i) {
    const int offset = upwards ? i : count - 1 - i;
    const int source = from + offset;
    const int target = to + offset;
    const std::uint8_t colour = row_colour_[static_cast<std::size_t>(source)];
    if (colour != kMixedRow) {
      MakeUniform(target, colour);
    } else {
      std::uint8_t* row = Row(target);
      std::memcpy(row, PackedRow(source).data(), kRowBytes);
      row_colour_[static_cast<std::size_t>(target)] = kMixedRow;
    }
  }
  ++changes_;
}

void Framebuffer::Fill(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kWidth - 1);
  y2 = std::min(y2, kHeight - 1);
  colour = static_cast<std::uint8_t>(colour & 0x0F);
  if (x1 > x2) return;
  const int length = x2 - x1 + 1;
  const bool whole_rows = length == kWidth;
  const std::uint64_t eight_known = 0x0101010101010101u * colour;
  for (int y = y1; y <= y2; ++y) {
    // A row known to be in the colour needs no look; the screen is cleared
    // a dozen times a run, and most of it is clear already, so the marks
    // of eight rows are looked at together.
    if (y + 8 <= y2 + 1) {
      std::uint64_t marks = 0;
      std::memcpy(&marks, &row_colour_[static_cast<std::size_t>(y)], 8);
      if (marks == eight_known) {
        y += 7;
        continue;
      }
    }
    std::uint8_t& known = row_colour_[static_cast<std::size_t>(y)];
    if (known == colour) continue;
    if (whole_rows) {
      // A row known to be one colour differs from this one everywhere.
      if (known != kMixedRow || !AllOf(PackedRow(y).data(), kRowBytes, colour)) ++changes_;
      MakeUniform(y, colour);
      continue;
    }
    if (PaintSpan(Row(y), x1, length, colour)) {
      ++changes_;
      known = kMixedRow;
    }
  }
}

void Framebuffer::PlotLine(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  colour = static_cast<std::uint8_t>(colour & 0x0F);
  const int dx = x2 > x1 ? x2 - x1 : x1 - x2;
  const int dy = y2 > y1 ? y2 - y1 : y1 - y2;
  if (dy == 0) {
    // Along one row, left to right: its pixels are looked at and set whole.
    if (PaintSpan(Row(y1), x1, dx + 1, colour)) RowChanged(y1);
    return;
  }
  if (dx == 0) {
    // Down one column: a pixel on each row.
    for (int y = y1; y <= y2; ++y) {
      if (PutPixel(Row(y), x1, colour)) RowChanged(y);
    }
    return;
  }
  if (dx >= dy) {
    // Left to right, a row's run of pixels at a time. The error term is
    // never negative at the start of a run and falls by dy a pixel, so the
    // run ends at the pixel that takes it below zero: error / dy + 1
    // pixels. After the first run the error lies in dx - dy ... dx - 1, so
    // that is `most` or one less, told apart by one compare.
    const int step_y = y1 <= y2 ? 1 : -1;
    const int most = (dx - 1) / dy + 1;
    const int most_from = (most - 1) * dy;  // the least error that gives a run of `most`
    const std::uint64_t colours = SixteenOf(colour);
    int y = y1;
    int x = x1;
    int error = dx / 2;
    int run = std::min(error / dy + 1, x2 - x1 + 1);
    while (true) {
      std::uint8_t* const row = Row(y);
      // A run within one word is set in one step, the rest of it kept.
      const bool changed = run <= 8 ? BlendAt(row, x, RunMask(run), colours) != 0 : PaintSpan(row, x, run, colour);
      if (changed) RowChanged(y);
      x += run;
      if (x > x2) break;
      error += dx - run * dy;
      y += step_y;
      run = std::min(error >= most_from ? most : most - 1, x2 - x + 1);
    }
  } else {
    // Top to bottom: every step is a row of its own.
    const int step_x = x1 <= x2 ? 1 : -1;
    int x = x1;
    int error = dy / 2;
    for (int y = y1; y <= y2; ++y) {
      if (PutPixel(Row(y), x, colour)) RowChanged(y);
      error -= dx;
      if (error < 0) {
        x += step_x;
        error += dy;
      }
    }
  }
}

void Framebuffer::PlotBitRows(int x, int y, std::span<const std::uint8_t> bits, int stride, std::uint8_t ink) {
  const std::uint64_t inks = SixteenOf(ink & 0x0F);
  // A byte's pixels fall on four row bytes from the one that holds its
  // first pixel, and at an odd x also on the high half of the fifth, which
  // is the first of the next byte's four: that part is carried on. Bytes
  // are placed two at a time on eight row bytes, so that no step reads what
  // the one before it has just written, then a last one on four. The bytes
  // past the row's last four are placed one by one, cut at the right edge.
  const int first_byte = x / 2;
  const std::array<std::uint8_t, 8>* const masks = kBitBytes[static_cast<std::size_t>(x % 2)].data();
  // Bytes [0, whole) fall on the row's bytes [first_byte, first_byte + 4 * whole).
  const int whole = std::clamp((kRowBytes - first_byte) / 4, 0, stride);
  const auto whole_bytes = static_cast<std::size_t>(whole);
  const int on_screen = std::clamp((kWidth - x + 7) / 8, 0, stride);
  const auto on_screen_bytes = static_cast<std::size_t>(on_screen);
  const std::uint8_t* row_bits = bits.data();
  const std::uint8_t* const end = row_bits + bits.size();
  for (; row_bits != end; row_bits += stride, ++y) {
    // The row is looked up at its first set bit: a row without one takes
    // no memory.
    int i = 0;
    while (i < stride && row_bits[i] == 0) ++i;
    if (i == stride) continue;
    std::uint8_t* const row = Row(y);
    std::uint8_t* const placed = row + first_byte;
    std::uint64_t differ = 0;
    std::uint64_t carry = 0;  // the mask carried on, at the start of the next word
    auto j = static_cast<std::size_t>(i);
    // Ink where the mask is set, the rest kept. The ink is the same in
    // every nibble, so the byte order does not matter here.
    for (; j + 1 < whole_bytes; j += 2) {
      std::uint64_t first = 0;
      std::uint64_t second = 0;
      std::memcpy(&first, masks[row_bits[j]].data(), 8);
      std::memcpy(&second, masks[row_bits[j + 1]].data(), 8);
      const std::uint64_t mask = first | FourOn(second) | carry;
      carry = FourBack(second);
      std::uint64_t pixels = 0;
      std::memcpy(&pixels, placed + 4 * j, 8);
      const std::uint64_t inked = (pixels ^ inks) & mask;  // the pixels that change
      differ |= inked;
      pixels ^= inked;
      std::memcpy(placed + 4 * j, &pixels, 8);
    }
    if (j < whole_bytes) {
      std::uint64_t masks_on = 0;
      std::memcpy(&masks_on, masks[row_bits[j]].data(), 8);
      const std::uint32_t mask = FirstFour(masks_on | carry);
      carry = FourBack(masks_on);
      std::uint32_t pixels = 0;
      std::memcpy(&pixels, placed + 4 * j, 4);
      const std::uint32_t inked = (pixels ^ static_cast<std::uint32_t>(inks)) & mask;
      differ |= inked;
      pixels ^= inked;
      std::memcpy(placed + 4 * j, &pixels, 4);
      ++j;
    }
    if (carry != 0 || j < on_screen_bytes) {
      // The carried part: the high half of the next row byte, if on the screen.
      const int carried_to = 2 * (first_byte + 4 * static_cast<int>(j));
      if (carry != 0 && carried_to < kWidth) differ |= PutPixel(row, carried_to, ink & 0x0F) ? 1 : 0;
      for (i = static_cast<int>(j); i < on_screen; ++i) {
        if (row_bits[i] != 0) differ |= BlendAt(row, x + 8 * i, kBitMasks[row_bits[i]], inks);
      }
    }
    if (differ != 0) RowChanged(y);
  }
}

void Framebuffer::PlotGlyphRow(int x, int y, std::uint8_t bits, int scale, std::uint8_t ink) {
  if (bits == 0 || y < 0 || y >= kHeight) return;
  ink = static_cast<std::uint8_t>(ink & 0x0F);
  if (scale == 1) {
    // The eight pixels at once: ink where the mask is set, the rest kept,
    // the pixels off either edge cut from the mask.
    if (x <= -8 || x >= kWidth) return;
    std::uint64_t mask = kBitMasks[bits];
    if (x < 0) {
      mask <<= 4 * -x;
      x = 0;
    }
    if (mask == 0) return;
    if (BlendAt(Row(y), x, mask, SixteenOf(ink)) != 0) RowChanged(y);
    return;
  }
  std::uint8_t* row = Row(y);
  bool changed = false;
  for (int bit = 0; bit < 8; ++bit) {
    if (!(bits & (0x80 >> bit))) continue;
    const int first = std::max(x + bit * scale, 0);
    const int last = std::min(x + bit * scale + scale - 1, kWidth - 1);
    if (first <= last) changed |= PaintSpan(row, first, last - first + 1, ink);
  }
  if (changed) RowChanged(y);
}

void Framebuffer::PaintGlyph(int x, int y, std::span<const std::uint8_t> rows, std::uint8_t ink, std::uint8_t paper) {
  // Nothing of a glyph wholly off the left or right edge is seen.
  if (x <= -8 || x >= kWidth) return;
  const std::uint64_t inks = SixteenOf(ink & 0x0F);
  const std::uint64_t papers = SixteenOf(paper & 0x0F);
  // The cell's eight pixels, less those off the left edge.
  const int cut = x < 0 ? -x : 0;
  const std::uint64_t cell = RunMask(8) << (4 * cut);
  for (const std::uint8_t bits : rows) {
    const int row_y = y++;
    if (row_y < 0 || row_y >= kHeight) continue;
    // The row's eight pixels at once, ink on paper; those past the right
    // edge are cut by the blend.
    const std::uint64_t ink_bits = kBitMasks[bits];
    const std::uint64_t colours = ((papers & ~ink_bits) | (ink_bits & inks)) << (4 * cut);
    if (BlendAt(Row(row_y), x + cut, cell, colours) != 0) RowChanged(row_y);
  }
}

}  // namespace slopewright
