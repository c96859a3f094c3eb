#include "files/Deflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <variant>
#include <vector>

namespace slopewright {

namespace {

constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
constexpr std::size_t kWindow = 32768;  // the farthest back a deflate match may reach
// How far back this compressor looks for matches. The program's pictures
// repeat within a few rows (the row above, a letter earlier on the line), and
// every 4 KiB of window is a page of fresh memory for each picture written,
// which costs more here than the bytes a longer reach would save: with
// 32 KiB the typical graph is 4 bytes smaller and the closing credits 63
// bytes larger, and a run takes 14 more pages.
constexpr std::size_t kReach = 4096;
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

// The distance symbol of every distance 1-32768: distances up to 256 one by
// one, the longer ones by their 128-byte block (no symbol starts inside one).
constexpr std::array<std::uint8_t, 512> kDistanceSymbolTable = [] {
  std::array<std::uint8_t, 512> table{};
  for (std::size_t symbol = 0; symbol < kDistanceBase.size(); ++symbol) {
    const std::size_t last = symbol + 1 < kDistanceBase.size() ? kDistanceBase[symbol + 1] - 1u : kWindow;
    for (std::size_t distance = kDistanceBase[symbol]; distance <= last; ++distance) {
      table[distance <= 256 ? distance - 1 : 256 + ((distance - 1) >> 7)] = static_cast<std::uint8_t>(symbol);
    }
  }
  return table;
}();

std::size_t DistanceSymbol(std::size_t distance) {
  return kDistanceSymbolTable[distance <= 256 ? distance - 1 : 256 + ((distance - 1) >> 7)];
}

// A literal byte (distance 0), or a run of `value` bytes that match those
// `distance` back, sent as the matches CutRun gives. A run longer than a
// token holds is kept as several, each but the last a whole number of
// longest matches, so they are cut into the pieces the whole run would be.
struct Token {
  std::uint16_t value;
  std::uint16_t distance;
};

constexpr std::size_t kMostInToken = 0xFFFF;
constexpr std::size_t kWholeRunToken = kMostInToken / kMaxMatch * kMaxMatch;

// The matches a run of matched bytes (at least the shortest match) is sent
// as: longest matches while more than the longest is left, then the rest;
// but when the rest after the longest matches is too short for a match,
// the last longest one gives up three bytes to it.
struct RunCut {
  std::size_t longest = 0;  // matches of the longest length, first
  std::array<std::size_t, 2> tail{};
  std::size_t tails = 0;  // how many of `tail` follow them
};

RunCut CutRun(std::size_t length) {
  RunCut cut{length / kMaxMatch, {}, 0};
  const std::size_t rest = length % kMaxMatch;
  if (rest >= kMinMatch) {
    cut.tail = {rest, 0};
    cut.tails = 1;
  } else if (rest > 0) {
    --cut.longest;
    cut.tail = {kMaxMatch + rest - kMinMatch, kMinMatch};
    cut.tails = 2;
  }
  return cut;
}

struct Code {
  std::uint16_t bits = 0;  // already reversed, to be sent lowest bit first
  std::uint8_t length = 0;
};

// A code with extra bits after it, up to 32 bits in all.
struct Code32 {
  std::uint32_t bits = 0;
  int length = 0;
};

// One code length of the header: a symbol of the code-length code (0-15 a
// length, 16 a repeat of the previous, 17 and 18 runs of zeros) and its
// extra bits.
struct LengthStep {
  std::uint8_t symbol;
  std::uint8_t extra;
};

// The block's codes, chosen once every token is known, and the header that
// describes them: the code lengths of literals and lengths, then distances,
// as one run-length coded sequence of steps without the unused symbols at
// either end, the steps coded by the code-length code.
struct BlockCodes {
  std::array<Code, kLiteralLengthSymbols> literals;
  std::array<Code, kDistanceSymbols> distances;
  std::array<Code, kCodeLengthSymbols> steps_code;
  std::array<Code32, kMaxMatch + 1> length_fields;  // by match length: its code and extra bits
  std::array<std::uint8_t, kCodeLengthSymbols> step_lengths;
  std::array<LengthStep, kLiteralLengthSymbols + kDistanceSymbols> steps;
  std::size_t step_total = 0;  // how many of `steps` there are
  std::size_t literal_count = 0;
  std::size_t distance_count = 0;
  std::size_t step_count = 0;   // code-length code lengths sent
  std::size_t stream_size = 0;  // the whole zlib stream, in bytes
};

// Room for building a Huffman code of up to the most symbols: the leaves,
// then the inner nodes, each node's weight (then its depth) and parent.
// It is kept with the compressor rather than on the stack, which would
// reach fresh pages for it.
struct HuffmanScratch {
  static constexpr std::size_t kMostSymbols = kLiteralLengthSymbols;
  std::array<std::uint16_t, kMostSymbols> leaves;
  std::array<std::uint64_t, 2 * kMostSymbols> weight;
  std::array<std::uint16_t, 2 * kMostSymbols> parent;
};

// The tokens in order, kept in blocks that are never moved or copied: a
// list that grew by doubling would take twice its size in fresh memory,
// and a picture's tokens are not known in number until its end. The
// first block is part of the list itself.
class TokenList {
 public:
  static constexpr std::size_t kBlock = 1024;

