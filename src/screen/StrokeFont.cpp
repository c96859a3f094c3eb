#include "screen/StrokeFont.h"

#include <algorithm>
#include <bit>  // std::endian
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <utility>

namespace slopewright {

namespace {

constexpr char kOrigin = 'R';  // the character of coordinate 0
constexpr int kBaselineGlyph = 'H';

// Beyond this a pen position (or the text's y) is far off any screen of
// 16-bit coordinates; stopping there keeps every coordinate inside an int.
constexpr int kPenLimit = 1 << 24;

struct Factor {
  int numerator;
  int denominator;
};

// clang-format off
constexpr std::array<Factor, 10> kFactors{{
    {3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3}, {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1},
}};
// clang-format on

// Every quantity that is scaled is a difference of two coordinates, of a
// left and a right extent, or the face's height, so it lies within the
// span of the coordinate characters ('!' to '~') either way.
constexpr int kMaxUnits = '~' - '!';

// For each size, units * numerator / denominator for every units in
// -kMaxUnits ... kMaxUnits, truncated toward zero as integer division does:
// scaling is a look-up, with no division while text is laid out.
using ScaleTable = std::array<std::int16_t, 2 * kMaxUnits + 1>;
constexpr std::array<ScaleTable, 10> kScaleTables = [] {
  std::array<ScaleTable, 10> tables{};
  for (std::size_t size = 0; size < tables.size(); ++size) {
    for (int units = -kMaxUnits; units <= kMaxUnits; ++units) {
      const int index = units + kMaxUnits;
      tables[size][static_cast<std::size_t>(index)] =
          static_cast<std::int16_t>(units * kFactors[size].numerator / kFactors[size].denominator);
    }
  }
  return tables;
}();

// The scaled units at a size (1-10); see kScaleTables.
class Scaling {
 public:
  explicit Scaling(int size) : table_(kScaleTables[static_cast<std::size_t>(std::clamp(size, 1, 10) - 1)]) {}
  int operator()(int units) const {
    const int index = units + kMaxUnits;
    return table_[static_cast<std::size_t>(index)];
  }

 private:
  const ScaleTable& table_;
};

// What a byte of a .jhf file can be: a coordinate character (any visible
// ASCII character), a line break, or neither. One look-up a byte.
enum ByteClass : std::uint8_t { kNeither = 0, kCoordinate = 1, kLineBreak = 2 };
constexpr std::array<std::uint8_t, 256> kByteClass = [] {
  std::array<std::uint8_t, 256> table{};
  for (int c = '!'; c <= '~'; ++c) table[static_cast<std::size_t>(c)] = kCoordinate;
  table['\n'] = kLineBreak;
  table['\r'] = kLineBreak;
  return table;
}();

std::uint8_t ClassOf(char c) { return kByteClass[static_cast<unsigned char>(c)]; }

// Walks the text of a .jhf file; every read checks the end first.
class RecordReader {
 public:
  explicit RecordReader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  bool AtEnd() const { return at_ == end_; }

  void SkipLineBreaks() {
    while (at_ != end_ && ClassOf(*at_) == kLineBreak) ++at_;
  }

  // A right-aligned decimal field of `width` characters on one line: blanks,
  // then at least one digit. -1 when it is not one.
  int Number(std::ptrdiff_t width) {
    if (end_ - at_ < width) return -1;
    const char* field_end = at_ + width;
    while (at_ != field_end && *at_ == ' ') ++at_;
    if (at_ == field_end) return -1;
    int value = 0;
    for (; at_ != field_end; ++at_) {
      const unsigned digit = static_cast<unsigned char>(*at_) - unsigned{'0'};
      if (digit > 9) return -1;
      value = value * 10 + static_cast<int>(digit);
    }
    return value;
  }

  // The next two data characters. Pairs may run over line breaks, but most
  // stand whole on one line and are taken at once. False at the end.
  bool DataPair(char& x, char& y) {
    if (end_ - at_ >= 2 && ((ClassOf(at_[0]) | ClassOf(at_[1])) & kLineBreak) == 0) {
      x = at_[0];
      y = at_[1];
      at_ += 2;
      return true;
    }
    return DataCharacter(x) && DataCharacter(y);
  }

