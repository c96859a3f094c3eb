// The stroked font's reader and layout: the installed Gothic face's metrics,
// the size factors and their truncation, wrapped records, and the malformed
// files that must give no font rather than a crash.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "files/StrokeFontFile.h"
#include "screen/StrokeFont.h"
#include "support/StrokeLayout.h"
#include "support/TemporaryFolder.h"

namespace slopewright {

// Readable failures; internal to this file, found by argument lookup.
[[maybe_unused]] static void PrintTo(const StrokeSegment& s, std::ostream* out) {
  *out << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

namespace {

const std::filesystem::path kGothicFile = GothicFontPath();

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One record: the glyph number, the pair count, then the pairs as given.
// The text with CR LF line ends, and a line break after every `width`
// characters of a line.
std::string WrappedWithCrLf(std::string_view text, std::size_t width) {
  std::string wrapped;
  std::size_t column = 0;
  for (const char c : text) {
    if (c == '\n') {
      wrapped += "\r\n";
      column = 0;
      continue;
    }
    wrapped += c;
    if (++column == width) {
      wrapped += "\r\n";
      column = 0;
    }
  }
  return wrapped;
}

std::string Record(std::string_view pairs) {
  std::string count = std::to_string(pairs.size() / 2);
  return "12345" + std::string(3 - count.size(), ' ') + count + std::string(pairs);
}

// A small face: every glyph a blank 8 units wide, except an H (a bar from
// -5 to +5, so the baseline is +5 and ascent + descent 10), a '.' that is a
// single point at its left extent on the baseline and an 'A' 7 units wide. Overrides
// replace whole records.
std::string SmallFace(const std::vector<std::pair<char, std::string>>& overrides = {}) {
  std::string text;
  for (int code = 32; code < 128; ++code) {
    std::string pairs = "NV";
    if (code == 'H') pairs = "NVRMRW";
    if (code == '.') pairs = "RRRW";
    if (code == 'A') pairs = "OVOMVW";
    std::string record = Record(pairs);
    for (const auto& [which, replacement] : overrides) {
      if (which == code) record = replacement;
    }
    text += record + "\n";
  }
  return text;
}

TEST(GothicFace, MetricsComeFromItsOwnExtents) {
  const std::unique_ptr<StrokeFont> font = ReadStrokeFontFile(kGothicFile);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Ascent(), 25);  // H's bottom +9 up to the tallest stroke at -16
  EXPECT_EQ(font->Descent(), 7);  // down to the deepest descender at +16
  EXPECT_NE(LoadGothicFont(), nullptr);
}

TEST(GothicFace, TitleTextSpansItsDesignWidth) {
  const std::unique_ptr<StrokeFont> font = ReadStrokeFontFile(kGothicFile);
  ASSERT_NE(font, nullptr);
  // "-" draws from 4 units past its pen, so a trailing one shows where the
  // pen stood after the text.
  struct Case {
    std::string_view text;
    int size;
    int pen;          // where the pen stands after the text
    int dash_offset;  // the dash's first point past its pen: 4 units scaled
  };
  // clang-format off
  const Case cases[] = {
      {"Slopewright", 4, 179, 4},
      {"Tallowmere proudly presents...", 4, 474, 4},
      {"           Creator of Tallowmere,", 4, 535, 4},
      {"Slopewright", 8, 447, 10},  // each glyph's width * 5/2, truncated on its own
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<StrokeSegment> segments = testing::LaidOut(*font, 0, 0, std::string(c.text) + "-", c.size);
    ASSERT_FALSE(segments.empty());
    EXPECT_EQ(segments.back().x1, c.pen + c.dash_offset);
  }
}

TEST(GothicFace, DashAtDesignSizeAndAtSizeEight) {
  const std::unique_ptr<StrokeFont> font = ReadStrokeFontFile(kGothicFile);
  ASSERT_NE(font, nullptr);
  // The dash runs from x -9 to +9 at y 0 in a glyph from -13 to +13: 4 and
  // 22 units past the pen, 9 above the baseline.
  EXPECT_EQ(testing::LaidOut(*font, 10, 20, "-", 4), (std::vector<StrokeSegment>{{14, 43, 32, 43}}));
  // Size 8: the baseline 32 * 5/2 = 80 below y, and -9 * 5/2 = -22.5
  // truncates toward zero to -22.
  EXPECT_EQ(testing::LaidOut(*font, 10, 20, "-", 8), (std::vector<StrokeSegment>{{20, 78, 65, 78}}));
}

TEST(SizeFactor, ScalesAdvanceAndBaselineWithTruncation) {
  const std::unique_ptr<StrokeFont> font = StrokeFont::Parse(SmallFace());
  ASSERT_NE(font, nullptr);
  ASSERT_EQ(font->Ascent() + font->Descent(), 10);
  struct Case {
    int size;
    int advance;   // trunc(7 * factor)
    int baseline;  // trunc(10 * factor)
  };
  // clang-format off
  const Case cases[] = {
      {0, 4, 6},    // below 1 counts as 1
      {1, 4, 6},    // 3/5
      {2, 4, 6},    // 2/3
      {3, 5, 7},    // 3/4
      {4, 7, 10},   // 1
      {5, 9, 13},   // 4/3
      {6, 11, 16},  // 5/3
      {7, 14, 20},  // 2
      {8, 17, 25},  // 5/2
      {9, 21, 30},  // 3
      {10, 28, 40}, // 4
      {11, 28, 40}, // above 10 as 10
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // The '.' is one point at its pen on the baseline.
    const std::vector<StrokeSegment> segments = testing::LaidOut(*font, 100, 200, "A.", c.size);
    ASSERT_FALSE(segments.empty());
    EXPECT_EQ(segments.back(), (StrokeSegment{100 + c.advance, 200 + c.baseline, 100 + c.advance, 200 + c.baseline}));
  }
}

TEST(SizeFactor, PointsAboveTheBaselineTruncateTowardIt) {
  // An 'A' from -4 to +4 with a stroke from (-1, -7) to (0, +3): the face's
  // top is now -7, so ascent + descent is 12, and the points lie 12 and 2
  // units above the baseline +5, 3 and 4 units right of the pen.
  const std::unique_ptr<StrokeFont> font = StrokeFont::Parse(SmallFace({{'A', Record("NVQKRU")}}));
  ASSERT_NE(font, nullptr);
  ASSERT_EQ(font->Ascent() + font->Descent(), 12);
  // 3/5: baseline 7.2 -> 7; x 1.8 -> 1, 2.4 -> 2; y -7.2 -> -7, -1.2 -> -1.
  EXPECT_EQ(testing::LaidOut(*font, 0, 0, "A", 1), (std::vector<StrokeSegment>{{1, 0, 2, 6}}));
  // 2/3: baseline 8; x 2, 2.67 -> 2; y -8, -1.33 -> -1.
  EXPECT_EQ(testing::LaidOut(*font, 0, 0, "A", 2), (std::vector<StrokeSegment>{{2, 0, 2, 7}}));
}

TEST(Layout, CodesWithoutGlyphsTakeABlanksRoom) {
  const std::unique_ptr<StrokeFont> font = StrokeFont::Parse(SmallFace());
  ASSERT_NE(font, nullptr);
  for (const char code : {'\0', '\x1f', '\x80', '\xff'}) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(code)));
    const std::string text = std::string(1, code) + ".";
    EXPECT_EQ(testing::LaidOut(*font, 0, 0, text, 4), (std::vector<StrokeSegment>{{8, 10, 8, 10}}));
  }
}