  void Add(Token token) {
    if (next_ == end_) StartBlock();
    *next_++ = token;
  }

  template <typename Visit>
  void ForEach(Visit visit) const {
    const Token* block = first_.data();
    for (std::size_t later = 0;; ++later) {
      const Token* const end = later < more_.size() ? block + kBlock : next_;
      for (const Token* token = block; token != end; ++token) visit(*token);
      if (later == more_.size()) return;
      block = more_[later].get();
    }
  }

 private:
  void StartBlock() {
    more_.emplace_back(new Token[kBlock]);  // left unset: each token is written before it is read
    next_ = more_.back().get();
    end_ = next_ + kBlock;
  }

  std::array<Token, kBlock> first_;  // left unset, like the later blocks
  std::vector<std::unique_ptr<Token[]>> more_;
  Token* next_ = first_.data();  // where the next token goes, in the last block
  Token* end_ = first_.data() + kBlock;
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

// How many of the last `length` bytes before `at_end` equal those before
// `from_end`: MatchLength read backwards.
std::size_t MatchLengthBackwards(const std::uint8_t* at_end, const std::uint8_t* from_end, std::size_t length) {
  std::size_t matched = 0;
  if constexpr (std::endian::native == std::endian::little) {
    while (matched + 8 <= length) {
      std::uint64_t a = 0;
      std::uint64_t b = 0;
      std::memcpy(&a, at_end - matched - 8, 8);
      std::memcpy(&b, from_end - matched - 8, 8);
      if (a != b) return matched + static_cast<std::size_t>(std::countl_zero(a ^ b)) / 8;
      matched += 8;
    }
  }
  while (matched < length &&
         at_end[-1 - static_cast<std::ptrdiff_t>(matched)] == from_end[-1 - static_cast<std::ptrdiff_t>(matched)]) {
    ++matched;
  }
  return matched;
}

// Whether all `length` bytes (at least one) have the value of the first.
bool AllOneValue(const std::uint8_t* bytes, std::size_t length) {
  std::size_t i = 1;
  if (length > 8) {
    const std::uint64_t pattern = bytes[0] * std::uint64_t{0x0101010101010101};
    for (i = 0; i + 8 <= length; i += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes + i, 8);
      if (word != pattern) return false;
    }
  }
  for (; i < length; ++i) {
    if (bytes[i] != bytes[0]) return false;
  }
  return true;
}

// What matching needs to know of a row: the bytes [first, last) may differ
// from the row above and the others are the same, and whether every byte of
// the row has the value of the byte just before it, so the whole row is a
// run.
struct RowShape {
  std::size_t first = 0;
  std::size_t last = 0;
  bool continues_run = false;
  bool one_value = false;  // every byte of the row the same
};

// The sums a row adds to the Adler-32 checksum, modulo its modulus: the
// sum of its bytes, and the sum of each byte times the number of sums it
// enters within the row (length - i for byte i). Appending a row of length
// n to a stream with sums (a, b) gives (a + sum, b + n a + weighted).
struct RowSums {
  std::uint32_t sum = 0;
  std::uint32_t weighted = 0;
};

constexpr std::uint32_t kAdlerModulus = 65521;

// The sum of the eight bytes of a word and the sum of each times its place
// t (0-7) in the word, read as four 16-bit lanes of the even bytes and four
// of the odd ones. Multiplying lanes by a constant of four lanes sums their
// products into the top lane, exactly while no lane exceeds 16 bits: all
// ones give the byte sum, the places (reversed) the sum by place.
struct WordSums {
  std::int64_t sum;
  std::int64_t by_place;
};

WordSums SumsOfWord(const std::uint8_t* bytes) {
  constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FF;
  constexpr std::uint64_t kOnes = 0x0001000100010001;
  constexpr std::uint64_t kEvenPlaces = 0x0000000200040006;  // places 0, 2, 4, 6
  constexpr std::uint64_t kOddPlaces = 0x0001000300050007;   // places 1, 3, 5, 7
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, 8);
  const std::uint64_t even = word & kLanes;
  const std::uint64_t odd = (word >> 8) & kLanes;
  return {static_cast<std::int64_t>(((even + odd) * kOnes) >> 48),
          static_cast<std::int64_t>((even * kEvenPlaces + odd * kOddPlaces) >> 48)};
}

std::uint32_t AddModulo(std::uint32_t value, std::int64_t change) {
  return static_cast<std::uint32_t>((std::int64_t{value} + change % kAdlerModulus + kAdlerModulus) % kAdlerModulus);
}

// Byte i of a row of n bytes enters n - i of the sums b; byte t of the
// word at i enters n - i - t.
RowSums SumsOf(std::span<const std::uint8_t> row) {
  const std::size_t length = row.size();
  if (std::endian::native != std::endian::little || length > kWindow) {
    Adler32 sums{0, 0};
    UpdateAdler32(sums, row);
    return {sums.a, sums.b};
  }
  std::int64_t sum = 0;
  std::int64_t weighted = 0;
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    const WordSums word = SumsOfWord(row.data() + i);
    sum += word.sum;
    weighted += static_cast<std::int64_t>(length - i) * word.sum - word.by_place;
  }
  for (; i < length; ++i) {
    sum += row[i];
    weighted += static_cast<std::int64_t>(length - i) * row[i];
  }
  return {AddModulo(0, sum), AddModulo(0, weighted)};
}

