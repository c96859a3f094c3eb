#include "platform/StrokeFont.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <system_error>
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
constexpr long long kPenLimit = 1 << 24;

struct Factor {
  int numerator;
  int denominator;
};

// clang-format off
constexpr std::array<Factor, 10> kFactors{{
    {3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3}, {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1},
}};
// clang-format on

Factor FactorFor(int size) { return kFactors[static_cast<std::size_t>(std::clamp(size, 1, 10) - 1)]; }

// Integer division truncates toward zero, which is the rounding wanted here.
long long Scale(long long units, Factor factor) { return units * factor.numerator / factor.denominator; }

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

// A coordinate character: any visible ASCII character.
bool IsCoordinate(char c) { return c > ' ' && c <= '~'; }

// Walks the text of a .jhf file; every read checks the end first.
class RecordReader {
 public:
  explicit RecordReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ == text_.size(); }

  void SkipLineBreaks() {
    while (!AtEnd() && IsLineBreak(text_[at_])) ++at_;
  }

  // A right-aligned decimal field of `width` characters on one line: blanks,
  // then at least one digit.
  std::optional<int> Number(std::size_t width) {
    if (text_.size() - at_ < width) return std::nullopt;
    const std::string_view field = text_.substr(at_, width);
    at_ += width;
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    if (i == field.size()) return std::nullopt;
    int value = 0;
    for (; i < field.size(); ++i) {
      if (field[i] < '0' || field[i] > '9') return std::nullopt;
      value = value * 10 + (field[i] - '0');
    }
    return value;
  }

  // The next data character; pairs may run over line breaks.
  std::optional<char> DataCharacter() {
    SkipLineBreaks();
    if (AtEnd()) return std::nullopt;
    return text_[at_++];
  }

  // The next two data characters, as DataCharacter twice: most pairs stand
  // whole on one line and are taken at once.
  bool DataPair(char& x, char& y) {
    if (text_.size() - at_ >= 2 && !IsLineBreak(text_[at_]) && !IsLineBreak(text_[at_ + 1])) {
      x = text_[at_];
      y = text_[at_ + 1];
      at_ += 2;
      return true;
    }
    const std::optional<char> first = DataCharacter();
    const std::optional<char> second = DataCharacter();
    if (!first || !second) return false;
    x = *first;
    y = *second;
    return true;
  }

  bool AtRecordEnd() const { return AtEnd() || IsLineBreak(text_[at_]); }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::unique_ptr<StrokeFont> StrokeFont::Parse(std::string_view text) {
  std::unique_ptr<StrokeFont> font(new StrokeFont);
  // Every point takes two characters of the text: room for them all at once.
  font->points_.reserve(text.size() / 2);
  RecordReader reader(text);
  reader.SkipLineBreaks();
  for (Glyph& glyph : font->glyphs_) {
    if (!reader.Number(5)) return nullptr;  // the glyph number is not used
    const std::optional<int> pairs = reader.Number(3);
    if (!pairs || *pairs < 1) return nullptr;

    const std::optional<char> left = reader.DataCharacter();
    const std::optional<char> right = reader.DataCharacter();
    if (!left || !right || !IsCoordinate(*left) || !IsCoordinate(*right) || *left > *right) return nullptr;
    glyph.left = *left - kOrigin;
    glyph.right = *right - kOrigin;
    glyph.first = font->points_.size();

    bool pen_up = true;
    for (int pair = 1; pair < *pairs; ++pair) {
      char px = 0;
      char py = 0;
      if (!reader.DataPair(px, py)) return nullptr;
      if (px == ' ' && py == kOrigin) {
        pen_up = true;
        continue;
      }
      if (!IsCoordinate(px) || !IsCoordinate(py)) return nullptr;
      font->points_.push_back({static_cast<std::uint8_t>(px), static_cast<std::uint8_t>(py), pen_up});
      pen_up = false;
    }
    glyph.count = font->points_.size() - glyph.first;
    if (!reader.AtRecordEnd()) return nullptr;
    reader.SkipLineBreaks();
  }
  if (!reader.AtEnd()) return nullptr;

  // The face sits on the bottom of its capital H.
  const Glyph& h = font->glyphs_[kBaselineGlyph - kFirstCode];
  if (h.count == 0) return nullptr;
  const auto h_points = std::span(font->points_).subspan(h.first, h.count);
  const auto lower = [](const Point& a, const Point& b) { return a.Y() < b.Y(); };
  font->baseline_ = std::max_element(h_points.begin(), h_points.end(), lower)->Y();
  int top = font->baseline_;
  int bottom = font->baseline_;
  for (const Point& point : font->points_) {
    top = std::min(top, point.Y());
    bottom = std::max(bottom, point.Y());
  }
  font->ascent_ = font->baseline_ - top;
  font->descent_ = bottom - font->baseline_;
  return font;
}

std::vector<StrokeSegment> StrokeFont::Layout(int x, int y, std::string_view text, int size) const {
  std::vector<StrokeSegment> segments;
  if (y < -kPenLimit || y > kPenLimit) return segments;
  const Factor factor = FactorFor(size);
  const long long baseline = y + Scale(ascent_ + descent_, factor);
  const Glyph& blank = glyphs_[0];
  long long pen = x;
  for (const char c : text) {
    if (pen < -kPenLimit || pen > kPenLimit) break;
    const int code = static_cast<unsigned char>(c);
    const bool known = code >= kFirstCode && code < kFirstCode + kGlyphCount;
    const Glyph& glyph = known ? glyphs_[static_cast<std::size_t>(code - kFirstCode)] : blank;
    if (known) {
      const auto place = [&](const Point& point) {
        return std::pair{static_cast<int>(pen + Scale(point.X() - glyph.left, factor)),
                         static_cast<int>(baseline + Scale(point.Y() - baseline_, factor))};
      };
      const auto points = std::span(points_).subspan(glyph.first, glyph.count);
      for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& point = points[i];
        const auto [px, py] = place(point);
        if (!point.starts_stroke) {
          const auto [from_x, from_y] = place(points[i - 1]);
          segments.push_back({from_x, from_y, px, py});
        } else if (i + 1 == points.size() || points[i + 1].starts_stroke) {
          segments.push_back({px, py, px, py});  // a stroke of a single point
        }
      }
    }
    pen += Scale(glyph.right - glyph.left, factor);
  }
  return segments;
}

std::unique_ptr<StrokeFont> ReadStrokeFontFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return nullptr;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  // One byte more than the file (or than allowed) tells an oversized file
  // from one that fits; a buffer of the file's size touches no more memory
  // than the file needs.
  std::string text(static_cast<std::size_t>(std::min<std::uintmax_t>(size, kMaxFileBytes)) + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) return nullptr;
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxFileBytes) return nullptr;
  return StrokeFont::Parse(text);
}

std::filesystem::path GothicFontPath() { return std::filesystem::path(kGothicPath); }

std::unique_ptr<StrokeFont> LoadGothicFont() { return ReadStrokeFontFile(GothicFontPath()); }

}  // namespace slopewright
