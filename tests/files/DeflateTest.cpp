// The picture-row compressor, read back by zlib: every kind of input comes
// back byte for byte, whatever repeats the matcher finds or must not use
// (beyond the 4 KiB it reaches, or the format's 32 KiB), wherever its window wraps round, whether the
// rows are written or repeated, and however skewed the codes it builds.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "files/Deflate.h"
#include "support/DeflateRows.h"

namespace slopewright {
namespace {

std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& stream, std::size_t expected_size) {
  std::vector<std::uint8_t> out(expected_size + 1);
  uLongf size = static_cast<uLongf>(out.size());
  const int status = uncompress(out.data(), &size, stream.data(), static_cast<uLong>(stream.size()));
  EXPECT_EQ(status, Z_OK);
  out.resize(size);
  return out;
}

// The finished stream of a deflater, in a buffer of its exact size.
std::vector<std::uint8_t> StreamOf(PictureDeflater& deflater) {
  std::vector<std::uint8_t> stream(deflater.Finish());
  deflater.WriteStream(stream);
  return stream;
}

std::vector<std::uint8_t> RandomBytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(size);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

struct RoundTripCase {
  std::string name;
  std::size_t row_length;
  std::function<std::vector<std::uint8_t>()> make;
};

TEST(Deflate, EveryInputInflatesToItself) {
  const std::vector<RoundTripCase> cases{
      {"nothing", 321, [] { return std::vector<std::uint8_t>{}; }},
      {"one byte", 321, [] { return std::vector<std::uint8_t>{7}; }},
      {"one plain picture", 321, [] { return std::vector<std::uint8_t>(321 * 480, 0); }},
      {"runs around the longest match", 5,
       [] {
         std::vector<std::uint8_t> bytes;
         for (std::size_t run : {1, 2, 3, 4, 257, 258, 259, 516, 517, 1000}) bytes.insert(bytes.end(), run, 0x42);
         return bytes;
       }},
      {"runs of matches longer than a token holds, cut where one or two bytes would be left over", 1 << 22,
       [] {
         // Runs of one value, each next to another value, around 65,535
         // bytes (one token), 65,532 + 259 and twice 65,532 + 259 (the last
         // token of a run gives three bytes to the one or two left over).
         std::vector<std::uint8_t> bytes;
         std::uint8_t value = 1;
         for (std::size_t length : {65535, 65536, 65791, 131323}) {
           for (std::size_t extra = 0; extra < 4; ++extra) bytes.insert(bytes.end(), length + extra, value++);
         }
         return bytes;
       }},
      {"rows that repeat the one above with changes", 321,
       [] {
         std::vector<std::uint8_t> bytes = RandomBytes(321, 1);
         for (int y = 1; y < 480; ++y) {
           bytes.insert(bytes.end(), bytes.end() - 321, bytes.end());
           bytes[bytes.size() - 1 - static_cast<std::size_t>(y) % 321] ^= 0x11;
         }
         return bytes;
       }},
      {"no repeats at all", 321, [] { return RandomBytes(100000, 2); }},
      {"a repeat just inside and one beyond how far matches reach", 1,
       [] {
         const std::vector<std::uint8_t> block = RandomBytes(600, 13);
         std::vector<std::uint8_t> bytes = block;
         std::vector<std::uint8_t> filler = RandomBytes(4096 - 600, 14);
         bytes.insert(bytes.end(), filler.begin(), filler.end());
         bytes.insert(bytes.end(), block.begin(), block.end());  // exactly 4096 back
         filler = RandomBytes(4097, 15);
         bytes.insert(bytes.end(), filler.begin(), filler.end());
         bytes.insert(bytes.end(), block.begin(), block.end());  // 4097 back and more
         return bytes;
       }},
      {"a repeat just inside and one beyond the window", 1,
       [] {
         const std::vector<std::uint8_t> block = RandomBytes(600, 3);
         std::vector<std::uint8_t> bytes = block;
         std::vector<std::uint8_t> filler = RandomBytes(32768 - 600, 4);
         bytes.insert(bytes.end(), filler.begin(), filler.end());
         bytes.insert(bytes.end(), block.begin(), block.end());  // exactly 32768 back
         filler = RandomBytes(40000, 5);
         bytes.insert(bytes.end(), filler.begin(), filler.end());
         bytes.insert(bytes.end(), block.begin(), block.end());  // only beyond the window
         return bytes;
       }},
      {"rows of one value, some the same as the one above", 321,
       [] {
         std::vector<std::uint8_t> bytes;
         for (std::uint8_t value : {0, 0, 0, 5, 5, 0, 9, 9, 9, 0}) bytes.insert(bytes.end(), 321, value);
         return bytes;
       }},
      {"a picture: a grid, a line moving across it, text-like noise, plain rows", 321,
       [] {
         std::mt19937 random(9);
         std::vector<std::uint8_t> bytes(321 * 480, 0);
         for (std::size_t y = 0; y < 480; ++y) {
           std::uint8_t* row = &bytes[y * 321];
           if (y < 200) {
             for (std::size_t x = 1; x <= 100; ++x) row[x] = y % 10 == 0 ? 0x77 : x % 5 == 1 ? 0x70 : 0;
             row[1 + (y * 3) % 100] = 0x55;  // the line, a different place on every row
           }
           if (y >= 100 && y < 108) {
             for (std::size_t x = 110; x < 300; ++x) row[x] = random() % 3 == 0 ? 0x99 : 0;
           }
         }
         return bytes;
       }},
      {"rows of two bytes, so the stretches a row up are too short for a match", 2,
       [] {
         std::vector<std::uint8_t> bytes;
         for (int y = 0; y < 5000; ++y) bytes.insert(bytes.end(), {static_cast<std::uint8_t>(y % 7 == 0), 3});
         return bytes;
       }},
      {"rows longer than the window, repeated", 40000,
       [] {
         std::vector<std::uint8_t> bytes = RandomBytes(40000, 10);
         bytes.insert(bytes.end(), bytes.begin(), bytes.end());
         bytes.insert(bytes.end(), 30000, 0);
         return bytes;
       }},
      {"the same row for far longer than the window, then a short last row", 1281,
       [] {
         std::vector<std::uint8_t> bytes = RandomBytes(1281, 11);
         for (int y = 0; y < 200; ++y) bytes.insert(bytes.end(), bytes.begin(), bytes.begin() + 1281);
         bytes.insert(bytes.end(), bytes.begin(), bytes.begin() + 700);
         return bytes;
       }},
      {"scattered bytes in zeros, the window going round many times", 7,
       [] {
         std::mt19937 random(12);
         std::vector<std::uint8_t> bytes(400000, 0);
         for (std::uint8_t& byte : bytes) byte = random() % 40 == 0 ? static_cast<std::uint8_t>(random()) : 0;
         return bytes;
       }},
      {"scattered bytes in zeros, in picture rows", 321,
       [] {
         std::mt19937 random(13);
         std::vector<std::uint8_t> bytes(400000, 0);
         for (std::uint8_t& byte : bytes) byte = random() % 90 == 0 ? static_cast<std::uint8_t>(random()) : 0;
         return bytes;
       }},
      {"symbol frequencies that halve, so the longest codes must be limited", 321,
       [] {
         std::mt19937 random(6);
         std::vector<std::uint8_t> bytes(1 << 20);
         for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(std::countr_zero(random() | (1u << 24)));
         return bytes;
       }},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> data = c.make();
    const std::vector<std::uint8_t> stream = testing::DeflateRows(data, c.row_length);
    EXPECT_EQ(Inflate(stream, data.size()), data);
  }
}

// Rows given one at a time: rows repeated instead of written, one or many
// at a time, give the same stream as the same bytes written, a short last
// row included, and the stream reads back, well past the window the
// compressor keeps, also after a run of repeats longer than the window;
// for rows of one byte up to rows too long to be matched against the row
// above (4 KiB), which are searched through instead.
TEST(Deflate, RepeatedRowsGiveTheSameStreamAsWrittenOnes) {
  for (const std::size_t row_length : {1, 9, 10, 100, 321, 1281, 5000}) {
    SCOPED_TRACE(row_length);
    std::vector<std::uint8_t> data = RandomBytes(200000, 7);
    std::mt19937 random(8);
    const std::size_t rows = (data.size() + row_length - 1) / row_length;
    std::vector<bool> repeated(rows, false);
    for (std::size_t row = 1; row < rows; ++row) {
      // Runs of repeats of every length: one of 300 rows, far longer than
      // the window for the longer rows, and the last rows.
      repeated[row] = row + 40 > rows || (row > rows / 3 && row < rows / 3 + 300) || random() % 3 != 0;
      if (!repeated[row]) continue;
      const std::size_t from = row * row_length;
      const std::size_t length = std::min(row_length, data.size() - from);
      std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(from - row_length), length,
                  data.begin() + static_cast<std::ptrdiff_t>(from));
    }
    PictureDeflater deflater(data.size(), row_length);
    for (std::size_t row = 0; row < rows;) {
      std::size_t count = 0;
      while (row + count < rows && repeated[row + count]) ++count;
      if (count > 0) {
        deflater.RepeatRows(count);
        row += count;
        continue;
      }
      const std::size_t from = row * row_length;
      const std::span<std::uint8_t> written = deflater.NextRow();
      ASSERT_EQ(written.size(), std::min(row_length, data.size() - from));
      std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(from), written.size(), written.begin());
      deflater.CommitRow();
      ++row;
    }
    const std::vector<std::uint8_t> stream = StreamOf(deflater);
    EXPECT_EQ(stream, testing::DeflateRows(data, row_length));
    EXPECT_EQ(Inflate(stream, data.size()), data);
  }
}