// The sums of a row from those of the row above when only bytes [first,
// last) differ: each changed byte moves both sums by its difference.
RowSums ChangedSums(RowSums above, const std::uint8_t* above_row, const std::uint8_t* row, std::size_t length,
                    std::size_t first, std::size_t last) {
  std::int64_t sum = 0;
  std::int64_t weighted = 0;
  std::size_t i = first;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= last; i += 8) {
      if (std::memcmp(row + i, above_row + i, 8) == 0) continue;  // most words of a changed part are not
      const WordSums now = SumsOfWord(row + i);
      const WordSums before = SumsOfWord(above_row + i);
      sum += now.sum - before.sum;
      weighted += static_cast<std::int64_t>(length - i) * (now.sum - before.sum) - (now.by_place - before.by_place);
    }
  }
  for (; i < last; ++i) {
    const std::int64_t change = std::int64_t{row[i]} - std::int64_t{above_row[i]};
    sum += change;
    weighted += change * static_cast<std::int64_t>(length - i);
  }
  return {AddModulo(above.sum, sum), AddModulo(above.weighted, weighted)};
}

}  // namespace

// The window of bytes kept for matching, the shapes of the rows not yet
// matched through, the matcher's position and the tokens so far.
//
// The window is used round: position p is at buffer_[p % capacity_], and
// the first bytes of the buffer are repeated after its end, so a row, the
// row above it and any match read straight through where the window wraps.
// Nothing is ever moved to make room.
struct PictureDeflater::State {
  // A run of matches at one distance not yet cut into tokens: [start, end).
  struct PendingMatch {
    std::size_t distance = 0;
    std::size_t start = 0;
    std::size_t end = 0;
  };

  static constexpr int kHashBits = 11;

  // Enough rows of shapes for every row from the matcher's to the last one
  // written. After matching, the rows not matched through span less than
  // a longest match and two rows; repeated rows are matched through once
  // half the reach is ahead, or half the ring, so at most that many bytes
  // more and a row are ahead. Twice as many rows as those bytes take, at
  // most 512 (then the half-ring rule holds it), keeps the ring to a few
  // rows of shapes for long rows.
  static std::size_t ShapeRing(std::size_t row_length) {
    constexpr std::size_t kMostRing = 512;
    const std::size_t rows_ahead = (kReach / 2 + kMaxMatch) / row_length + 4;
    return std::min(kMostRing, std::bit_ceil(2 * rows_ahead));
  }

  // A row is at least one byte and at most the whole data.
  State(std::size_t size, std::size_t row_length)
      : size_(size),
        row_length_(std::clamp<std::size_t>(row_length, 1, std::max<std::size_t>(size, 1))),
        rows_((size + row_length_ - 1) / row_length_),
        compare_rows_(row_length_ <= kReach),
        capacity_(
            std::bit_ceil(std::min(kReach + kReach / 2 + kMaxMatch + 2 * row_length_, std::max<std::size_t>(size, 1)))),
        mirrored_(capacity_ < size ? row_length_ + kMaxMatch : 0),
        buffer_(new std::uint8_t[capacity_ + mirrored_]),
        shape_ring_(ShapeRing(row_length_)),
        shapes_(shape_ring_) {}

  std::size_t NextRowLength() const { return std::min(row_length_, size_ - next_row_ * row_length_); }

  // Where position p is; the bytes after it run on for the length of the
  // mirrored part. The window holds more than 32 KiB behind the matcher,
  // the bytes it has yet to match and the row being written.
  std::uint8_t* At(std::size_t p) const { return buffer_.get() + (p & (capacity_ - 1)); }
  RowShape& ShapeOf(std::size_t row) { return shapes_[row & (shape_ring_ - 1)]; }

  // After a row is written at `row`: the part past the end goes round to
  // the start, and what is at the start is repeated after the end.
  void Wrap(std::size_t position, std::size_t length) {
    const std::size_t from = position & (capacity_ - 1);
    std::uint8_t* const buffer = buffer_.get();
    if (from + length > capacity_) std::memcpy(buffer, buffer + capacity_, from + length - capacity_);
    if (from < mirrored_) std::memcpy(buffer + capacity_ + from, buffer + from, std::min(length, mirrored_ - from));
  }

  // The row just written at the end of the window, with what it has in
  // common with the row above, joins the checksum and is matched through.
  void AddRow(std::size_t length, const RowShape& shape, RowSums sums) {
    AddSums(sums, length, 1);
    above_sums_ = sums;
    ShapeOf(next_row_) = shape;
    Wrap(filled_, length);
    filled_ += length;
    ++next_row_;
    Match();
  }

