// A whole text of a stroked font as one list of segments in screen pixels:
// each glyph where StrokeFont::PlaceInto puts it, its segments from
// StrokeFont::GlyphInto moved by its pen and baseline, as the surface
// draws them. Tests compare these lists instead of pictures.
#pragma once

#include <string_view>
#include <vector>

#include "screen/StrokeFont.h"

namespace slopewright::testing {

inline std::vector<StrokeSegment> LaidOut(const StrokeFont& font, int x, int y, std::string_view text, int size) {
  std::vector<StrokeFont::GlyphPlace> places;
  font.PlaceInto(places, x, y, text, size);
  std::vector<StrokeSegment> segments;
  std::vector<StrokeSegment> glyph;
  for (const StrokeFont::GlyphPlace& place : places) {
    font.GlyphInto(glyph, place.code, size);
    for (const StrokeSegment& s : glyph) {
      segments.push_back({place.pen + s.x1, place.baseline + s.y1, place.pen + s.x2, place.baseline + s.y2});
    }
  }
  return segments;
}

}  // namespace slopewright::testing
