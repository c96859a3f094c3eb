// The picture-row compressor, read back by zlib: every kind of input comes
// back byte for byte, whatever repeats the matcher finds or must not use
// (beyond the 32 KiB window), and however skewed the codes it builds.
#include <gtest/gtest.h>
#include <zlib.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/Deflate.h"

namespace slopewright {
namespace {

// The buffer holds one byte more than expected, so a stream that decodes to one byte too many
// comes back longer and fails the caller's comparison; a larger excess makes uncompress report an
// error instead. On entry size is the room available, on return the length written. uncompress
// reads the zlib format, so its header and checksum are tested too.
std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& stream, std::size_t expected_size) {
  std::vector<std::uint8_t> out(expected_size + 1);
  uLongf size = static_cast<uLongf>(out.size());
  const int status = uncompress(out.data(), &size, stream.data(), static_cast<uLong>(stream.size()));
  EXPECT_EQ(status, Z_OK);
  out.resize(size);
  return out;
}

// The generator's sequence is fixed by the standard, so a seed gives the same bytes on every run.
// Only the low eight bits of each draw are kept.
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
           // Row y differs from the row above in one byte, y % 321 places before its last: row 1
           // in column 319, row 321 in column 320.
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
         // The second copy starts at 32768 and the third at 73368, so the nearest earlier copy is
         // 40600 bytes back, more than a deflate distance can express.
         filler = RandomBytes(40000, 5);
         bytes.insert(bytes.end(), filler.begin(), filler.end());
         bytes.insert(bytes.end(), block.begin(), block.end());  // only beyond the window
         return bytes;
       }},
      {"symbol frequencies that halve, so the longest codes must be limited", 321,
       [] {
         std::mt19937 random(6);
         std::vector<std::uint8_t> bytes(1 << 20);
         // Value v turns up about once in 2^(v+1) draws, so Huffman lengths built from these
         // counts alone would pass deflate's 15-bit limit. The bit set at 24 caps the result
         // there.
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

// The 154080 zeros need about 598 matches of at most 258 bytes. At 13 bits each, the fixed codes
// would take over 900 bytes, so staying below 200 needs codes built for the data.
TEST(Deflate, PlainRowsShrinkToAFewBytes) {
  const std::vector<std::uint8_t> plain(321 * 480, 0);
  EXPECT_LT(DeflatePictureRows(plain, 321).size(), 200u);
}

}  // namespace
}  // namespace slopewright