  // `count` rows of `length` bytes with the same sums join the checksum.
  // Row k (from 0) starts with a = a0 + k sum, so b grows by count
  // weighted, plus length times the sum of those a.
  void AddSums(RowSums sums, std::size_t length, std::size_t count) {
    const std::uint64_t rows = count % kAdlerModulus;
    const std::uint64_t steps = (static_cast<std::uint64_t>(count) * (count - 1) / 2) % kAdlerModulus;
    const std::uint64_t a_sum = (rows * adler_.a + steps * sums.sum) % kAdlerModulus;
    adler_.b = static_cast<std::uint32_t>((adler_.b + rows * sums.weighted + (length % kAdlerModulus) * a_sum) %
                                          kAdlerModulus);
    adler_.a = static_cast<std::uint32_t>((adler_.a + rows * sums.sum) % kAdlerModulus);
  }

  void CommitRow() {
    const std::size_t length = NextRowLength();
    const std::uint8_t* row = At(filled_);
    RowShape shape{0, length, false, AllOneValue(row, length)};
    RowSums sums;
    if (next_row_ > 0 && compare_rows_) {
      const std::uint8_t* above = At(filled_ - row_length_);
      shape.first = MatchLength(row, above, length);
      shape.last = shape.first == length
                       ? length
                       : length - MatchLengthBackwards(row + length, above + length, length - shape.first);
      // The changed bytes update the sums of the row above, unless they
      // are most of the row (they are read twice, the row once).
      sums = length == row_length_ && (shape.last - shape.first) * 2 < length
                 ? ChangedSums(above_sums_, above, row, length, shape.first, shape.last)
                 : SumsOf({row, length});
    } else {
      sums = SumsOf({row, length});
    }
    shape.continues_run = next_row_ > 0 && shape.one_value && *At(filled_ - 1) == row[0];
    AddRow(length, shape, sums);
  }

  // Rows that are the same as the one above (there is one), matched
  // through once every window's worth and at the end. Whole rows all add
  // the same sums and share one shape; a short last row is added alone.
  void RepeatRows(std::size_t count) {
    count = std::min(count, rows_ - next_row_);
    const bool short_last = count > 0 && next_row_ + count == rows_ && size_ % row_length_ != 0;
    const std::size_t whole = count - (short_last ? 1 : 0);
    if (whole > 0) {
      AddSums(above_sums_, row_length_, whole);
      const RowShape& above = ShapeOf(next_row_ - 1);
      const RowShape shape{row_length_, row_length_, above.one_value && *At(filled_ - 1) == *At(filled_ - row_length_),
                           above.one_value};
      // Most rows of a long run of them are never read: the matcher passes
      // them by their shape, and only a search reads bytes. One before the
      // run or in its first rows (where a match from before may end) reads
      // at most a longest match ahead, and the position a later search may
      // look back to is one that was searched, so not in the run's middle;
      // after the run, the row above and the byte before are its last
      // row's. The rows between are not copied; the next row copied is
      // copied from the last one that was. Rows too long to be matched
      // against the row above are searched through, so all are copied.
      const std::size_t first_unread =
          row_length_ < kMinMatch || !compare_rows_ ? whole : 3 + 2 * kMaxMatch / row_length_;
      const std::size_t read_again = 2;
      std::size_t copied_from = filled_ - row_length_;
      for (std::size_t i = 0; i < whole; ++i) {
        if (i < first_unread || i + read_again >= whole) {
          std::memmove(At(filled_), At(copied_from), row_length_);  // the same place when a window apart
          copied_from = filled_;
        }
        ShapeOf(next_row_) = shape;
        Wrap(filled_, row_length_);
        filled_ += row_length_;
        ++next_row_;
        if (filled_ - at_ >= kReach / 2 || next_row_ - row_ >= shape_ring_ / 2) Match();
      }
    }
    if (whole < count) {
      const std::size_t length = NextRowLength();
      std::uint8_t* row = At(filled_);
      std::memcpy(row, At(filled_ - row_length_), length);
      const RowShape& above = ShapeOf(next_row_ - 1);
      AddRow(length, {length, length, above.one_value && *At(filled_ - 1) == row[0], above.one_value},
             SumsOf({row, length}));
    }
    Match();
  }

  // Tokens for every byte written that can be decided now: the stretches
  // the rows' shapes settle, and searches that have their longest match's
  // bytes at hand (or the end of the data).
  void Match() {
    while (at_ < filled_) {
      while (at_ >= row_start_ + row_length_) {
        row_start_ += row_length_;
        ++row_;
      }
      // Where the searching goes on without looking at the shape again:
      // the end of the part that differs from the row above (of the whole
      // first row), else the one position.
      std::size_t search_end = at_ + 1;
      if (row_ == 0) {
        search_end = std::min(size_, row_length_);
      } else if (TakeStretch()) {
        continue;
      } else if (const RowShape& shape = ShapeOf(row_); compare_rows_ && !shape.continues_run) {
        search_end = std::max(search_end, row_start_ + shape.last);
      }
      while (at_ < search_end) {
        if (filled_ < size_ && at_ + kMaxMatch > filled_) return;
        Search();
      }
    }
  }

