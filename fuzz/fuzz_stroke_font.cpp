// Fuzzes the stroked-font file parser with arbitrary file text. A font that
// parses is placed at every size with every byte and each placed glyph's
// strokes are made, as the surface would make them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "screen/StrokeFont.h"

using namespace slopewright;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::unique_ptr<StrokeFont> font = StrokeFont::Parse(text);
  if (!font) return 0;
  std::string every_code;
  for (int code = 0; code < 256; ++code) every_code += static_cast<char>(code);
  std::vector<StrokeFont::GlyphPlace> places;
  std::vector<StrokeSegment> segments;
  const auto strokes = [&](int x, int y, std::string_view line, int size_index) {
    font->PlaceInto(places, x, y, line, size_index);
    for (const StrokeFont::GlyphPlace& place : places) font->GlyphInto(segments, place.code, size_index);
  };
  for (int size_index = 0; size_index <= 11; ++size_index) {
    strokes(-32768, 32767, every_code, size_index);
    strokes(320, 240, "Slopewright", size_index);
  }
  return 0;
}