  const char* Position() const { return at_; }

  bool AtRecordEnd() const { return at_ == end_ || ClassOf(*at_) == kLineBreak; }

  // The next `length` characters when a line break or the end of the text
  // follows them, not taken; else empty. Whether they hold a line break
  // themselves is for the caller to find.
  std::string_view Ahead(std::size_t length) const {
    if (static_cast<std::size_t>(end_ - at_) < length) return {};
    if (length != static_cast<std::size_t>(end_ - at_) && ClassOf(at_[length]) != kLineBreak) return {};
    return {at_, length};
  }

  void Skip(std::size_t length) { at_ += length; }

 private:
  bool DataCharacter(char& c) {
    SkipLineBreaks();
    if (at_ == end_) return false;
    c = *at_++;
    return true;
  }

  const char* at_;
  const char* end_;
};

// The bytes of `from` as a `To` of the same size: std::bit_cast, which the
// browser build's library lacks.
template <typename To, typename From>
To SameBytes(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// Eight pairs of characters at once: sixteen bytes as memory holds them, or
// eight 16-bit lanes of one pair each.
using PairBytes = std::uint8_t __attribute__((vector_size(16)));
using PairLanes = std::uint16_t __attribute__((vector_size(16)));
constexpr std::size_t kLanePairs = sizeof(PairLanes) / sizeof(std::uint16_t);
constexpr bool kLittleEndian = std::endian::native == std::endian::little;
constexpr std::uint16_t kPenUpLane = kLittleEndian ? (' ' | kOrigin << 8) : (' ' << 8 | kOrigin);
constexpr std::uint16_t kXOfLane = kLittleEndian ? 0x00FF : 0xFF00;  // the x character's byte of a lane

// Checks the point pairs of a face's records and finds the highest and
// lowest y among their points. A record of eight pairs or more is checked
// eight pairs at a time, the last eight again where they overlap (checking
// a pair twice changes nothing), so the ten thousand characters of a face
// take about a thousand steps.
class PointCheck {
 public:
  // True when each of the `pairs` pairs from `at` is a point of two
  // coordinate characters or " R"; then their points count towards Top and
  // Bottom. False otherwise, and nothing counts.
  bool Take(const char* at, std::size_t pairs) {
    if (pairs < kLanePairs) return TakeFew(at, pairs);
    const PairBytes first = PairBytes{} + '!';
    const PairBytes span = PairBytes{} + ('~' - '!');
    const auto x_bytes = SameBytes<PairBytes>(PairLanes{} + kXOfLane);
    PairBytes bad{};
    PairBytes top = top_bytes_;
    PairBytes bottom = bottom_bytes_;
    for (std::size_t i = 0;; i += kLanePairs) {
      i = std::min(i, pairs - kLanePairs);
      PairBytes bytes;
      std::memcpy(&bytes, at + 2 * i, sizeof bytes);
      const PairLanes pen_up_lanes = SameBytes<PairLanes>(bytes) == kPenUpLane;
      const auto pen_up = SameBytes<PairBytes>(pen_up_lanes);
      const PairBytes outside = bytes - first > span;  // not a coordinate character
      bad |= outside & ~pen_up;
      // Only y characters count, and a lifted pen neither raises the top
      // nor lowers the bottom.
      const PairBytes low = bytes | x_bytes | pen_up;
      const PairBytes high = bytes & ~(x_bytes | pen_up);
      top = low < top ? low : top;
      bottom = high > bottom ? high : bottom;
      if (i + kLanePairs == pairs) break;
    }
    const auto halves = SameBytes<std::array<std::uint64_t, 2>>(bad);
    if ((halves[0] | halves[1]) != 0) return false;
    top_bytes_ = top;
    bottom_bytes_ = bottom;
    return true;
  }

  // The highest and lowest y character of the points taken; 0xFF and 0
  // when none were.
  unsigned Top() const {
    unsigned top = top_;
    for (std::size_t k = 0; k < sizeof top_bytes_; ++k) top = std::min(top, unsigned{top_bytes_[k]});
    return top;
  }
  unsigned Bottom() const {
    unsigned bottom = bottom_;
    for (std::size_t k = 0; k < sizeof bottom_bytes_; ++k) bottom = std::max(bottom, unsigned{bottom_bytes_[k]});
    return bottom;
  }

 private:
  // A pair at a time, for the records too short for a whole step.
  bool TakeFew(const char* at, std::size_t pairs) {
    unsigned top = top_;
    unsigned bottom = bottom_;
    for (std::size_t i = 0; i < pairs; ++i) {
      const char x = at[2 * i];
      const char y = at[2 * i + 1];
      if (ClassOf(x) == kCoordinate && ClassOf(y) == kCoordinate) {
        top = std::min(top, unsigned{static_cast<unsigned char>(y)});
        bottom = std::max(bottom, unsigned{static_cast<unsigned char>(y)});
      } else if (x != ' ' || y != kOrigin) {
        return false;
      }
    }
    top_ = top;
    bottom_ = bottom;
    return true;
  }

  unsigned top_ = 0xFF;
  unsigned bottom_ = 0;
  PairBytes top_bytes_ = PairBytes{} + 0xFF;
  PairBytes bottom_bytes_{};
};

}  // namespace

std::unique_ptr<StrokeFont> StrokeFont::Parse(std::string_view text) {
  std::unique_ptr<StrokeFont> font(new StrokeFont);
  // Where each glyph's points start in `text`, and whether line breaks
  // stand among them.
  std::array<const char*, kGlyphCount> starts{};
  std::array<bool, kGlyphCount> wrapped{};
  PointCheck points;
  RecordReader reader(text);
  reader.SkipLineBreaks();
  for (std::size_t g = 0; g < kGlyphCount; ++g) {
    if (reader.Number(5) < 0) return nullptr;  // the glyph number is not used
    const int pairs = reader.Number(3);
    if (pairs < 1) return nullptr;

    // Most records stand whole on one line: their pairs are checked in one
    // run. A line break among them fails that check, and the record is read
    // again a character at a time.
    const std::size_t length = 2 * static_cast<std::size_t>(pairs);
    const std::string_view line = reader.Ahead(length);
    char left = 0;
    char right = 0;
    if (!line.empty() && ClassOf(line[0]) == kCoordinate && ClassOf(line[1]) == kCoordinate &&
        points.Take(line.data() + 2, static_cast<std::size_t>(pairs) - 1)) {
      left = line[0];
      right = line[1];
      starts[g] = line.data() + 2;
      reader.Skip(length);
    } else {
      if (!reader.DataPair(left, right)) return nullptr;
      starts[g] = reader.Position();
      for (int pair = 1; pair < pairs; ++pair) {
        std::array<char, 2> point{};
        if (!reader.DataPair(point[0], point[1]) || !points.Take(point.data(), 1)) return nullptr;
      }
      wrapped[g] = true;
    }
    if ((ClassOf(left) & ClassOf(right) & kCoordinate) == 0 || left > right) return nullptr;
    Glyph& glyph = font->glyphs_[g];
    glyph.left = static_cast<std::int8_t>(left - kOrigin);
    glyph.right = static_cast<std::int8_t>(right - kOrigin);
    glyph.count = static_cast<std::uint16_t>(pairs - 1);
    if (!reader.AtRecordEnd()) return nullptr;
    reader.SkipLineBreaks();
  }
  if (!reader.AtEnd()) return nullptr;

  // The pairs alone, one glyph after another, without the line breaks
  // that a wrapped record has among them.
  std::size_t size = 0;
  for (const Glyph& glyph : font->glyphs_) size += 2 * std::size_t{glyph.count};
  if (size > kHeldPairBytes) font->big_pairs_.resize(size);
  std::uint8_t* const pairs = size > kHeldPairBytes ? font->big_pairs_.data() : font->held_pairs_.data();
  std::size_t out = 0;
  for (std::size_t g = 0; g < kGlyphCount; ++g) {
    Glyph& glyph = font->glyphs_[g];
    glyph.first = static_cast<std::uint32_t>(out);
    const std::size_t length = 2 * std::size_t{glyph.count};
    if (!wrapped[g]) {
      std::memcpy(pairs + out, starts[g], length);
      out += length;
      continue;
    }
    for (const char* in = starts[g]; out < glyph.first + length; ++in) {
      if (ClassOf(*in) != kLineBreak) pairs[out++] = static_cast<std::uint8_t>(*in);
    }
  }

  // The face sits on the bottom of its capital H.
  const Glyph& h = font->glyphs_[kBaselineGlyph - kFirstCode];
  const auto h_pairs = std::span(font->Pairs() + h.first, 2 * std::size_t{h.count});
  int bottom_code = -1;
  for (std::size_t at = 0; at < h_pairs.size(); at += 2) {
    if (h_pairs[at] != ' ') bottom_code = std::max<int>(bottom_code, h_pairs[at + 1]);
  }
  if (bottom_code < 0) return nullptr;  // an H without points
  font->baseline_ = bottom_code - kOrigin;
  font->ascent_ = font->baseline_ - (static_cast<int>(points.Top()) - kOrigin);
  font->descent_ = (static_cast<int>(points.Bottom()) - kOrigin) - font->baseline_;
  return font;
}

void StrokeFont::PlaceInto(std::vector<GlyphPlace>& places, int x, int y, std::string_view text, int size) const {
  places.clear();
  if (y < -kPenLimit || y > kPenLimit) return;
  const Scaling scale(size);
  const int baseline = y + scale(ascent_ + descent_);
  const Glyph& blank = glyphs_[0];
  int pen = x;
  for (const char c : text) {
    if (pen < -kPenLimit || pen > kPenLimit) break;
    const int code = static_cast<unsigned char>(c);
    const bool known = code >= kFirstCode && code < kFirstCode + kGlyphCount;
    if (known) places.push_back({code, pen, baseline});
    const Glyph& glyph = known ? glyphs_[static_cast<std::size_t>(code - kFirstCode)] : blank;
    pen += scale(glyph.right - glyph.left);
  }
}

void StrokeFont::GlyphInto(std::vector<StrokeSegment>& segments, int code, int size) const {
  segments.clear();
  AppendGlyph(segments, {code, 0, 0}, size);
}

void StrokeFont::AppendGlyph(std::vector<StrokeSegment>& segments, const GlyphPlace& place, int size) const {
  const Scaling scale(size);
  const Glyph& glyph = glyphs_[static_cast<std::size_t>(place.code - kFirstCode)];
  // Kept apart from the segments being written, which could otherwise
  // overwrite them as far as the compiler knows.
  const int pen = place.pen;
  const int baseline = place.baseline;
  const int left_code = kOrigin + glyph.left;     // the character of the left extent
  const int baseline_code = kOrigin + baseline_;  // and of the baseline
  const std::uint8_t* const first = Pairs() + glyph.first;
  const std::uint8_t* const end = first + 2 * std::size_t{glyph.count};
  // Each point is placed once; a segment joins it to the one before in its
  // stroke, and a stroke of one point is a segment of length zero.
  bool in_stroke = false;  // a point of this stroke came before
  int from_x = 0;
  int from_y = 0;
  for (const std::uint8_t* at = first; at != end; at += 2) {
    if (at[0] == ' ') {  // " R": the pen lifts
      in_stroke = false;
      continue;
    }
    const int px = pen + scale(at[0] - left_code);
    const int py = baseline + scale(at[1] - baseline_code);
    if (in_stroke) {
      segments.push_back({from_x, from_y, px, py});
    } else if (at + 2 == end || at[2] == ' ') {
      segments.push_back({px, py, px, py});
    }
    in_stroke = true;
    from_x = px;
    from_y = py;
  }
}

}  // namespace slopewright
