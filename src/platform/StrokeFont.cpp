#include "platform/StrokeFont.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <string>
#include <utility>

namespace slopewright {

namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::string_view kGothicPath = SLOPEWRIGHT_HERSHEY_FONT_DIR "/gothiceng.jhf";
static_assert(kGothicPath.front() == '/', "the font directory must be absolute, never the current directory");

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

  bool AtRecordEnd() const { return at_ == end_ || ClassOf(*at_) == kLineBreak; }

  // The next `length` characters when they are exactly what is left of the
  // line (a record that stands whole on its line), taken; else empty, and
  // nothing is taken.
  std::string_view WholeLine(std::size_t length) {
    if (static_cast<std::size_t>(end_ - at_) < length) return {};
    const std::string_view line(at_, length);
    if (std::memchr(at_, '\n', length) != nullptr || std::memchr(at_, '\r', length) != nullptr) return {};
    if (length != static_cast<std::size_t>(end_ - at_) && ClassOf(at_[length]) != kLineBreak) return {};
    at_ += length;
    return line;
  }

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

}  // namespace

std::unique_ptr<StrokeFont> StrokeFont::Parse(std::string_view text) {
  std::unique_ptr<StrokeFont> font(new StrokeFont);
  // Every point takes two characters of the text: room for them all at
  // once, written through a plain pointer and cut to size at the end.
  font->points_.resize(text.size() / 2);
  Point* const first_point = font->points_.data();
  Point* out = first_point;
  // The highest and lowest point of the face, as characters.
  int top_code = 0xFF;
  int bottom_code = 0;
  RecordReader reader(text);
  reader.SkipLineBreaks();
  for (Glyph& glyph : font->glyphs_) {
    if (reader.Number(5) < 0) return nullptr;  // the glyph number is not used
    const int pairs = reader.Number(3);
    if (pairs < 1) return nullptr;

    // Most records stand whole on one line: their pairs are taken without
    // a look for line breaks between them.
    const std::string_view line = reader.WholeLine(2 * static_cast<std::size_t>(pairs));
    char left = 0;
    char right = 0;
    if (!line.empty()) {
      left = line[0];
      right = line[1];
    } else if (!reader.DataPair(left, right)) {
      return nullptr;
    }
    if ((ClassOf(left) & ClassOf(right) & kCoordinate) == 0 || left > right) return nullptr;
    glyph.left = left - kOrigin;
    glyph.right = right - kOrigin;
    glyph.first = static_cast<std::size_t>(out - first_point);

    // A coordinate pair becomes a point; " R" lifts the pen, so the next
    // point starts a stroke. False for anything else.
    bool pen_up = true;
    const auto take = [&](char px, char py) {
      if ((ClassOf(px) & ClassOf(py) & kCoordinate) == 0) {
        pen_up = true;
        return px == ' ' && py == kOrigin;
      }
      const auto y_code = static_cast<std::uint8_t>(py);
      top_code = std::min<int>(top_code, y_code);
      bottom_code = std::max<int>(bottom_code, y_code);
      *out++ = {static_cast<std::uint8_t>(px), y_code, pen_up};
      pen_up = false;
      return true;
    };
    if (!line.empty()) {
      for (std::size_t at = 2; at < line.size(); at += 2) {
        if (!take(line[at], line[at + 1])) return nullptr;
      }
    } else {
      for (int pair = 1; pair < pairs; ++pair) {
        char px = 0;
        char py = 0;
        if (!reader.DataPair(px, py) || !take(px, py)) return nullptr;
      }
    }
    glyph.count = static_cast<std::size_t>(out - first_point) - glyph.first;
    if (!reader.AtRecordEnd()) return nullptr;
    reader.SkipLineBreaks();
  }
  if (!reader.AtEnd()) return nullptr;
  font->points_.resize(static_cast<std::size_t>(out - first_point));

  // The face sits on the bottom of its capital H.
  const Glyph& h = font->glyphs_[kBaselineGlyph - kFirstCode];
  if (h.count == 0) return nullptr;
  const auto h_points = std::span(font->points_).subspan(h.first, h.count);
  const auto lower = [](const Point& a, const Point& b) { return a.Y() < b.Y(); };
  font->baseline_ = std::max_element(h_points.begin(), h_points.end(), lower)->Y();
  font->ascent_ = font->baseline_ - (top_code - kOrigin);
  font->descent_ = (bottom_code - kOrigin) - font->baseline_;
  return font;
}

std::vector<StrokeSegment> StrokeFont::Layout(int x, int y, std::string_view text, int size) const {
  std::vector<StrokeSegment> segments;
  std::vector<GlyphPlace> places;
  PlaceInto(places, x, y, text, size);
  for (const GlyphPlace& place : places) AppendGlyph(segments, place, size);
  return segments;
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
  // Each point is placed once; a segment joins it to the one before.
  const auto points = std::span(points_).subspan(glyph.first, glyph.count);
  int from_x = 0;
  int from_y = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point& point = points[i];
    const int px = place.pen + scale(point.X() - glyph.left);
    const int py = place.baseline + scale(point.Y() - baseline_);
    if (!point.starts_stroke) {
      segments.push_back({from_x, from_y, px, py});
    } else if (i + 1 == points.size() || points[i + 1].starts_stroke) {
      segments.push_back({px, py, px, py});  // a stroke of a single point
    }
    from_x = px;
    from_y = py;
  }
}

std::unique_ptr<StrokeFont> ReadStrokeFontFile(const std::filesystem::path& path) {
  // Plain system calls: one open, one fstat, a read or two. Opened without
  // blocking, so a FIFO at the path is refused by the type check instead of
  // waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  std::unique_ptr<StrokeFont> font;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    // One byte more than the file (or than allowed) tells an oversized file
    // from one that fits; a buffer of the file's size touches no more memory
    // than the file needs.
    const std::size_t room = static_cast<std::size_t>(std::min<std::uintmax_t>(
                                 static_cast<std::uintmax_t>(std::max<off_t>(status.st_size, 0)), kMaxFileBytes)) +
                             1;
    const std::unique_ptr<char[]> text(new char[room]);  // not zeroed: every byte read is written first
    std::size_t size = 0;
    bool failed = false;
    while (size < room) {
      const ssize_t got = ::read(fd, text.get() + size, room - size);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) failed = true;
      if (got <= 0) break;
      size += static_cast<std::size_t>(got);
    }
    if (!failed && size <= kMaxFileBytes) font = StrokeFont::Parse(std::string_view(text.get(), size));
  }
  ::close(fd);
  return font;
}

std::filesystem::path GothicFontPath() { return std::filesystem::path(kGothicPath); }

std::unique_ptr<StrokeFont> LoadGothicFont() { return ReadStrokeFontFile(GothicFontPath()); }

}  // namespace slopewright
