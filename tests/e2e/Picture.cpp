/*
 * Turns window dumps, raw window pixels and PNG files into one form, rows of 0xRRGGBB values, and
 * compares two such pictures. ReadXwd only decodes a header and leaves the pixels to
 * FromRawPixels, while ReadPng lets libpng decode. For a comparison, PictureRectangle places the
 * expected picture in the window and Expected then gives the colour wanted at each window pixel.
 * Shows and Difference call each other, but Difference asks only for kSame, which Shows settles by
 * itself, so the calls end.
 */
#include "Picture.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace slopewright::e2e {

namespace {

// Checks no bounds: the caller must have at least four bytes from `at` on.
std::uint32_t BigEndian32(const std::vector<unsigned char>& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
         std::uint32_t{bytes[at + 3]};
}

// A colour channel of a pixel: the bits under a mask, scaled to 8 bits.
class Channel {
 public:
  explicit Channel(std::uint32_t mask) : mask_(mask) {
    // An empty mask has no set bit, so the loop below would not find one to stop at.
    if (mask == 0) return;
    while (((mask >> shift_) & 1) == 0) ++shift_;
    // The largest value the channel can hold, if the mask's bits are contiguous: 0x3FF00000 gives
    // shift 20 and maximum 1023.
    max_ = mask >> shift_;
  }
  // The division rounds down, and a full channel becomes exactly 255: with a maximum of 1023, 1023
  // gives 255 and 512 gives 127.
  std::uint32_t Of(std::uint32_t pixel) const { return ((pixel & mask_) >> shift_) * 255 / max_; }

 private:
  std::uint32_t mask_;
  int shift_ = 0;
  std::uint32_t max_ = 1;  // a missing channel reads as 0
};

// The colour the shot must have at (x, y), or nothing where any colour will do.
using Expectation = std::optional<std::uint32_t>;

// In window pixels; left + width and top + height are the first column and row outside.
struct Rectangle {
  int left, top, width, height;
};

// Where the expected picture lies in the window. A 640x480 picture centred in an 800x600 window
// starts at (80, 60).
Rectangle PictureRectangle(Layout layout, const Picture& shot, const Picture& expected) {
  if (layout == Layout::kSame) return {0, 0, shot.width, shot.height};
  if (layout == Layout::kCentred) {
    return {(shot.width - expected.width) / 2, (shot.height - expected.height) / 2, expected.width, expected.height};
  }
  // Fitted: the full window width is tried first, and the full height is used when that is too
  // tall. A 640x480 picture in a 1000x600 window would be 750 high, so it becomes 800x600 with its
  // left edge at 100.
  int width = shot.width;
  int height = shot.width * expected.height / expected.width;
  if (height > shot.height) {
    height = shot.height;
    width = shot.height * expected.width / expected.height;
  }
  return {(shot.width - width) / 2, (shot.height - height) / 2, width, height};
}

// The three results differ in meaning: 0 demands black outside the rectangle, a colour demands
// exactly that colour, and nothing accepts whatever the window shows.
Expectation Expected(const Picture& expected, const Rectangle& place, int x, int y) {
  if (x < place.left || y < place.top || x >= place.left + place.width || y >= place.top + place.height) return 0u;
  // Clamping repeats the border pixels outwards, so a neighbour beyond the picture's edge can be
  // asked for without reading outside `rgb`.
  const auto at = [&expected](int px, int py) {
    px = std::clamp(px, 0, expected.width - 1);
    py = std::clamp(py, 0, expected.height - 1);
    return expected
        .rgb[static_cast<std::size_t>(py) * static_cast<std::size_t>(expected.width) + static_cast<std::size_t>(px)];
  };
  // Adding 0.5 maps the window pixel's centre, not its corner. At double size, the pixel at offset
  // 3 gives 3.5 * 640 / 1280 = 1.75, so picture column 1.
  const int px = static_cast<int>((x - place.left + 0.5) * expected.width / place.width);
  const int py = static_cast<int>((y - place.top + 0.5) * expected.height / place.height);
  const std::uint32_t colour = at(px, py);
  // Without scaling nothing can blend, so edges must match exactly too.
  if (place.width == expected.width && place.height == expected.height) return colour;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (at(px + dx, py + dy) != colour) return std::nullopt;
    }
  }
  return colour;
}

}  // namespace

std::optional<Layout> LayoutNamed(const std::string& name) {
  if (name == "same") return Layout::kSame;
  if (name == "centred") return Layout::kCentred;
  if (name == "fitted") return Layout::kFitted;
  return std::nullopt;
}