  // A stretch from the matcher's position that the row's shape settles: the
  // rest of a row that continues a run, or up to where the row starts to
  // differ from the row above, or from where it stops. Stretches too short
  // for a match of their own, unless they extend the one before, are left
  // to the search.
  bool TakeStretch() {
    const RowShape& shape = ShapeOf(row_);
    const std::size_t column = at_ - row_start_;
    const std::size_t length = std::min(row_length_, size_ - row_start_);
    std::size_t distance = 0;
    std::size_t end = 0;
    if (shape.continues_run) {
      distance = 1;
      end = row_start_ + length;
    } else if (compare_rows_ && (column < shape.first || column >= shape.last)) {
      distance = row_length_;
      end = row_start_ + (column < shape.first ? shape.first : length);
    } else {
      return false;
    }
    // Whole rows after it of the same kind, as far as they are written.
    std::size_t row = row_;
    std::size_t row_start = row_start_;
    while (end == row_start + row_length_ && row + 1 < next_row_) {
      const RowShape& next = ShapeOf(row + 1);
      const std::size_t next_length = std::min(row_length_, size_ - end);
      if (distance == 1 ? !next.continues_run : next.continues_run || next.first != next_length) break;
      ++row;
      row_start = end;
      end += next_length;
    }
    if (pending_.distance == distance && pending_.end == at_) {
      pending_.end = end;
    } else if (end - at_ >= kMinMatch) {
      FlushPending();
      pending_ = {distance, at_, end};
    } else {
      return false;
    }
    at_ = end;
    row_ = row;
    row_start_ = row_start;
    return true;
  }

  // Greedy matching against three candidates: a run, the row above, and
  // the last position with the same next four bytes.
  void Search() {
    const std::uint8_t* here = At(at_);
    const std::size_t limit = std::min(kMaxMatch, size_ - at_);
    // Only a match of at least the shortest length counts, and a candidate
    // is scanned only if it matches the byte that would make it longer
    // than the best so far.
    std::size_t best_length = kMinMatch - 1;
    std::size_t best_distance = 0;
    const auto consider = [&](std::size_t distance) {
      const std::uint8_t* from = At(at_ - distance);
      if (best_length >= limit || from[best_length] != here[best_length]) return;
      const std::size_t length = MatchLength(here, from, limit);
      if (length > best_length) {
        best_length = length;
        best_distance = distance;
      }
    };
    if (at_ >= 1) consider(1);
    if (row_length_ <= std::min(at_, kReach)) consider(row_length_);
    if (limit >= 4) {
      std::uint32_t next_four = 0;
      std::memcpy(&next_four, here, 4);
      const std::size_t hash = (next_four * 2654435761u) >> (32 - kHashBits);
      const std::size_t seen = last_seen_[hash];
      last_seen_[hash] = static_cast<std::uint32_t>(at_ + 1);
      if (seen != 0 && at_ + 1 - seen <= kReach) consider(at_ + 1 - seen);
    }
    if (best_distance == 0) {
      if (pending_.end != pending_.start) FlushPending();
      tokens_.Add({*here, 0});
      ++literal_frequencies_[*here];
      ++at_;
      return;
    }
    if (pending_.distance == best_distance && pending_.end == at_) {
      pending_.end += best_length;
    } else {
      FlushPending();
      pending_ = {best_distance, at_, at_ + best_length};
    }
    at_ += best_length;
  }

  // The pending run of matches as tokens, and the symbols of the matches
  // it will be sent as counted. Once more than a token holds is left, what
  // is left after a whole-run token is still more than the shortest match.
  void FlushPending() {
    const std::size_t length = pending_.end - pending_.start;
    if (length == 0) return;
    const auto distance = static_cast<std::uint16_t>(pending_.distance);
    const std::size_t distance_symbol = DistanceSymbol(pending_.distance);
    if (length <= kMaxMatch) {  // one match, the most common
      tokens_.Add({static_cast<std::uint16_t>(length), distance});
      ++literal_frequencies_[257 + kLengthSymbol[length - kMinMatch]];
      ++distance_frequencies_[distance_symbol];
      pending_ = {};
      return;
    }
    for (std::size_t left = length; left > 0;) {
      const std::size_t run = left > kMostInToken ? kWholeRunToken : left;
      tokens_.Add({static_cast<std::uint16_t>(run), distance});
      left -= run;
    }
    const RunCut cut = CutRun(length);
    literal_frequencies_[257 + kLengthSymbol[kMaxMatch - kMinMatch]] += static_cast<std::uint32_t>(cut.longest);
    for (std::size_t i = 0; i < cut.tails; ++i) ++literal_frequencies_[257 + kLengthSymbol[cut.tail[i] - kMinMatch]];
    distance_frequencies_[distance_symbol] += static_cast<std::uint32_t>(cut.longest + cut.tails);
    pending_ = {};
  }

  std::size_t size_;
  std::size_t row_length_;
  std::size_t rows_;
  bool compare_rows_;  // whether the row above is near enough to match against

  std::size_t capacity_;
  std::size_t mirrored_;                    // how many of the first bytes are repeated after the end
  std::unique_ptr<std::uint8_t[]> buffer_;  // written before it is read
  std::size_t filled_ = 0;                  // the position after the last row written
  std::size_t next_row_ = 0;
  std::size_t shape_ring_;        // a power of two
  std::vector<RowShape> shapes_;  // by row, modulo their number
  RowSums above_sums_;
  Adler32 adler_;

