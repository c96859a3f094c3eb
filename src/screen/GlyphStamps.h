// The stroked font's glyphs as stamps of pixels, each made the first time
// its glyph is drawn at a size. A stamp holds exactly the pixels that the
// glyph's segments (StrokeFont::GlyphInto) set when each is drawn as a line
// with both ends on the screen, so a glyph that lies wholly on the screen
// costs one pass over its rows of bits instead of all its strokes again.
// Lines are translation-invariant (each is stepped from the end that is
// lower on its longer extent), so one stamp serves every position.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "screen/Framebuffer.h"
#include "screen/StrokeFont.h"

namespace slopewright {

class GlyphStamps {
 public:
  // The stamps of one font: `font` must outlive them and stay the same.
  explicit GlyphStamps(const StrokeFont& font) : font_(font) {}

  // Stamps the glyph placed at `place` at `size` (1-10) in `colour` and
  // returns true, when every pixel of it lies on the screen; otherwise
  // draws nothing and returns false, and the glyph is for the caller to
  // draw stroke by stroke with clipping.
  bool Draw(Framebuffer& picture, const StrokeFont::GlyphPlace& place, int size, std::uint8_t colour);

 private:
  // A stamp's box around the pen and the baseline, inclusive, and its rows
  // of bits, `stride` bytes each from bits_[first], top row first (the
  // high bit of a row's first byte is the box's left column).
  struct Stamp {
    bool made = false;
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = -1;
    std::int16_t bottom = -1;
    std::int16_t stride = 0;
    std::uint32_t first = 0;
  };
  using SizeStamps = std::array<Stamp, StrokeFont::kGlyphCount>;

  void Make(Stamp& stamp, int code, int size);

  const StrokeFont& font_;
  // One table for each size, made when the size is first drawn.
  std::array<std::unique_ptr<SizeStamps>, 10> sizes_;
  std::vector<std::uint8_t> bits_;
  std::vector<StrokeSegment> segments_;  // scratch room for making a stamp
};

}  // namespace slopewright