// Rows the caller leaves out read back as zeros: a first row repeated (it
// has no row above), rows never given before Finish, and rows asked for
// past the end (there is no room for them).
TEST(Deflate, RowsNotGivenAreZeros) {
  PictureDeflater repeated_first(10 * 7, 7);
  repeated_first.RepeatRows(3);
  const std::span<std::uint8_t> row = repeated_first.NextRow();
  ASSERT_EQ(row.size(), 7u);
  std::fill(row.begin(), row.end(), 9);
  repeated_first.CommitRow();
  std::vector<std::uint8_t> expected(10 * 7, 0);
  std::fill(expected.begin() + 21, expected.begin() + 28, 9);
  EXPECT_EQ(Inflate(StreamOf(repeated_first), expected.size()), expected);

  PictureDeflater past_the_end(5, 3);
  past_the_end.RepeatRows(5);
  EXPECT_TRUE(past_the_end.NextRow().empty());
  past_the_end.CommitRow();
  EXPECT_EQ(Inflate(StreamOf(past_the_end), 5), std::vector<std::uint8_t>(5, 0));
}

TEST(Deflate, PlainRowsShrinkToAFewBytes) {
  const std::vector<std::uint8_t> plain(321 * 480, 0);
  EXPECT_LT(testing::DeflateRows(plain, 321).size(), 200u);
}

}  // namespace
}  // namespace slopewright