  std::size_t at_ = 0;   // the first byte without a token
  std::size_t row_ = 0;  // the row of at_, and where it starts
  std::size_t row_start_ = 0;
  PendingMatch pending_;
  TokenList tokens_;
  std::array<std::uint32_t, kLiteralLengthSymbols> literal_frequencies_{};
  std::array<std::uint32_t, kDistanceSymbols> distance_frequencies_{};

  // Matching needs the places the last bytes were seen; the codes are
  // chosen and written only once matching is over, so the two share their
  // room, and the compressor is finished once it holds the codes.
  using LastSeen =
      std::array<std::uint32_t, std::size_t{1} << kHashBits>;  // by hash of four bytes: position + 1; 0 for none
  struct Coding {
    Coding() {}  // not cleared: every table is written before it is read
    BlockCodes codes;
    HuffmanScratch scratch;
  };
  std::variant<LastSeen, Coding> stage_{std::in_place_index<0>};
  std::uint32_t* last_seen_ = std::get<LastSeen>(stage_).data();  // while matching

  bool Finished() const { return stage_.index() == 1; }
  const BlockCodes& Codes() const { return std::get<Coding>(stage_).codes; }

  // Chooses the block's codes from the frequencies, once every token is known.
  void ChooseCodes();
};

namespace {

// The code lengths of a Huffman code for the frequencies, none longer than
// `max_bits`. Symbols of frequency 0 get no code, except that a code always
// has at least two symbols, so every code sent is complete.
template <std::size_t N>
std::array<std::uint8_t, N> CodeLengths(std::array<std::uint32_t, N> frequencies, int max_bits,
                                        HuffmanScratch& scratch) {
  static_assert(N <= HuffmanScratch::kMostSymbols);
  std::size_t used = 0;
  for (std::uint32_t frequency : frequencies) used += frequency != 0;
  for (std::size_t symbol = 0; used < 2; ++symbol) {
    if (frequencies[symbol] == 0) {
      frequencies[symbol] = 1;
      ++used;
    }
  }
  auto& leaves = scratch.leaves;
  auto& weight = scratch.weight;
  auto& parent = scratch.parent;
  for (;;) {
    // Leaves sorted by frequency, ties by symbol; the internal nodes come
    // out of the merging already in order of weight.
    std::size_t count = 0;
    for (std::size_t symbol = 0; symbol < N; ++symbol) {
      if (frequencies[symbol] != 0) leaves[count++] = static_cast<std::uint16_t>(symbol);
    }
    std::sort(leaves.begin(), leaves.begin() + static_cast<std::ptrdiff_t>(count),
              [&](std::uint16_t a, std::uint16_t b) {
                return frequencies[a] != frequencies[b] ? frequencies[a] < frequencies[b] : a < b;
              });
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
      parent[a] = static_cast<std::uint16_t>(made);
      parent[b] = static_cast<std::uint16_t>(made);
    }
    // Depths from the root (the last node) down, in place of the weights,
    // which are done with; a parent always comes later.
    auto& depth = weight;
    std::uint64_t deepest = 0;
    for (std::size_t node = 2 * count - 1; node-- > 0;) {
      depth[node] = node == 2 * count - 2 ? 0 : depth[parent[node]] + 1;
      deepest = std::max(deepest, depth[node]);
    }
    if (deepest <= static_cast<std::uint64_t>(max_bits)) {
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

// Every byte with its bits in the opposite order.
constexpr std::array<std::uint8_t, 256> kReversedBytes = [] {
  std::array<std::uint8_t, 256> reversed{};
  for (std::size_t n = 0; n < 256; ++n) {
    for (int bit = 0; bit < 8; ++bit) reversed[n] |= static_cast<std::uint8_t>(((n >> bit) & 1) << (7 - bit));
  }
  return reversed;
}();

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
    const auto value = static_cast<std::uint32_t>(next[length]++);
    const std::uint32_t reversed = (std::uint32_t{kReversedBytes[value & 0xFF]} << 8) | kReversedBytes[value >> 8];
    codes[symbol] = {static_cast<std::uint16_t>(reversed >> (16 - length)), static_cast<std::uint8_t>(length)};
  }
  return codes;
}

// Bits into bytes, lowest bit first, into a buffer of the stream's exact
// size. Bits wait in a word until Flush writes out its whole bytes; at most
// 56 may wait. Away from the end a flush stores the whole word, the bytes
// past the whole ones to be overwritten by the next.
class BitWriter {
 public:
  explicit BitWriter(std::span<std::uint8_t> out) : out_(out) {}

  void Put(std::uint64_t bits, int count) {
    pending_ |= bits << filled_;
    filled_ += static_cast<unsigned>(count);
  }
  void Put(const Code& code) { Put(code.bits, code.length); }

  void Flush() {
    const unsigned whole_bytes = filled_ >> 3;
    if (std::endian::native == std::endian::little && at_ + 8 <= out_.size()) {
      std::memcpy(out_.data() + at_, &pending_, 8);
    } else {
      for (std::size_t i = 0; i < whole_bytes && at_ + i < out_.size(); ++i) {
        out_[at_ + i] = static_cast<std::uint8_t>(pending_ >> (8 * i));
      }
    }
    at_ += whole_bytes;
    pending_ >>= 8 * whole_bytes;
    filled_ &= 7;
  }

