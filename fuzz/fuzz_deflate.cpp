// Fuzzes the picture-row compressor: the input describes a picture of
// 4-bit pixels, two a byte as the PNG file holds them, row by row; the
// picture is compressed, read back by zlib and compared byte for byte.
//
// The first bytes give the row length (1 to 5,000 bytes), the number of
// rows and how much shorter the last row is; each row after that comes from
// one instruction: a repeat of the row above (given as RepeatRows, or
// written out), a row of one value, random pixels from a few colours, the
// row above with a few changes, runs of random lengths, a copy of a row
// further up (beyond the 4 KiB a match reaches, or the 32 KiB window), the
// input's own bytes, or the end of the rows given (the rest are zeros).
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <span>
#include <vector>

#include "files/Deflate.h"

using namespace slopewright;

namespace {

// A picture of at most this many bytes keeps each run quick and still
// reaches well past the window (the program's own picture is 153,600).
constexpr std::size_t kMostBytes = 1 << 18;
constexpr std::size_t kLongestRow = 5000;

// The instruction bytes, read in turn; zeros once they run out.
class Instructions {
 public:
  Instructions(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  unsigned Word() { return Byte() | (unsigned{Byte()} << 8); }
  bool Done() const { return at_ >= size_; }
  // The instruction bytes as a loop, for rows made of them.
  std::uint8_t Cycled(std::size_t i) const { return size_ == 0 ? 0 : data_[i % size_]; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// A byte of two pixels, each one of the first `colours` palette entries.
std::uint8_t PixelPair(std::mt19937& random, unsigned colours) {
  return static_cast<std::uint8_t>((random() % colours) << 4 | (random() % colours));
}

[[noreturn]] void Fail(const char* what, std::size_t size, std::size_t row_length) {
  std::fprintf(stderr, "fuzz_deflate: %s (%zu bytes in rows of %zu)\n", what, size, row_length);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Instructions in(data, size);
  const std::size_t row_length = 1 + in.Word() % kLongestRow;
  const std::size_t most_rows = kMostBytes / row_length;
  const std::size_t rows = in.Word() % (most_rows + 1);
  const std::size_t shortfall = rows == 0 ? 0 : in.Word() % row_length;
  const std::size_t total = rows * row_length - shortfall;

  std::vector<std::uint8_t> expected(total, 0);
  PictureDeflater deflater(total, row_length);
  const auto row_at = [&](std::size_t row) { return expected.begin() + static_cast<std::ptrdiff_t>(row * row_length); };
  const auto length_of = [&](std::size_t row) { return std::min(row_length, total - row * row_length); };

  std::size_t row = 0;
  std::vector<std::uint8_t> made(row_length);
  while (row < rows && !in.Done()) {
    const std::uint8_t op = in.Byte();
    const std::uint8_t argument = in.Byte();
    std::mt19937 random(argument | unsigned{in.Byte()} << 8);
    const std::size_t length = length_of(row);
    const auto above = [&](std::size_t back, std::size_t i) -> std::uint8_t {
      return row >= back ? row_at(row - back)[static_cast<std::ptrdiff_t>(i)] : 0;
    };
    std::fill(made.begin(), made.end(), 0);
    switch (op % 8) {
      case 0: {  // repeats of the row above (zeros above the first row)
        // With both high bits, every row left, and more asked for than there
        // are (the rest are ignored).
        const bool to_the_end = (op & 0xC0) == 0xC0;
        const std::size_t count = to_the_end ? rows - row : std::min<std::size_t>(1 + argument, rows - row);
        for (std::size_t r = row; r < row + count; ++r) {
          for (std::size_t i = 0; i < length_of(r); ++i) {
            row_at(r)[static_cast<std::ptrdiff_t>(i)] = r == 0 ? 0 : row_at(r - 1)[static_cast<std::ptrdiff_t>(i)];
          }
        }
        if (op & 0x80) {
          deflater.RepeatRows(to_the_end ? count + argument : count);
        } else {
          for (std::size_t r = row; r < row + count; ++r) {
            const std::span<std::uint8_t> out = deflater.NextRow();
            if (out.size() != length_of(r)) Fail("NextRow gave the wrong length", total, row_length);
            std::copy_n(row_at(r), out.size(), out.begin());
            deflater.CommitRow();
          }
        }
        row += count;
        continue;
      }
      case 1:  // one value
        std::fill(made.begin(), made.end(), argument);
        break;
      case 2:  // random pixels of a few colours
        for (std::uint8_t& byte : made) byte = PixelPair(random, 1 + (op >> 4) % 16);
        break;
      case 3:  // the row above with a few changes
        for (std::size_t i = 0; i < length; ++i) made[i] = above(1, i);
        for (unsigned change = 0; change <= argument % 32; ++change) made[random() % length] ^= PixelPair(random, 16);
        break;
      case 4:  // runs of one value of random lengths, short to far longer than a match
        for (std::size_t i = 0; i < length;) {
          const std::size_t run = 1 + random() % (random() % 4 == 0 ? 2000 : 40);
          const std::uint8_t value = PixelPair(random, 1 + (op >> 4) % 16);
          for (std::size_t end = std::min(length, i + run); i < end; ++i) made[i] = value;
        }
        break;
      case 5:  // a copy of a row further up, at times beyond the reach of any match
        for (std::size_t i = 0; i < length; ++i) made[i] = above(1 + argument % 64 * (1 + op / 32), i);
        break;
      case 6:  // the instructions' own bytes
        for (std::size_t i = 0; i < length; ++i) made[i] = in.Cycled(argument + i);
        break;
      default:  // no more rows: the rest are zeros
        row = rows;
        continue;
    }
    std::copy_n(made.begin(), length, row_at(row));
    const std::span<std::uint8_t> out = deflater.NextRow();
    if (out.size() != length) Fail("NextRow gave the wrong length", total, row_length);
    std::copy_n(made.begin(), length, out.begin());
    deflater.CommitRow();
    ++row;
  }

  const std::size_t stream_size = deflater.Finish();
  // Rows given after the end are ignored, and a buffer too short is left alone.
  if (!deflater.NextRow().empty()) Fail("a row after Finish", total, row_length);
  std::vector<std::uint8_t> stream(stream_size + 1, 0xA5);
  if (stream_size == 0) Fail("an empty stream", total, row_length);
  deflater.WriteStream(std::span(stream).first(stream_size - 1));
  if (std::any_of(stream.begin(), stream.end(), [](std::uint8_t b) { return b != 0xA5; })) {
    Fail("a stream written into a buffer too short for it", total, row_length);
  }
  deflater.WriteStream(stream);
  if (stream.back() != 0xA5) Fail("a stream written past its size", total, row_length);
  stream.pop_back();

  std::vector<std::uint8_t> inflated(total + 1);
  uLongf inflated_size = static_cast<uLongf>(inflated.size());
  uLong stream_read = static_cast<uLong>(stream.size());
  if (uncompress2(inflated.data(), &inflated_size, stream.data(), &stream_read) != Z_OK) {
    Fail("zlib cannot read the stream", total, row_length);
  }
  if (stream_read != stream.size()) Fail("bytes after the end of the stream", total, row_length);
  if (inflated_size != total || !std::equal(expected.begin(), expected.end(), inflated.begin())) {
    Fail("the stream reads back as other bytes", total, row_length);
  }
  return 0;
}
