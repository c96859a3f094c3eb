/*
 * Places the picture in a window and paints it there, either in whole squares or smoothly reduced.
 * DrawPicture clears the rows first, asks PlacePicture for the rectangle and hands it to DrawFit
 * or DrawExact. DrawFit does no clipping, so it is used only when the rectangle lies within the
 * rows; DrawExact cuts off what hangs over the right and bottom. ChooseScaling measures the same
 * exact placement that would be drawn.
 */
#include "hosts/window/layout/PictureScaling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace slopewright {

namespace {

constexpr int kWidth = Framebuffer::kWidth;
constexpr int kHeight = Framebuffer::kHeight;

int WholeFactor(int window_width, int window_height) {
  // The smaller of the two ratios, rounded down: 1920 x 1080 gives min(3, 2) = 2. A window smaller
  // than the picture would give 0, hence the floor of 1.
  return std::max(1, std::min(window_width / kWidth, window_height / kHeight));
}

// For one window pixel along an axis: the two picture pixels it blends and
// the second one's weight, in 256ths.
struct Tap {
  int first;
  int second;
  std::uint32_t weight;
};

// The taps along an axis of `source` picture pixels drawn over `length`
// window pixels: bilinear sampling of the picture enlarged by the next whole
// factor up (where its texels are whole squares of one colour).
std::vector<Tap> SharpBilinearTaps(int source, int length) {
  // Rounded up, so the enlarged picture is never smaller than the target. 640 over 1024 gives
  // factor 2, and 1280 / 1024 = 1.25 texels for each window pixel.
  const int factor = std::max(1, (length + source - 1) / source);
  const double enlarged_per_pixel = static_cast<double>(factor) * source / length;
  std::vector<Tap> taps(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) {
    // The window pixel's centre among the enlarged texels' centres.
    const double at = std::max(0.0, (i + 0.5) * enlarged_per_pixel - 0.5);
    const int texel = static_cast<int>(at);
    const int next = std::min(texel + 1, factor * source - 1);
    const auto weight = static_cast<std::uint32_t>(std::lround((at - texel) * 256.0));
    // Dividing by the factor turns texels back into picture pixels. In the 640 to 1024 case,
    // window pixel 0 falls at 0.125 between texels 0 and 1, both of picture pixel 0, so it stays
    // pure; pixel 1 falls at 1.375 between texels 1 and 2, so it blends picture pixels 0 and 1
    // with weight 96.
    taps[static_cast<std::size_t>(i)] = {texel / factor, next / factor, weight};
  }
  return taps;
}

// a + (b - a) * weight / 256 in each of the four bytes.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  if (a == b || weight == 0) return a;
  // Rounding in SharpBilinearTaps can bring a weight up to a full 256.
  if (weight >= 256) return b;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t from = (a >> shift) & 0xFF;
    const std::uint32_t to = (b >> shift) & 0xFF;
    // The two weights sum to 256 and 128 rounds to nearest, so a byte stays within 255 and cannot
    // carry into its neighbour. From 0 to 255 at weight 96 gives 96.
    out |= ((from * (256 - weight) + to * weight + 128) >> 8) << shift;
  }
  return out;
}

void DrawExact(const Framebuffer& picture, const std::array<std::uint32_t, 16>& colours, const Placement& place,
               PixelRows rows) {
  const int factor = std::max(1, place.width / kWidth);
  std::array<std::uint8_t, kWidth> source_row{};
  const std::uint8_t* source = source_row.data();
  for (int y = 0; y < place.height && place.top + y < rows.height; ++y) {
    std::uint32_t* row = rows.pixels + static_cast<std::ptrdiff_t>(place.top + y) * rows.pitch + place.left;
    // Each picture row is unpacked once and reused for the factor window rows it covers; y starts
    // at 0, so the buffer is filled before its first use.
    if (y % factor == 0) picture.UnpackRow(y / factor, source_row);
    const int columns = std::min(place.width, rows.width - place.left);
    for (int x = 0; x < columns; ++x) row[x] = colours[source[x / factor] & 0x0F];
  }
}

