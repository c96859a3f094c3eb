#include "platform/Deflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace slopewright {

namespace {

constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
constexpr std::size_t kWindow = 32768;
constexpr std::uint16_t kEndOfBlock = 256;
constexpr std::size_t kLiteralLengthSymbols = 286;
constexpr std::size_t kDistanceSymbols = 30;
constexpr std::size_t kCodeLengthSymbols = 19;
constexpr int kMaxCodeBits = 15;
constexpr int kMaxCodeLengthBits = 7;

// Length symbols 257-285: the first length of each and its extra bits.
constexpr std::array<std::uint16_t, 29> kLengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtraBits{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distance symbols 0-29: the first distance of each and its extra bits.
constexpr std::array<std::uint16_t, 30> kDistanceBase{1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                      33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                      1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtraBits{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                          6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the lengths of the code-length code are sent.
constexpr std::array<std::uint8_t, kCodeLengthSymbols> kCodeLengthOrder{16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                                        11, 4,  12, 3, 13, 2, 14, 1, 15};

// The length symbol (as 0-28) of every match length 3-258. Length 258 has a
// symbol of its own although 284's extra bits could also reach it.
constexpr std::array<std::uint8_t, kMaxMatch - kMinMatch + 1> kLengthSymbol = [] {
  std::array<std::uint8_t, kMaxMatch - kMinMatch + 1> symbols{};
  for (std::size_t symbol = 0; symbol < kLengthBase.size(); ++symbol) {
    const std::size_t last = symbol + 1 < kLengthBase.size() ? kLengthBase[symbol + 1] - 1u : kMaxMatch;
    for (std::size_t length = kLengthBase[symbol]; length <= last; ++length) {
      symbols[length - kMinMatch] = static_cast<std::uint8_t>(symbol);
    }
  }
  return symbols;
}();

std::size_t DistanceSymbol(std::size_t distance) {
  return static_cast<std::size_t>(std::upper_bound(kDistanceBase.begin(), kDistanceBase.end(), distance) -
                                  kDistanceBase.begin() - 1);
}

// A literal byte (distance 0) or a match of `value` bytes `distance` back.
struct Token {
  std::uint16_t value;
  std::uint16_t distance;
};

// The Adler-32 checksum, fed piece by piece. Within a chunk of 32 bytes, a
// grows by their sum and b by 32 times a plus each byte weighted by how
// many sums it enters; the compiler turns the two chunk sums into vector
// code, and a chunk of zeros needs neither.
struct Adler32 {
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  std::uint32_t Value() const { return (b << 16) | a; }
};

void UpdateAdler32(Adler32& sums, std::span<const std::uint8_t> data) {
  constexpr std::uint32_t kModulus = 65521;
  constexpr std::size_t kChunk = 32;
  constexpr std::size_t kBlock = 5536;  // whole chunks, within the 5552 bytes before b can overflow
  std::uint32_t a = sums.a;
  std::uint32_t b = sums.b;
  const std::uint8_t* bytes = data.data();
  const std::size_t size = data.size();
  for (std::size_t start = 0; start < size; start += kBlock) {
    const std::size_t end = std::min(size, start + kBlock);
    std::size_t i = start;
    for (; i + kChunk <= end; i += kChunk) {
      // Most of a picture is colour 0: a chunk of zero bytes leaves a alone.
      std::array<std::uint64_t, kChunk / 8> words{};
      std::memcpy(words.data(), bytes + i, kChunk);
      if ((words[0] | words[1] | words[2] | words[3]) == 0) {
        b += static_cast<std::uint32_t>(kChunk) * a;
        continue;
      }
      std::uint32_t sum = 0;
      std::uint32_t weighted = 0;
      for (std::size_t k = 0; k < kChunk; ++k) {
        sum += bytes[i + k];
        weighted += static_cast<std::uint32_t>(kChunk - k) * bytes[i + k];
      }
      b += static_cast<std::uint32_t>(kChunk) * a + weighted;
      a += sum;
    }
    for (; i < end; ++i) {
      a += bytes[i];
      b += a;
    }
    a %= kModulus;
    b %= kModulus;
  }
  sums.a = a;
  sums.b = b;
}

// How many bytes from `at` equal those from `from` (from < at), at most `limit`.
std::size_t MatchLength(const std::uint8_t* at, const std::uint8_t* from, std::size_t limit) {
  std::size_t length = 0;
  if constexpr (std::endian::native == std::endian::little) {
    while (length + 8 <= limit) {
      std::uint64_t a = 0;
      std::uint64_t b = 0;
      std::memcpy(&a, at + length, 8);
      std::memcpy(&b, from + length, 8);
      if (a != b) return length + static_cast<std::size_t>(std::countr_zero(a ^ b)) / 8;
      length += 8;
    }
  }
  while (length < limit && at[length] == from[length]) ++length;
  return length;
}

// The bytes to compress, kept only as far back as the window reaches:
// rows are written in as the matcher needs them, and when the buffer is
// full the part beyond the window is dropped. A picture is read through a
// buffer of about 64 KiB instead of being copied whole first.
class SlidingRows {
 public:
  SlidingRows(std::size_t size, std::size_t row_length, const RowWriter& write_row)
      : size_(size), row_length_(row_length), write_row_(write_row), buffer_(2 * kWindow + kMaxMatch + row_length) {}

  // Makes bytes [at, at + kMaxMatch), or up to the end, readable; bytes
  // from kWindow before `at` stay readable too.
  void Reach(std::size_t at) {
    const std::size_t needed = std::min(size_, at + kMaxMatch);
    while (filled_ < needed) {
      const std::size_t length = std::min(row_length_, size_ - filled_);
      if (filled_ - base_ + length > buffer_.size()) {
        const std::size_t keep_from = at - kWindow;  // the buffer holds more than a window, so at > kWindow
        std::memmove(buffer_.data(), buffer_.data() + (keep_from - base_), filled_ - keep_from);
        base_ = keep_from;
      }
      const std::span<std::uint8_t> row(buffer_.data() + (filled_ - base_), length);
      write_row_(next_row_++, row);
      UpdateAdler32(adler_, row);
      filled_ += length;
    }
  }

  // The readable bytes from position `at` on.
  const std::uint8_t* From(std::size_t at) const { return buffer_.data() + (at - base_); }

  std::uint32_t Adler() const { return adler_.Value(); }

 private:
  std::size_t size_;
  std::size_t row_length_;
  const RowWriter& write_row_;
  std::vector<std::uint8_t> buffer_;
  std::size_t base_ = 0;    // the position of buffer_[0]
  std::size_t filled_ = 0;  // the position after the last byte written
  std::size_t next_row_ = 0;
  Adler32 adler_;
};

// Greedy matching against three candidates: a run, the row above, and the
// last position with the same next four bytes.
std::vector<Token> FindMatches(SlidingRows& data, std::size_t size, std::size_t row_length) {
  constexpr int kHashBits = 12;
  std::array<std::uint32_t, std::size_t{1} << kHashBits> last_seen{};  // position + 1; 0 for none
  std::vector<Token> tokens;
  std::size_t at = 0;
  while (at < size) {
    data.Reach(at);
    const std::uint8_t* here = data.From(at);
    const std::size_t limit = std::min(kMaxMatch, size - at);
    std::size_t best_length = 0;
    std::size_t best_distance = 0;
    auto consider = [&](std::size_t distance) {
      if (distance == 0 || distance > at || distance > kWindow || best_length == limit) return;
      const std::size_t length = MatchLength(here, here - distance, limit);
      if (length > best_length) {
        best_length = length;
        best_distance = distance;
      }
    };
    consider(1);
    consider(row_length);
    if (limit >= 4) {
      std::uint32_t next_four = 0;
      std::memcpy(&next_four, here, 4);
      const std::size_t hash = (next_four * 2654435761u) >> (32 - kHashBits);
      const std::size_t seen = last_seen[hash];
      last_seen[hash] = static_cast<std::uint32_t>(at + 1);
      if (seen != 0) consider(at + 1 - seen);
    }
    if (best_length >= kMinMatch) {
      tokens.push_back({static_cast<std::uint16_t>(best_length), static_cast<std::uint16_t>(best_distance)});
      at += best_length;
    } else {
      tokens.push_back({*here, 0});
      ++at;
    }
  }
  return tokens;
}

// The code lengths of a Huffman code for the frequencies, none longer than
// `max_bits`. Symbols of frequency 0 get no code, except that a code always
// has at least two symbols, so every code sent is complete.
template <std::size_t N>
std::array<std::uint8_t, N> CodeLengths(std::array<std::uint32_t, N> frequencies, int max_bits) {
  std::size_t used = 0;
  for (std::uint32_t frequency : frequencies) used += frequency != 0;
  for (std::size_t symbol = 0; used < 2; ++symbol) {
    if (frequencies[symbol] == 0) {
      frequencies[symbol] = 1;
      ++used;
    }
  }
  for (;;) {
    // Leaves sorted by frequency, ties by symbol; the internal nodes come
    // out of the merging already in order of weight.
    std::vector<std::size_t> leaves;
    for (std::size_t symbol = 0; symbol < N; ++symbol) {
      if (frequencies[symbol] != 0) leaves.push_back(symbol);
    }
    std::stable_sort(leaves.begin(), leaves.end(),
                     [&](std::size_t a, std::size_t b) { return frequencies[a] < frequencies[b]; });
    const std::size_t count = leaves.size();
    std::vector<std::uint64_t> weight(2 * count - 1);
    std::vector<std::size_t> parent(2 * count - 1);
    for (std::size_t i = 0; i < count; ++i) weight[i] = frequencies[leaves[i]];
    std::size_t next_leaf = 0;
    std::size_t next_inner = count;
    auto take_lightest = [&](std::size_t made) {
      if (next_leaf < count && (next_inner == made || weight[next_leaf] <= weight[next_inner])) return next_leaf++;
      return next_inner++;
    };
    for (std::size_t made = count; made < 2 * count - 1; ++made) {
      const std::size_t a = take_lightest(made);
      const std::size_t b = take_lightest(made);
      weight[made] = weight[a] + weight[b];
      parent[a] = made;
      parent[b] = made;
    }
    // Depths from the root (the last node) down; a parent always comes later.
    std::vector<int> depth(2 * count - 1, 0);
    int deepest = 0;
    for (std::size_t node = 2 * count - 1; node-- > 0;) {
      if (node != 2 * count - 2) depth[node] = depth[parent[node]] + 1;
      deepest = std::max(deepest, depth[node]);
    }
    if (deepest <= max_bits) {
      std::array<std::uint8_t, N> lengths{};
      for (std::size_t i = 0; i < count; ++i) lengths[leaves[i]] = static_cast<std::uint8_t>(depth[i]);
      return lengths;
    }
    // Too deep: flatten the frequencies and build again.
    for (std::uint32_t& frequency : frequencies) {
      if (frequency != 0) frequency = (frequency + 1) / 2;
    }
  }
}

struct Code {
  std::uint16_t bits = 0;  // already reversed, to be sent lowest bit first
  std::uint8_t length = 0;
};

// The canonical codes of the lengths.
template <std::size_t N>
std::array<Code, N> CanonicalCodes(const std::array<std::uint8_t, N>& lengths) {
  std::array<int, kMaxCodeBits + 1> per_length{};
  for (std::uint8_t length : lengths) ++per_length[length];
  per_length[0] = 0;
  std::array<int, kMaxCodeBits + 1> next{};
  int code = 0;
  for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
    code = (code + per_length[bits - 1]) << 1;
    next[bits] = code;
  }
  std::array<Code, N> codes{};
  for (std::size_t symbol = 0; symbol < N; ++symbol) {
    const int length = lengths[symbol];
    if (length == 0) continue;
    const int value = next[length]++;
    int reversed = 0;
    for (int bit = 0; bit < length; ++bit) reversed |= ((value >> bit) & 1) << (length - 1 - bit);
    codes[symbol] = {static_cast<std::uint16_t>(reversed), static_cast<std::uint8_t>(length)};
  }
  return codes;
}

// Bits into bytes, lowest bit first.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void Put(std::uint32_t bits, int count) {
    pending_ |= static_cast<std::uint64_t>(bits) << filled_;
    filled_ += count;
    while (filled_ >= 8) {
      out_.push_back(static_cast<std::uint8_t>(pending_));
      pending_ >>= 8;
      filled_ -= 8;
    }
  }
  void Put(const Code& code) { Put(code.bits, code.length); }

  // Pads the last byte with zero bits.
  void Finish() {
    if (filled_ > 0) Put(0, 8 - filled_);
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint64_t pending_ = 0;
  int filled_ = 0;
};

// One code length of the header: a symbol of the code-length code (0-15 a
// length, 16 a repeat of the previous, 17 and 18 runs of zeros) and its
// extra bits.
struct LengthStep {
  std::uint8_t symbol;
  std::uint8_t extra;
};

std::vector<LengthStep> RunLengths(const std::vector<std::uint8_t>& lengths) {
  std::vector<LengthStep> steps;
  for (std::size_t i = 0; i < lengths.size();) {
    const std::uint8_t value = lengths[i];
    std::size_t run = 1;
    while (i + run < lengths.size() && lengths[i + run] == value) ++run;
    i += run;
    if (value == 0) {
      for (; run >= 11; run -= std::min<std::size_t>(run, 138)) {
        steps.push_back({18, static_cast<std::uint8_t>(std::min<std::size_t>(run, 138) - 11)});
      }
      if (run >= 3) {
        steps.push_back({17, static_cast<std::uint8_t>(run - 3)});
        run = 0;
      }
    } else {
      steps.push_back({value, 0});
      --run;
      for (; run >= 3; run -= std::min<std::size_t>(run, 6)) {
        steps.push_back({16, static_cast<std::uint8_t>(std::min<std::size_t>(run, 6) - 3)});
      }
    }
    for (; run > 0; --run) steps.push_back({value, 0});
  }
  return steps;
}

}  // namespace

std::vector<std::uint8_t> DeflatePictureRows(std::span<const std::uint8_t> data, std::size_t row_length) {
  const RowWriter copy_row = [&](std::size_t row, std::span<std::uint8_t> out) {
    std::memcpy(out.data(), data.data() + row * row_length, out.size());
  };
  return DeflatePictureRows(data.size(), row_length, copy_row);
}

std::vector<std::uint8_t> DeflatePictureRows(std::size_t size, std::size_t row_length, const RowWriter& write_row) {
  SlidingRows data(size, row_length, write_row);
  const std::vector<Token> tokens = FindMatches(data, size, row_length);

  std::array<std::uint32_t, kLiteralLengthSymbols> literal_frequencies{};
  std::array<std::uint32_t, kDistanceSymbols> distance_frequencies{};
  for (const Token& token : tokens) {
    if (token.distance == 0) {
      ++literal_frequencies[token.value];
    } else {
      ++literal_frequencies[257 + kLengthSymbol[token.value - kMinMatch]];
      ++distance_frequencies[DistanceSymbol(token.distance)];
    }
  }
  ++literal_frequencies[kEndOfBlock];
  const auto literal_lengths = CodeLengths(literal_frequencies, kMaxCodeBits);
  const auto distance_lengths = CodeLengths(distance_frequencies, kMaxCodeBits);

  // The header's code lengths: literals and lengths, then distances, as one
  // run-length coded sequence without the unused symbols at either end.
  std::size_t literal_count = kLiteralLengthSymbols;
  while (literal_count > 257 && literal_lengths[literal_count - 1] == 0) --literal_count;
  std::size_t distance_count = kDistanceSymbols;
  while (distance_count > 1 && distance_lengths[distance_count - 1] == 0) --distance_count;
  std::vector<std::uint8_t> all_lengths(literal_lengths.begin(), literal_lengths.begin() + literal_count);
  all_lengths.insert(all_lengths.end(), distance_lengths.begin(), distance_lengths.begin() + distance_count);
  const std::vector<LengthStep> steps = RunLengths(all_lengths);
  std::array<std::uint32_t, kCodeLengthSymbols> step_frequencies{};
  for (const LengthStep& step : steps) ++step_frequencies[step.symbol];
  const auto step_lengths = CodeLengths(step_frequencies, kMaxCodeLengthBits);
  std::size_t step_count = kCodeLengthSymbols;
  while (step_count > 4 && step_lengths[kCodeLengthOrder[step_count - 1]] == 0) --step_count;

  const auto literal_codes = CanonicalCodes(literal_lengths);
  const auto distance_codes = CanonicalCodes(distance_lengths);
  const auto step_codes = CanonicalCodes(step_lengths);

  std::vector<std::uint8_t> out{0x78, 0x01};  // deflate with a 32 KiB window
  BitWriter writer(out);
  writer.Put(1, 1);  // the last block
  writer.Put(2, 2);  // with codes of its own
  writer.Put(static_cast<std::uint32_t>(literal_count - 257), 5);
  writer.Put(static_cast<std::uint32_t>(distance_count - 1), 5);
  writer.Put(static_cast<std::uint32_t>(step_count - 4), 4);
  for (std::size_t i = 0; i < step_count; ++i) writer.Put(step_lengths[kCodeLengthOrder[i]], 3);
  constexpr std::array<int, 3> kRepeatExtraBits{2, 3, 7};  // of symbols 16, 17, 18
  for (const LengthStep& step : steps) {
    writer.Put(step_codes[step.symbol]);
    if (step.symbol >= 16) writer.Put(step.extra, kRepeatExtraBits[step.symbol - 16u]);
  }
  for (const Token& token : tokens) {
    if (token.distance == 0) {
      writer.Put(literal_codes[token.value]);
      continue;
    }
    const std::size_t length_symbol = kLengthSymbol[token.value - kMinMatch];
    writer.Put(literal_codes[257 + length_symbol]);
    writer.Put(token.value - kLengthBase[length_symbol], kLengthExtraBits[length_symbol]);
    const std::size_t distance_symbol = DistanceSymbol(token.distance);
    writer.Put(distance_codes[distance_symbol]);
    writer.Put(token.distance - kDistanceBase[distance_symbol], kDistanceExtraBits[distance_symbol]);
  }
  writer.Put(literal_codes[kEndOfBlock]);
  writer.Finish();
  data.Reach(size);  // every row, for the checksum, even when the matcher needed no more
  const std::uint32_t adler = data.Adler();
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(adler >> shift));
  return out;
}

}  // namespace slopewright