  // Pads the last byte with zero bits and writes it out; gives the bytes
  // written in all.
  std::size_t End() {
    filled_ = (filled_ + 7) & ~7u;
    Flush();
    return at_;
  }

 private:
  std::span<std::uint8_t> out_;
  std::size_t at_ = 0;
  std::uint64_t pending_ = 0;
  unsigned filled_ = 0;  // bits waiting in pending_
};

// The steps of the code lengths, into `steps`; gives how many there are
// (at most one for each length).
std::size_t RunLengths(std::span<const std::uint8_t> lengths, std::span<LengthStep> steps) {
  std::size_t count = 0;
  const auto add = [&](std::uint8_t symbol, std::size_t extra) {
    steps[count++] = {symbol, static_cast<std::uint8_t>(extra)};
  };
  for (std::size_t i = 0; i < lengths.size();) {
    const std::uint8_t value = lengths[i];
    std::size_t run = 1;
    while (i + run < lengths.size() && lengths[i + run] == value) ++run;
    i += run;
    if (value == 0) {
      for (; run >= 11; run -= std::min<std::size_t>(run, 138)) add(18, std::min<std::size_t>(run, 138) - 11);
      if (run >= 3) {
        add(17, run - 3);
        run = 0;
      }
    } else {
      add(value, 0);
      --run;
      for (; run >= 3; run -= std::min<std::size_t>(run, 6)) add(16, std::min<std::size_t>(run, 6) - 3);
    }
    for (; run > 0; --run) add(value, 0);
  }
  return count;
}

constexpr std::array<int, 3> kRepeatExtraBits{2, 3, 7};  // of code-length symbols 16, 17, 18

}  // namespace

// The codes for the block's symbols and what the stream then takes: the
// bits of every symbol are its frequency times its code and extra bits.
void PictureDeflater::State::ChooseCodes() {
  Coding& coding = stage_.emplace<Coding>();
  last_seen_ = nullptr;
  BlockCodes& codes = coding.codes;
  HuffmanScratch& scratch = coding.scratch;
  std::array<std::uint32_t, kLiteralLengthSymbols> literal_frequencies = literal_frequencies_;
  const std::array<std::uint32_t, kDistanceSymbols>& distance_frequencies = distance_frequencies_;
  ++literal_frequencies[kEndOfBlock];
  const auto literal_lengths = CodeLengths(literal_frequencies, kMaxCodeBits, scratch);
  const auto distance_lengths = CodeLengths(distance_frequencies, kMaxCodeBits, scratch);

  codes.literal_count = kLiteralLengthSymbols;
  while (codes.literal_count > 257 && literal_lengths[codes.literal_count - 1] == 0) --codes.literal_count;
  codes.distance_count = kDistanceSymbols;
  while (codes.distance_count > 1 && distance_lengths[codes.distance_count - 1] == 0) --codes.distance_count;
  std::array<std::uint8_t, kLiteralLengthSymbols + kDistanceSymbols> all_lengths{};
  std::copy_n(literal_lengths.begin(), codes.literal_count, all_lengths.begin());
  std::copy_n(distance_lengths.begin(), codes.distance_count, all_lengths.begin() + codes.literal_count);
  codes.step_total = RunLengths(std::span(all_lengths).first(codes.literal_count + codes.distance_count), codes.steps);
  const std::span<const LengthStep> steps = std::span(codes.steps).first(codes.step_total);
  std::array<std::uint32_t, kCodeLengthSymbols> step_frequencies{};
  for (const LengthStep& step : steps) ++step_frequencies[step.symbol];
  codes.step_lengths = CodeLengths(step_frequencies, kMaxCodeLengthBits, scratch);
  codes.step_count = kCodeLengthSymbols;
  while (codes.step_count > 4 && codes.step_lengths[kCodeLengthOrder[codes.step_count - 1]] == 0) --codes.step_count;

  codes.literals = CanonicalCodes(literal_lengths);
  codes.distances = CanonicalCodes(distance_lengths);
  codes.steps_code = CanonicalCodes(codes.step_lengths);
  // Each match length's code with its extra bits, sent as one.
  for (std::size_t length = kMinMatch; length <= kMaxMatch; ++length) {
    const std::size_t symbol = kLengthSymbol[length - kMinMatch];
    const Code& code = codes.literals[257 + symbol];
    codes.length_fields[length] = {
        code.bits | static_cast<std::uint32_t>((length - kLengthBase[symbol]) << code.length),
        code.length + kLengthExtraBits[symbol]};
  }

  // The block's first three bits, the three counts and the code-length
  // code, then the steps, then the symbols.
  std::uint64_t bits = 3 + 5 + 5 + 4 + 3 * codes.step_count;
  for (const LengthStep& step : steps) {
    bits += codes.step_lengths[step.symbol] + (step.symbol >= 16 ? kRepeatExtraBits[step.symbol - 16u] : 0);
  }
  for (std::size_t symbol = 0; symbol < kLiteralLengthSymbols; ++symbol) {
    const int extra = symbol > kEndOfBlock ? kLengthExtraBits[symbol - 257] : 0;
    bits += std::uint64_t{literal_frequencies[symbol]} * static_cast<std::uint64_t>(literal_lengths[symbol] + extra);
  }
  for (std::size_t symbol = 0; symbol < kDistanceSymbols; ++symbol) {
    bits += std::uint64_t{distance_frequencies[symbol]} *
            static_cast<std::uint64_t>(distance_lengths[symbol] + kDistanceExtraBits[symbol]);
  }
  // The zlib header before, the Adler-32 checksum after.
  codes.stream_size = 2 + static_cast<std::size_t>((bits + 7) / 8) + 4;
}

