#include "hosts/window/layout/WordBands.h"

#include <algorithm>
#include <cstdint>

namespace slopewright {

namespace {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
// A side band holds at least this many characters a line.
constexpr int kSideColumns = 16;
// A band below holds this many lines (each group's parts a quarter line
// apart): the reason after an error, or three keys.
constexpr int kBottomLines = 4;

// Screens up to 2159 pixels high letter at 1 x (16 pixels, the console's
// own size on a 768-line screen), 4K ones at 2 x.
int GlyphScale(int height) { return std::max(1, height / 1080); }

Placement Placed(Scaling scaling, const Placement& area) {
  Placement place = PlacePicture(scaling, area.width, area.height);
  place.left += area.left;
  place.top += area.top;
  return place;
}

// The picture's area where it fits its area whole, else 0 (a screen too
// small to letter beside or below the picture at 1 x).
std::int64_t AreaIfWhole(const WordBandLayout& layout) {
  const Placement& area = layout.picture_area;
  const Placement& place = layout.picture;
  if (place.width > area.width || place.height > area.height) return 0;
  return std::int64_t{place.width} * place.height;
}

WordBandLayout BesidePicture(Scaling scaling, int width, int height, int scale) {
  const int margin = kGlyphWidth * scale;
  const int band = kSideColumns * kGlyphWidth * scale + 2 * margin;
  WordBandLayout layout;
  layout.glyph_scale = scale;
  layout.picture_area = {band, 0, std::max(0, width - 2 * band), height};
  layout.picture = Placed(scaling, layout.picture_area);
  const int right = layout.picture.left + layout.picture.width;
  layout.now_band = {margin, margin, layout.picture.left - 2 * margin, height - 2 * margin};
  layout.keys_band = {right + margin, margin, width - right - 2 * margin, height - 2 * margin};
  return layout;
}

WordBandLayout BelowPicture(Scaling scaling, int width, int height, int scale) {
  const int margin = kGlyphWidth * scale;
  const int band = kBottomLines * kGlyphHeight * scale + 2 * margin;
  WordBandLayout layout;
  layout.glyph_scale = scale;
  layout.picture_area = {0, 0, width, std::max(0, height - band)};
  layout.picture = Placed(scaling, layout.picture_area);
  // The two groups under the picture's two halves.
  const int left = layout.picture.left + margin;
  const int half = (layout.picture.width - 3 * margin) / 2;
  const int top = layout.picture_area.height + margin;
  layout.now_band = {left, top, half, band - 2 * margin};
  layout.keys_band = {left + half + margin, top, half, band - 2 * margin};
  return layout;
}

}  // namespace

WordBandLayout LayOutWordBands(Scaling scaling, int width, int height) {
  const int scale = GlyphScale(height);
  const WordBandLayout beside = BesidePicture(scaling, width, height, scale);
  const WordBandLayout below = BelowPicture(scaling, width, height, scale);
  const std::int64_t beside_area = AreaIfWhole(beside);
  const std::int64_t below_area = AreaIfWhole(below);
  if (beside_area == 0 && below_area == 0) {
    // No words, rather than words over the picture.
    const Placement whole{0, 0, width, height};
    return {whole, Placed(scaling, whole), {}, {}, scale};
  }
  return beside_area >= below_area ? beside : below;
}

PixelRows RowsWithin(PixelRows rows, const Placement& area) {
  return {rows.pixels + static_cast<std::ptrdiff_t>(area.top) * rows.pitch + area.left, area.width, area.height,
          rows.pitch};
}

}  // namespace slopewright