TEST(Layout, PenUpSplitsStrokes) {
  // Two strokes: a single point, then a two-point stroke.
  const std::unique_ptr<StrokeFont> font = StrokeFont::Parse(SmallFace({{'A', Record("NVNR RPRPS")}}));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(testing::LaidOut(*font, 0, 0, "A", 4), (std::vector<StrokeSegment>{{0, 5, 0, 5}, {2, 5, 2, 6}}));
}

TEST(Parse, WrappedRecordsAndCrLfReadAsOneLine) {
  const std::string plain = ReadWhole(kGothicFile);
  const std::string wrapped = WrappedWithCrLf(plain, 72);
  const std::unique_ptr<StrokeFont> a = StrokeFont::Parse(plain);
  const std::unique_ptr<StrokeFont> b = StrokeFont::Parse(wrapped);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  std::string all;
  for (int code = 32; code < 128; ++code) all += static_cast<char>(code);
  EXPECT_EQ(testing::LaidOut(*a, 3, 4, all, 8), testing::LaidOut(*b, 3, 4, all, 8));
}

TEST(Parse, APairSplitByALineBreakReadsAsOne) {
  // Long records wrapped after 61 characters: the break falls between the
  // two characters of a pair, and the record's pairs are gathered without it.
  const std::string plain = ReadWhole(kGothicFile);
  const std::string wrapped = WrappedWithCrLf(plain, 61);
  const std::unique_ptr<StrokeFont> a = StrokeFont::Parse(plain);
  const std::unique_ptr<StrokeFont> b = StrokeFont::Parse(wrapped);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->Ascent(), b->Ascent());
  EXPECT_EQ(a->Descent(), b->Descent());
  std::string all;
  for (int code = 32; code < 128; ++code) all += static_cast<char>(code);
  EXPECT_EQ(testing::LaidOut(*a, 7, 9, all, 6), testing::LaidOut(*b, 7, 9, all, 6));
}