void DrawFit(const Framebuffer& picture, const std::array<std::uint32_t, 16>& colours, const Placement& place,
             PixelRows rows) {
  const std::vector<Tap> across = SharpBilinearTaps(kWidth, place.width);
  const std::vector<Tap> down = SharpBilinearTaps(kHeight, place.height);
  // The two picture rows blended, unpacked again only when the taps move on.
  std::array<std::uint8_t, kWidth> upper_row{};
  std::array<std::uint8_t, kWidth> lower_row{};
  const std::uint8_t* upper = upper_row.data();
  const std::uint8_t* lower = lower_row.data();
  // No tap names row -1, so the first window row unpacks both buffers.
  int upper_y = -1;
  int lower_y = -1;
  for (int y = 0; y < place.height; ++y) {
    const Tap& v = down[static_cast<std::size_t>(y)];
    if (v.first != upper_y) {
      upper_y = v.first;
      picture.UnpackRow(upper_y, upper_row);
    }
    if (v.second != lower_y) {
      lower_y = v.second;
      picture.UnpackRow(lower_y, lower_row);
    }
    std::uint32_t* row = rows.pixels + static_cast<std::ptrdiff_t>(place.top + y) * rows.pitch + place.left;
    for (int x = 0; x < place.width; ++x) {
      const Tap& h = across[static_cast<std::size_t>(x)];
      const std::uint32_t top = Blend(colours[upper[h.first] & 0x0F], colours[upper[h.second] & 0x0F], h.weight);
      const std::uint32_t bottom = Blend(colours[lower[h.first] & 0x0F], colours[lower[h.second] & 0x0F], h.weight);
      row[x] = Blend(top, bottom, v.weight);
    }
  }
}

}  // namespace

Placement PlacePicture(Scaling scaling, int window_width, int window_height) {
  int width = 0;
  int height = 0;
  // Fit cannot shrink the picture: a window too small in either direction is placed as exact, at 1
  // x.
  if (scaling == Scaling::kExact || window_width < kWidth || window_height < kHeight) {
    const int factor = WholeFactor(window_width, window_height);
    width = kWidth * factor;
    height = kHeight * factor;
  } else if (window_width * kHeight <= window_height * kWidth) {
    width = window_width;
    height = window_width * kHeight / kWidth;
  } else {
    // The window is wider than 4:3, so its height decides: 1366 x 768 gives 1024 x 768, with left
    // at 171.
    height = window_height;
    width = window_height * kWidth / kHeight;
  }
  return {std::max(0, (window_width - width) / 2), std::max(0, (window_height - height) / 2), width, height};
}

Scaling ChooseScaling(int window_width, int window_height) {
  const Placement exact = PlacePicture(Scaling::kExact, window_width, window_height);
  const auto covered = static_cast<std::int64_t>(exact.width) * exact.height;
  const auto window = static_cast<std::int64_t>(window_width) * window_height;
  // At 1920 x 1080 exact covers 1280 x 960 = 1,228,800 of 2,073,600 pixels, more than half, so it
  // is chosen.
  return 2 * covered >= window ? Scaling::kExact : Scaling::kFit;
}

void DrawPicture(const Framebuffer& picture, Scaling scaling, const std::array<std::uint32_t, 16>& colours,
                 PixelRows rows) {
  for (int y = 0; y < rows.height; ++y) {
    std::fill_n(rows.pixels + static_cast<std::ptrdiff_t>(y) * rows.pitch, rows.width, colours[0]);
  }
  const Placement place = PlacePicture(scaling, rows.width, rows.height);
  const bool fits = place.width <= rows.width && place.height <= rows.height;
  if (scaling == Scaling::kFit && fits) {
    DrawFit(picture, colours, place, rows);
  } else {
    DrawExact(picture, colours, place, rows);
  }
}

}  // namespace slopewright
