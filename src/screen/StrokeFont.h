// The Gothic stroked font (font 4): glyphs for ASCII 32-127 read from a
// Hershey font file (.jhf), laid out as line segments for the surface to draw.
//
// Font units: x to the right, y downwards, as in the file. The baseline is
// the bottom of the capital H (+9 in the Gothic English face); the ascent is
// how far the highest point of any glyph rises above it and the descent how
// far the lowest point of any glyph falls below it (25 and 7 in that face),
// so ascent + descent is the font's whole height.
//
// Scaling: size 1-10 multiplies font units by 3/5, 2/3, 3/4, 1, 4/3, 5/3, 2,
// 5/2, 3, 4 (below 1 as size 1, above 10 as size 10); size 4 is one font unit
// per pixel. Every scaled quantity is truncated toward zero on its own.
//
// Codes outside 32-127 draw nothing and take the room of a blank, so the
// text after them stays where it would be.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace slopewright {

// One stroke piece in screen pixels, both ends included.
struct StrokeSegment {
  int x1;
  int y1;
  int x2;
  int y2;
  friend bool operator==(const StrokeSegment&, const StrokeSegment&) = default;
};

class StrokeFont {
 public:
  static constexpr int kFirstCode = 32;
  static constexpr int kGlyphCount = 96;  // ASCII 32-127

  // Reads the text of a .jhf file holding exactly 96 glyph records, in code
  // order from 32. A record is a 5-character glyph number, a 3-character
  // count of coordinate pairs, then that many pairs, which may run over line
  // breaks; the first pair is the left and right extent, " R" lifts the pen,
  // and each other character is its code minus 'R'. Line ends may be LF or
  // CR LF, and blank lines may stand before and after the records. Anything
  // else (a short record, a stray character, a missing capital H, too few or
  // too many records) gives nullptr. Never reads outside `text`.
  static std::unique_ptr<StrokeFont> Parse(std::string_view text);

  // A glyph of a text as it is drawn: its code (32-127), the pen position
  // of its left extent, and the baseline.
  struct GlyphPlace {
    int code;
    int pen;
    int baseline;
  };

  // Where each glyph of `text` at `size` goes, in order, replacing what
  // `places` held: the first glyph's left extent at x, the baseline at
  // y + (ascent + descent) * factor; after each glyph the pen moves on by
  // (right - left) * factor. Codes without a glyph only move the pen.
  void PlaceInto(std::vector<GlyphPlace>& places, int x, int y, std::string_view text, int size) const;

  // The segments of the glyph for `code` (32-127) at `size` with its pen
  // and the baseline at 0, replacing what `segments` held. A glyph point
  // (px, py) lands at (px - left) * factor, (py - the font's baseline) *
  // factor; consecutive points of a stroke give one segment each, and a
  // stroke of one point gives a segment of length zero. A placed glyph's
  // segments are these moved by its pen and baseline. Example at size 4
  // with the Gothic face: "-" placed at (0, 0) has its pen at 0 and its
  // baseline at 32, and its one segment (4, -9)-(22, -9) lands at
  // (4, 23)-(22, 23).
  void GlyphInto(std::vector<StrokeSegment>& segments, int code, int size) const;

  // Heights above and below the baseline in font units.
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }

 private:
  // A glyph's extents and where its points stand in Pairs(): `count` pairs of
  // characters from `first`, each a point (its codes minus 'R') or " R",
  // which lifts the pen. The pairs are kept as the file has them, so reading
  // a face is a check and a copy, with nothing made per point.
  struct Glyph {
    std::uint32_t first = 0;
    std::uint16_t count = 0;
    std::int8_t left = 0;
    std::int8_t right = 0;
  };

  StrokeFont() = default;

  void AppendGlyph(std::vector<StrokeSegment>& segments, const GlyphPlace& place, int size) const;

  const std::uint8_t* Pairs() const { return big_pairs_.empty() ? held_pairs_.data() : big_pairs_.data(); }

  // Every glyph's pairs, one glyph after another. A face whose pairs fit
  // (the Gothic face has 9,020 bytes of them) keeps them inside the font, so
  // that the font is one block of memory: once dropped it leaves no small
  // block behind to split the free memory around it, which the PNG
  // encoder's buffers then need. Larger faces keep them in big_pairs_.
  static constexpr std::size_t kHeldPairBytes = 9216;

  std::array<Glyph, kGlyphCount> glyphs_;
  std::array<std::uint8_t, kHeldPairBytes> held_pairs_;  // not zeroed: only what Parse wrote is read
  std::vector<std::uint8_t> big_pairs_;
  int baseline_ = 0;
  int ascent_ = 0;
  int descent_ = 0;
};

using StrokeFontLoader = std::function<std::unique_ptr<StrokeFont>()>;

}  // namespace slopewright