TEST(Layout, FacesOfEverySizeLayOutAlike) {
  // The font keeps a face's pairs inside itself when they fit and apart
  // when they do not: faces whose pairs take from a few bytes to twice
  // that room (9,216 bytes) lay out the same. 'A' is a stroke of three
  // points; the glyphs from 'a' on are filler strokes of up to 997 points
  // at (0, 0), each ending at (3, 4). The rest of the face takes 12 bytes.
  const std::string a = Record("NVOMRRVW");
  const auto face = [&a](std::size_t filler_points) {
    std::vector<std::pair<char, std::string>> records = {{'A', a}};
    for (char code = 'a'; filler_points > 0; ++code) {
      const std::size_t points = std::min<std::size_t>(filler_points, 997);
      std::string pairs = "NV";
      for (std::size_t i = 1; i < points; ++i) pairs += "RR";
      records.emplace_back(code, Record(pairs + "UV"));
      filler_points -= points;
    }
    return StrokeFont::Parse(SmallFace(records));
  };
  const std::vector<StrokeSegment> a_segments{{1, 0, 4, 5}, {4, 5, 8, 10}};
  for (const std::size_t filler_points : {std::size_t{2}, std::size_t{4602}, std::size_t{4603}, std::size_t{9300}}) {
    SCOPED_TRACE(filler_points);
    const std::unique_ptr<StrokeFont> font = face(filler_points);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(testing::LaidOut(*font, 0, 0, "A", 4), a_segments);
    // The last filler glyph's last segment, and a copy of the font alike.
    const char last = static_cast<char>('a' + (filler_points - 1) / 997);
    const StrokeFont copy = *font;
    for (const StrokeFont* f : {static_cast<const StrokeFont*>(font.get()), &copy}) {
      const std::vector<StrokeSegment> filler = testing::LaidOut(*f, 0, 0, std::string(1, last), 4);
      ASSERT_FALSE(filler.empty());
      EXPECT_EQ(filler.back(), (StrokeSegment{4, 5, 7, 9}));
    }
  }
}