Picture FromRawPixels(const RawPixels& raw) {
  Picture picture{raw.width, raw.height, {}};
  picture.rgb.reserve(static_cast<std::size_t>(raw.width) * static_cast<std::size_t>(raw.height));
  const std::size_t bytes_per_pixel = static_cast<std::size_t>(raw.bits_per_pixel) / 8;
  // The usual window, 0x00RRGGBB in 32 bits least significant byte first:
  // taken whole rather than channel by channel.
  if (std::endian::native == std::endian::little && raw.bits_per_pixel == 32 && raw.least_significant_first &&
      raw.red_mask == 0xFF0000u && raw.green_mask == 0xFF00u && raw.blue_mask == 0xFFu) {
    // Sized in full here because rows are copied into place; the general path below appends
    // instead.
    picture.rgb.resize(static_cast<std::size_t>(raw.width) * static_cast<std::size_t>(raw.height));
    for (int y = 0; y < raw.height; ++y) {
      std::uint32_t* out = picture.rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(raw.width);
      // Copies width * 4 bytes rather than bytes_per_line, so padding at the end of a row stays
      // out of the picture.
      std::memcpy(out, raw.data + static_cast<std::size_t>(y) * raw.bytes_per_line,
                  static_cast<std::size_t>(raw.width) * 4);
      // The top byte belongs to no channel and may hold anything; left in, it would make equal
      // colours compare unequal.
      for (int x = 0; x < raw.width; ++x) out[x] &= 0xFFFFFFu;
    }
    return picture;
  }
  const Channel red(raw.red_mask);
  const Channel green(raw.green_mask);
  const Channel blue(raw.blue_mask);
  for (int y = 0; y < raw.height; ++y) {
    const unsigned char* row = raw.data + static_cast<std::size_t>(y) * raw.bytes_per_line;
    for (int x = 0; x < raw.width; ++x) {
      const unsigned char* bytes = row + static_cast<std::size_t>(x) * bytes_per_pixel;
      std::uint32_t pixel = 0;
      for (std::size_t k = 0; k < bytes_per_pixel; ++k) {
        // The bytes 12 34 56 (hex) become 0x563412 with the least significant first, and 0x123456
        // otherwise.
        const std::size_t shift = raw.least_significant_first ? k : bytes_per_pixel - 1 - k;
        pixel |= std::uint32_t{bytes[k]} << (8 * shift);
      }
      picture.rgb.push_back(red.Of(pixel) << 16 | green.Of(pixel) << 8 | blue.Of(pixel));
    }
  }
  return picture;
}

std::optional<Picture> ReadXwd(const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Also catches a file that could not be opened, which reads as empty. 100 bytes hold 25 fields,
  // enough for the highest one used, 19.
  if (bytes.size() < 100) return std::nullopt;
  // Header fields are read most significant byte first whatever `byte_order` says; that field
  // applies to the pixels.
  auto field = [&bytes](int index) { return BigEndian32(bytes, static_cast<std::size_t>(index) * 4); };
  const std::uint32_t header_size = field(0);
  const std::uint32_t format = field(2);
  const int width = static_cast<int>(field(4));
  const int height = static_cast<int>(field(5));
  const std::uint32_t byte_order = field(7);  // 0: least significant byte first
  const std::uint32_t bits_per_pixel = field(11);
  const std::uint32_t bytes_per_line = field(12);
  const std::uint32_t colours = field(19);
  if (format != 2 || (bits_per_pixel != 32 && bits_per_pixel != 24)) return std::nullopt;
  // The pixels follow the header and a colour table of 12 bytes an entry.
  const std::size_t data = header_size + colours * 12;
  if (bytes.size() < data + static_cast<std::size_t>(bytes_per_line) * static_cast<std::size_t>(height))
    return std::nullopt;
  return FromRawPixels({width, height, bytes.data() + data, bytes_per_line, static_cast<int>(bits_per_pixel),
                        byte_order == 0, field(14), field(15), field(16)});
}

std::optional<Picture> ReadPng(const char* path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return std::nullopt;
  // Set after the header is read and before the buffer is sized: it asks libpng for three bytes a
  // pixel, and PNG_IMAGE_SIZE depends on it.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return std::nullopt;
  Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    picture.rgb.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
  }
  return picture;
}

bool Shows(const Picture& shot, const Picture& expected, Layout layout) {
  if (layout == Layout::kSame) {
    return shot.width == expected.width && shot.height == expected.height && shot.rgb == expected.rgb;
  }
  return !Difference(shot, expected, layout);
}

std::optional<std::string> Difference(const Picture& shot, const Picture& expected, Layout layout) {
  // Identical pictures pass under every layout, which spares the pixel loop.
  if (Shows(shot, expected, Layout::kSame)) return std::nullopt;
  char text[128];
  if (layout == Layout::kSame && (shot.width != expected.width || shot.height != expected.height)) {
    std::snprintf(text, sizeof text, "size differs: window %dx%d, expected %dx%d", shot.width, shot.height,
                  expected.width, expected.height);
    return text;
  }
  const Rectangle place = PictureRectangle(layout, shot, expected);
  // Only kCentred can get here: the other layouts never place the picture outside the window.
  if (place.left < 0 || place.top < 0) {
    std::snprintf(text, sizeof text, "the window (%dx%d) is smaller than the picture", shot.width, shot.height);
    return text;
  }
  long differing = 0;
  std::string first;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const std::size_t i =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) + static_cast<std::size_t>(x);
      const Expectation wanted = Expected(expected, place, x, y);
      if (!wanted || shot.rgb[i] == *wanted) continue;
      // Counts every mismatch but describes just the first, going row by row from the top.
      if (differing++ == 0) {
        std::snprintf(text, sizeof text, "first at (%d, %d): window #%06X, expected #%06X", x, y, shot.rgb[i], *wanted);
        first = text;
      }
    }
  }
  if (differing == 0) return std::nullopt;
  return std::to_string(differing) + " pixels differ; " + first;
}

}  // namespace slopewright::e2e
