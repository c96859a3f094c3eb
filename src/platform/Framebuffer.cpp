#include "platform/Framebuffer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#include <utility>

namespace slopewright {

namespace {

// For each glyph row's bits, eight bytes: 0xFF where the bit is set, bit 7
// first. Bytes, not a word, so the order is the same on every processor.
constexpr std::array<std::array<std::uint8_t, 8>, 256> kBitBytes = [] {
  std::array<std::array<std::uint8_t, 8>, 256> table{};
  for (std::size_t bits = 0; bits < 256; ++bits) {
    for (std::size_t bit = 0; bit < 8; ++bit) table[bits][bit] = (bits & (0x80u >> bit)) ? 0xFF : 0;
  }
  return table;
}();

// For each run length 0-8, eight bytes: 0xFF for the run's pixels, then 0.
constexpr std::array<std::array<std::uint8_t, 8>, 9> kRunBytes = [] {
  std::array<std::array<std::uint8_t, 8>, 9> table{};
  for (std::size_t length = 0; length < table.size(); ++length) {
    for (std::size_t i = 0; i < length; ++i) table[length][i] = 0xFF;
  }
  return table;
}();

// Eight pixels as one word, in memory order (so the same on every processor
// for what is done with it here: masks and colours repeated in every byte).
std::uint64_t LoadEight(const std::uint8_t* at) {
  std::uint64_t eight = 0;
  std::memcpy(&eight, at, 8);
  return eight;
}

void StoreEight(std::uint8_t* at, std::uint64_t eight) { std::memcpy(at, &eight, 8); }

constexpr std::uint64_t EightOf(std::uint8_t colour) { return 0x0101010101010101u * colour; }

// `ink` where `mask` is set, `pixels` kept elsewhere.
constexpr std::uint64_t Blend(std::uint64_t pixels, std::uint64_t mask, std::uint64_t ink) {
  return (pixels & ~mask) | (mask & ink);
}

}  // namespace

constexpr std::array<std::array<std::uint8_t, Framebuffer::kWidth>, 16> Framebuffer::kUniformRows = [] {
  std::array<std::array<std::uint8_t, kWidth>, 16> rows{};
  for (std::size_t colour = 0; colour < rows.size(); ++colour) rows[colour].fill(static_cast<std::uint8_t>(colour));
  return rows;
}();

bool Framebuffer::AllOf(const std::uint8_t* first, std::size_t length, std::uint8_t colour) {
  // Against a row of the colour: the library's compare takes many bytes a step.
  if (colour < kUniformRows.size()) return std::memcmp(first, kUniformRows[colour].data(), length) == 0;
  return std::all_of(first, first + length, [colour](std::uint8_t pixel) { return pixel == colour; });
}

Framebuffer::Framebuffer()
    // calloc takes pages the system has zeroed without writing them itself;
    // a page is then only paid for when a slot on it is first used.
    : block_(static_cast<std::uint8_t*>(std::calloc(kHeight, kWidth))) {
  if (!block_) throw std::bad_alloc();
  row_colour_.fill(0);
  slot_of_.fill(kNoSlot);
}

Framebuffer::Framebuffer(const Framebuffer& other) : Framebuffer() {
  other.Settle();
  CopyRowsFrom(other);
  changed_ = other.changed_;
}

Framebuffer& Framebuffer::operator=(const Framebuffer& other) {
  if (this != &other) {
    Settle();
    other.Settle();
    CopyRowsFrom(other);
    changed_ = other.changed_;
  }
  return *this;
}

void Framebuffer::CopyRowsFrom(const Framebuffer& other) {
  for (int y = 0; y < kHeight; ++y) {
    const std::uint8_t colour = other.row_colour_[static_cast<std::size_t>(y)];
    if (colour != kMixedRow) {
      MakeUniform(y, colour);
    } else {
      std::memcpy(Row(y), other.RowPixels(y).data(), kWidth);
      row_colour_[static_cast<std::size_t>(y)] = kMixedRow;
    }
  }
}

std::uint8_t* Framebuffer::TakeSlot(int y) {
  const std::int16_t slot =
      free_count_ > 0 ? free_slots_[static_cast<std::size_t>(--free_count_)] : static_cast<std::int16_t>(slots_made_++);
  if (static_cast<std::size_t>(slots_made_) * kWidth > populated_) Populate();
  slot_of_[static_cast<std::size_t>(y)] = slot;
  std::uint8_t* row = block_.get() + static_cast<std::size_t>(slot) * kWidth;
  // A row with no slot is all one colour, and known to be.
  std::memset(row, row_colour_[static_cast<std::size_t>(y)], kWidth);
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

void Framebuffer::Defer(PendingDrawing& pending) {
  if (pending_ == &pending) return;
  Settle();
  pending_ = &pending;
}

void Framebuffer::DrawPending() const {
  // The drawing only puts in what the picture already stands for, so a
  // reader of a const picture may have it done. The hold ends first: the
  // drawing's own operations on the picture must not come back here.
  PendingDrawing* const pending = std::exchange(pending_, nullptr);
  pending->DrawInto(const_cast<Framebuffer&>(*this));
}

std::vector<std::uint8_t> Framebuffer::Pixels() const {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    const PixelRow row = RowPixels(y);
    std::copy(row.begin(), row.end(), pixels.begin() + static_cast<std::ptrdiff_t>(y) * kWidth);
  }
  return pixels;
}

void Framebuffer::Reset() {
  // The picture is black and marked changed whatever was to be drawn.
  if (pending_ != nullptr) std::exchange(pending_, nullptr)->Forget();
  for (int y = 0; y < kHeight; ++y) MakeUniform(y, 0);
  changed_ = true;
}

void Framebuffer::MoveRows(int from, int to, int count) {
  Settle();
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
      std::memcpy(row, RowPixels(source).data(), kWidth);
      row_colour_[static_cast<std::size_t>(target)] = kMixedRow;
    }
  }
  changed_ = true;
}