PictureDeflater::PictureDeflater(std::size_t size, std::size_t row_length)
    : state_(std::make_unique<State>(size, row_length)) {}

PictureDeflater::~PictureDeflater() = default;

std::span<std::uint8_t> PictureDeflater::NextRow() {
  State& s = *state_;
  if (s.Finished() || s.next_row_ >= s.rows_) return {};
  return {s.At(s.filled_), s.NextRowLength()};
}

void PictureDeflater::CommitRow() {
  State& s = *state_;
  if (s.Finished() || s.next_row_ >= s.rows_) return;
  s.CommitRow();
}

void PictureDeflater::RepeatRows(std::size_t count) {
  State& s = *state_;
  if (count == 0 || s.Finished() || s.next_row_ >= s.rows_) return;
  if (s.next_row_ == 0) {
    const std::span<std::uint8_t> row = NextRow();
    std::fill(row.begin(), row.end(), 0);
    s.CommitRow();
    --count;
  }
  s.RepeatRows(count);
}

std::size_t PictureDeflater::Finish() {
  State& s = *state_;
  if (s.Finished()) return s.Codes().stream_size;
  while (s.next_row_ < s.rows_) {
    const std::span<std::uint8_t> row = NextRow();
    std::fill(row.begin(), row.end(), 0);
    s.CommitRow();
  }
  s.Match();
  s.FlushPending();
  s.ChooseCodes();
  return s.Codes().stream_size;
}

void PictureDeflater::WriteStream(std::span<std::uint8_t> out) {
  const std::size_t size = Finish();
  if (out.size() < size) return;
  out = out.first(size);
  const State& s = *state_;
  const BlockCodes& codes = s.Codes();

  BitWriter writer(out.first(size - 4));
  writer.Put(0x78, 8);  // deflate with a 32 KiB window
  writer.Put(0x01, 8);
  writer.Put(1, 1);  // the last block
  writer.Put(2, 2);  // with codes of its own
  writer.Put(static_cast<std::uint32_t>(codes.literal_count - 257), 5);
  writer.Put(static_cast<std::uint32_t>(codes.distance_count - 1), 5);
  writer.Put(static_cast<std::uint32_t>(codes.step_count - 4), 4);
  writer.Flush();
  for (std::size_t i = 0; i < codes.step_count; ++i) {
    writer.Put(codes.step_lengths[kCodeLengthOrder[i]], 3);
    writer.Flush();
  }
  for (const LengthStep& step : std::span(codes.steps).first(codes.step_total)) {
    writer.Put(codes.steps_code[step.symbol]);
    if (step.symbol >= 16) writer.Put(step.extra, kRepeatExtraBits[step.symbol - 16u]);
    writer.Flush();
  }
  // A match is sent as one field: its length's code and extra bits, then
  // its distance's. Runs of matches at one distance are common (long runs
  // cut into pieces, rows repeated), so the last distance's field is kept.
  std::size_t last_distance = 0;
  Code32 distance_field;
  s.tokens_.ForEach([&](const Token& token) {
    if (token.distance == 0) {
      writer.Put(codes.literals[token.value]);
    } else {
      if (token.distance != last_distance) {
        last_distance = token.distance;
        const std::size_t symbol = DistanceSymbol(last_distance);
        const Code& code = codes.distances[symbol];
        distance_field = {
            code.bits | static_cast<std::uint32_t>((last_distance - kDistanceBase[symbol]) << code.length),
            code.length + kDistanceExtraBits[symbol]};
      }
      const auto put_match = [&](std::size_t length) {
        const Code32& length_field = codes.length_fields[length];
        writer.Put(length_field.bits | (std::uint64_t{distance_field.bits} << length_field.length),
                   length_field.length + distance_field.length);
        writer.Flush();
      };
      if (token.value <= kMaxMatch) {  // one match, the most common
        put_match(token.value);
        return;
      }
      const RunCut cut = CutRun(token.value);
      for (std::size_t i = 0; i < cut.longest; ++i) put_match(kMaxMatch);
      for (std::size_t i = 0; i < cut.tails; ++i) put_match(cut.tail[i]);
      return;
    }
    writer.Flush();
  });
  writer.Put(codes.literals[kEndOfBlock]);
  writer.End();
  const std::uint32_t adler = s.adler_.Value();
  for (std::size_t i = 0; i < 4; ++i) out[size - 4 + i] = static_cast<std::uint8_t>(adler >> (24 - 8 * i));
}

}  // namespace slopewright