TEST(Parse, RejectsMalformedFaces) {
  const std::string good = SmallFace();
  ASSERT_NE(StrokeFont::Parse(good), nullptr);
  const std::string first = Record("NV") + "\n";
  struct Case {
    std::string_view what;
    std::string text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"one record too few", good.substr(first.size())},
      {"one record too many", good + first},
      {"cut inside the last record", good.substr(0, good.size() - 3)},
      {"count larger than the pairs", SmallFace({{'A', "12345  4OVOMVW"}})},
      {"count smaller than the pairs", SmallFace({{'A', "12345  2OVOMVW"}})},
      {"count of zero", SmallFace({{' ', "12345  0"}})},
      {"count not a number", SmallFace({{'A', "12345 x3OVOMVW"}})},
      {"count blank", SmallFace({{'A', "12345   OVOMVW"}})},
      {"glyph number not a number", SmallFace({{'A', "1234a  3OVOMVW"}})},
      {"blank not followed by R", SmallFace({{'A', "12345  3OV QVW"}})},
      {"blank as an extent", SmallFace({{'A', "12345  3 VOMVW"}})},
      {"left extent right of the right", SmallFace({{'A', "12345  3VOOMVW"}})},
      {"byte outside ASCII", SmallFace({{'A', "12345  3OVO\xc3VW"}})},
      {"control character", SmallFace({{'A', "12345  3OVO\tVW"}})},
      {"NUL inside a record", SmallFace({{'A', std::string("12345  3OVO\0VW", 14)}})},
      {"text after a record", SmallFace({{'A', Record("OVOMVW") + "x"}})},
      {"H without points", SmallFace({{'H', Record("NV")}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(StrokeFont::Parse(c.text), nullptr);
  }
}

// A record long enough to be checked eight pairs at a time, with pen lifts
// among its points and the first and last coordinate characters in it.
std::string LongPairs() {
  std::string pairs = "NV!~~!";
  for (int i = 0; i < 21; ++i) {
    pairs += static_cast<char>('O' + i % 7);
    pairs += static_cast<char>('O' + (i * 3) % 7);
    if (i % 5 == 4) pairs += " R";
  }
  return pairs;
}

TEST(Parse, AnyBadCharacterOfALongRecordIsFound) {
  const std::string pairs = LongPairs();
  ASSERT_NE(StrokeFont::Parse(SmallFace({{'A', Record(pairs)}})), nullptr);
  // Every byte after the extents replaced by one that no point may hold,
  // wherever it falls in a step of eight pairs: a blank is only right
  // before an R, and an R after a blank only where a pair starts.
  for (std::size_t at = 2; at < pairs.size(); ++at) {
    for (const char bad : {' ', '\x7f', '\x80', '\xff', '\x1f', '\0'}) {
      if (pairs[at] == bad || (bad == ' ' && at % 2 == 0 && pairs[at + 1] == 'R')) continue;
      std::string damaged = pairs;
      damaged[at] = bad;
      SCOPED_TRACE(::testing::Message() << "byte " << at << " = " << static_cast<int>(bad));
      EXPECT_EQ(StrokeFont::Parse(SmallFace({{'A', Record(damaged)}})), nullptr);
    }
  }
}

TEST(Parse, TopAndBottomComeFromPointsWhereverTheyStand) {
  // A face wholly below or wholly above y = 0: its H, and an 'A' of filler
  // points and pen lifts with one highest or one lowest point at each pair
  // in turn; every other glyph is blank. Neither a pen lift (" R", which
  // reads as y = 0) nor an x character may count as a point's y.
  struct Case {
    std::string_view what;
    std::string h;
    char filler_y;
    char top_y;
    char bottom_y;
    int ascent_with_top, descent_with_top, ascent_with_bottom, descent_with_bottom;
  };
  // clang-format off
  const Case cases[] = {
      // H +2 to +8 (the baseline +8), filler +4, the extremes +1 and +16.
      {"below the origin", Record("NVRTRZ"), 'V', 'S', 'b', 7, 0, 6, 8},
      // H -11 to -4 (the baseline -4), filler -6, the extremes -16 and -1.
      {"above the origin", Record("NVRGRN"), 'L', 'B', 'Q', 12, 0, 7, 3},
  };
  // clang-format on
  for (const Case& c : cases) {
    for (const std::size_t length : {std::size_t{3}, std::size_t{9}, std::size_t{20}}) {
      std::string pairs = "NV";
      for (std::size_t i = 0; i < length; ++i) {
        pairs += i % 3 == 1 ? std::string(" R") : std::string{i % 2 == 0 ? 'A' : 'c', c.filler_y};
      }
      for (std::size_t i = 0; i < length; ++i) {
        if (i % 3 == 1) continue;
        SCOPED_TRACE(::testing::Message() << c.what << ", " << length << " pairs, the extreme at pair " << i);
        std::string top = pairs;
        top[3 + 2 * i] = c.top_y;
        std::string bottom = pairs;
        bottom[3 + 2 * i] = c.bottom_y;
        const auto face = [&c](const std::string& a) {
          return StrokeFont::Parse(SmallFace({{'H', c.h}, {'.', Record("NV")}, {'A', Record(a)}}));
        };
        const std::unique_ptr<StrokeFont> high = face(top);
        const std::unique_ptr<StrokeFont> low = face(bottom);
        ASSERT_NE(high, nullptr);
        ASSERT_NE(low, nullptr);
        EXPECT_EQ(high->Ascent(), c.ascent_with_top);
        EXPECT_EQ(high->Descent(), c.descent_with_top);
        EXPECT_EQ(low->Ascent(), c.ascent_with_bottom);
        EXPECT_EQ(low->Descent(), c.descent_with_bottom);
      }
    }
  }
}

TEST(Parse, CutsOfTheGothicFileAreRejected) {
  const std::string whole = ReadWhole(kGothicFile);
  ASSERT_FALSE(whole.empty());
  ASSERT_EQ(whole.back(), '\n');
  // Without its last line break the file is still whole; any shorter cut
  // loses data. Every cut in the first and last records' stretch, a sample
  // of those between.
  for (std::size_t size = 0; size + 1 < whole.size(); size += (size < 300 || size + 300 > whole.size()) ? 1 : 37) {
    if (StrokeFont::Parse(std::string_view(whole).substr(0, size)) != nullptr) {
      ADD_FAILURE() << "a cut at " << size << " bytes parsed";
      break;
    }
  }
}

TEST(Parse, RandomDamageNeverReadsOutOfBounds) {
  // Each damaged copy sits in its own allocation so that the sanitizers see
  // any read past its end; whatever parses must also lay out.
  const std::string whole = ReadWhole(kGothicFile);
  std::mt19937 random(20261223);
  std::string all;
  for (int code = 0; code < 256; ++code) all += static_cast<char>(code);
  for (int round = 0; round < 300; ++round) {
    std::string damaged = whole;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = random() % damaged.size();
      switch (random() % 3) {
        case 0:
          damaged[at] = static_cast<char>(random() % 256);
          break;
        case 1:
          damaged.erase(at, 1 + random() % 8);
          break;
        default:
          damaged.insert(at, 1, "\n R0~ 9"[random() % 7]);
          break;
      }
    }
    const std::unique_ptr<char[]> exact(new char[damaged.size()]);
    std::copy(damaged.begin(), damaged.end(), exact.get());
    const std::unique_ptr<StrokeFont> font = StrokeFont::Parse(std::string_view(exact.get(), damaged.size()));
    if (font) testing::LaidOut(*font, 0, 0, all, 10);
  }
}

using FontFile = testing::TemporaryFolder;

TEST_F(FontFile, MissingOrNotARegularFileGivesNoFont) {
  EXPECT_EQ(ReadStrokeFontFile(Path("absent.jhf")), nullptr);
  EXPECT_EQ(ReadStrokeFontFile(Folder()), nullptr);
  // A FIFO with no writer: refused at once, not waited on.
  const std::filesystem::path fifo = Path("fifo.jhf");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ReadStrokeFontFile(fifo), nullptr);
}

TEST_F(FontFile, SizeLimitIsSixtyFourKibibytes) {
  const std::string face = ReadWhole(kGothicFile);
  ASSERT_LT(face.size(), 64u * 1024);
  // Trailing line breaks are allowed, so padding with them changes only the size.
  const std::string at_limit = face + std::string(64 * 1024 - face.size(), '\n');
  EXPECT_NE(ReadStrokeFontFile(Write("at-limit.jhf", at_limit)), nullptr);
  EXPECT_EQ(ReadStrokeFontFile(Write("over-limit.jhf", at_limit + "\n")), nullptr);
}

}  // namespace
}  // namespace slopewright