void Framebuffer::Fill(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kWidth - 1);
  y2 = std::min(y2, kHeight - 1);
  if (pending_ != nullptr) {
    // A clear that covers everything still to be drawn leaves the picture
    // marked changed as it already is.
    if (changed_ && x1 <= x2 && y1 <= y2 && pending_->Within(x1, y1, x2, y2)) {
      std::exchange(pending_, nullptr)->Forget();
    } else {
      Settle();
    }
  }
  if (x1 > x2) return;
  const std::size_t length = static_cast<std::size_t>(x2) - static_cast<std::size_t>(x1) + 1;
  const bool whole_rows = length == kWidth;
  const std::uint64_t eight_known = EightOf(colour);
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
      if (known != kMixedRow || !AllOf(RowPixels(y).data(), length, colour)) changed_ = true;
      MakeUniform(y, colour);
      continue;
    }
    std::uint8_t* first = Row(y) + x1;
    if (!AllOf(first, length, colour)) {
      std::memset(first, colour, length);
      changed_ = true;
      known = kMixedRow;
    }
  }
}

void Framebuffer::PlotLine(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  Settle();
  const int dx = x2 > x1 ? x2 - x1 : x1 - x2;
  const int dy = y2 > y1 ? y2 - y1 : y1 - y2;
  if (dy == 0) {
    // Along one row, left to right: its pixels are looked at and set whole.
    std::uint8_t* first = Row(y1) + x1;
    const auto length = static_cast<std::size_t>(dx) + 1;
    if (!AllOf(first, length, colour)) {
      std::memset(first, colour, length);
      RowChanged(y1);
    }
    return;
  }
  if (dx == 0) {
    // Down one column: a pixel on each row.
    for (int y = y1; y <= y2; ++y) {
      std::uint8_t& pixel = Row(y)[x1];
      if (pixel != colour) {
        pixel = colour;
        RowChanged(y);
      }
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
    int y = y1;
    int x = x1;
    int error = dx / 2;
    int run = std::min(error / dy + 1, x2 - x1 + 1);
    while (true) {
      std::uint8_t* const first = Row(y) + x;
      bool changed = false;
      if (run <= 8 && x <= kWidth - 8) {
        // Eight pixels at once, the run's set and the rest kept.
        const std::uint64_t pixels = LoadEight(first);
        const std::uint64_t drawn =
            Blend(pixels, LoadEight(kRunBytes[static_cast<std::size_t>(run)].data()), EightOf(colour));
        changed = drawn != pixels;
        StoreEight(first, drawn);
      } else {
        for (int i = 0; i < run; ++i) {
          changed |= first[i] != colour;
          first[i] = colour;
        }
      }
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
      std::uint8_t& pixel = Row(y)[x];
      if (pixel != colour) {
        pixel = colour;
        RowChanged(y);
      }
      error -= dx;
      if (error < 0) {
        x += step_x;
        error += dy;
      }
    }
  }
}

void Framebuffer::PlotBitRows(int x, int y, std::span<const std::uint8_t> bits, int stride, std::uint8_t ink) {
  Settle();
  const std::uint64_t inks = EightOf(ink);
  // The bytes of a row whose eight pixels all lie on the screen; a row's
  // bytes past them are cut bit by bit.
  const int whole = std::clamp((kWidth - x) / 8, 0, stride);
  const std::uint8_t* row_bits = bits.data();
  const std::uint8_t* const end = row_bits + bits.size();
  for (; row_bits != end; row_bits += stride, ++y) {
    // The row is looked up at its first set bit: a row without one takes
    // no memory.
    int i = 0;
    while (i < stride && row_bits[i] == 0) ++i;
    if (i == stride) continue;
    std::uint8_t* const row = Row(y) + x;
    std::uint64_t differ = 0;
    for (; i < whole; ++i) {
      const std::uint8_t byte = row_bits[i];
      if (byte == 0) continue;
      // Eight pixels at once: ink where the mask is set, the rest kept.
      const std::uint64_t pixels = LoadEight(row + 8 * i);
      const std::uint64_t drawn = Blend(pixels, LoadEight(kBitBytes[byte].data()), inks);
      differ |= drawn ^ pixels;
      StoreEight(row + 8 * i, drawn);
    }
    for (; i < stride; ++i) {
      for (int bit = 0; bit < 8; ++bit) {
        if (!(row_bits[i] & (0x80 >> bit))) continue;
        std::uint8_t& pixel = row[8 * i + bit];
        differ |= pixel ^ ink;
        pixel = ink;
      }
    }
    if (differ != 0) RowChanged(y);
  }
}

void Framebuffer::PlotGlyphRow(int x, int y, std::uint8_t bits, int scale, std::uint8_t ink) {
  Settle();
  if (bits == 0 || y < 0 || y >= kHeight) return;
  std::uint8_t* row = Row(y);
  if (scale == 1 && x >= 0 && x <= kWidth - 8) {
    // The eight pixels at once: ink where the mask is set, the rest kept.
    const std::uint64_t pixels = LoadEight(row + x);
    const std::uint64_t drawn = Blend(pixels, LoadEight(kBitBytes[bits].data()), EightOf(ink));
    if (drawn != pixels) {
      StoreEight(row + x, drawn);
      RowChanged(y);
    }
    return;
  }
  bool changed = false;
  for (int bit = 0; bit < 8; ++bit) {
    if (!(bits & (0x80 >> bit))) continue;
    const int first = std::max(x + bit * scale, 0);
    const int last = std::min(x + bit * scale + scale - 1, kWidth - 1);
    for (int px = first; px <= last; ++px) {
      changed |= row[px] != ink;
      row[px] = ink;
    }
  }
  if (changed) RowChanged(y);
}

void Framebuffer::PaintGlyph(int x, int y, std::span<const std::uint8_t> rows, std::uint8_t ink, std::uint8_t paper) {
  Settle();
  const bool whole_width = x >= 0 && x <= kWidth - 8;
  const std::uint64_t inks = EightOf(ink);
  const std::uint64_t papers = EightOf(paper);
  for (const std::uint8_t bits : rows) {
    const int row_y = y++;
    if (row_y < 0 || row_y >= kHeight) continue;
    std::uint8_t* row = Row(row_y);
    if (whole_width) {
      // The row's eight pixels at once, as a console cell always is.
      const std::uint64_t pixels = LoadEight(row + x);
      const std::uint64_t drawn = Blend(papers, LoadEight(kBitBytes[bits].data()), inks);
      if (drawn != pixels) {
        StoreEight(row + x, drawn);
        RowChanged(row_y);
      }
      continue;
    }
    bool changed = false;
    for (int bit = 0; bit < 8; ++bit) {
      const int px = x + bit;
      if (px < 0 || px >= kWidth) continue;
      const std::uint8_t colour = (bits & (0x80 >> bit)) ? ink : paper;
      changed |= row[px] != colour;
      row[px] = colour;
    }
    if (changed) RowChanged(row_y);
  }
}

}  // namespace slopewright
