// The picture-row compressor, read back by zlib: every kind of input comes
// back byte for byte, whatever repeats the matcher finds or must not use
// (beyond the 32 KiB window), and however skewed the codes it builds.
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

#include "platform/Deflate.h"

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
    const std::vector<std::uint8_t> stream = DeflatePictureRows(data, c.row_length);
    EXPECT_EQ(Inflate(stream, data.size()), data);
  }
}

// Rows handed over one at a time, as the PNG writer packs them: each asked
// for once and in order, a short last row, and the same stream as the whole
// bytes at once, well past the window the compressor keeps.
TEST(Deflate, RowsWrittenOnDemandGiveTheSameStream) {
  for (const std::size_t row_length : {std::size_t{1}, std::size_t{321}, std::size_t{1281}}) {
    SCOPED_TRACE(row_length);
    std::vector<std::uint8_t> data = RandomBytes(200000, 7);
    for (std::size_t i = 3 * row_length; i < data.size(); i += 5) data[i] = data[i - row_length];  // some repeats
    std::size_t next_row = 0;
    const RowWriter write_row = [&](std::size_t row, std::span<std::uint8_t> out) {
      EXPECT_EQ(row, next_row++);
      const std::size_t from = row * row_length;
      ASSERT_EQ(out.size(), std::min(row_length, data.size() - from));
      std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(from), out.size(), out.begin());
    };
    const std::vector<std::uint8_t> stream = DeflatePictureRows(data.size(), row_length, write_row);
    EXPECT_EQ(next_row, (data.size() + row_length - 1) / row_length);
    EXPECT_EQ(stream, DeflatePictureRows(data, row_length));
    EXPECT_EQ(Inflate(stream, data.size()), data);
  }
}

TEST(Deflate, PlainRowsShrinkToAFewBytes) {
  const std::vector<std::uint8_t> plain(321 * 480, 0);
  EXPECT_LT(DeflatePictureRows(plain, 321).size(), 200u);
}

}  // namespace
}  // namespace slopewright
