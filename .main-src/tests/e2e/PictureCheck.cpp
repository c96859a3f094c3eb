// Compares a window dump made by xwd (or a PNG) with a PNG, pixel by pixel,
// with no image library beyond libpng: the dump is a short header and raw
// pixels.
//
//   e2e-picture-check SHOT.xwd|SHOT.png EXPECTED.png
//
// Exit status 0 when both are the same size and every pixel has the same
// colour; 1 when they differ (the first difference is described); 2 when a
// file cannot be read.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// Both readers reduce their input to this form, so main can compare a dump and a PNG without
// knowing where either came from. The pixel at (x, y) is rgb[y * width + x], with no padding
// between rows and no alpha.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row
};

// Used for the header fields, which are read most significant byte first whatever byte order the
// pixels have. The caller must make sure that four bytes exist from `at`.
std::uint32_t BigEndian32(const std::vector<unsigned char>& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
         std::uint32_t{bytes[at + 3]};
}

// The colour channel under `mask`, scaled to 8 bits.
std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  // Without this return the loop below would never find a set bit.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  // Mask 0xF800 gives shift 11 and max 31, so a full channel becomes 31 * 255 / 31 = 255 and a
  // value of 16 becomes 131, rounded down.
  const std::uint32_t max = mask >> shift;
  return ((pixel & mask) >> shift) * 255 / max;
}

// A ZPixmap dump of a TrueColor window, 24 or 32 bits per pixel.
std::optional<Picture> ReadXwd(const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A file that can't be opened leaves the vector empty and also ends here. The highest field read
  // below, 19, ends at byte 80, so every header read stays in range.
  if (bytes.size() < 100) return std::nullopt;
  auto field = [&bytes](int index) { return BigEndian32(bytes, static_cast<std::size_t>(index) * 4); };
  const std::uint32_t header_size = field(0);
  const std::uint32_t format = field(2);
  const int width = static_cast<int>(field(4));
  const int height = static_cast<int>(field(5));
  const std::uint32_t byte_order = field(7);  // 0: least significant byte first
  const std::uint32_t bits_per_pixel = field(11);
  const std::uint32_t bytes_per_line = field(12);
  const std::uint32_t red_mask = field(14);
  const std::uint32_t green_mask = field(15);
  const std::uint32_t blue_mask = field(16);
  const std::uint32_t colours = field(19);
  if (format != 2 || (bits_per_pixel != 32 && bits_per_pixel != 24)) return std::nullopt;
  // The pixels start after the header and the colour map, whose entries take 12 bytes each: a
  // 100-byte header with 256 entries puts them at 3172.
  const std::size_t data = header_size + colours * 12;
  if (bytes.size() < data + static_cast<std::size_t>(bytes_per_line) * static_cast<std::size_t>(height))
    return std::nullopt;

  Picture picture{width, height, {}};
  const std::size_t bytes_per_pixel = bits_per_pixel / 8;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Rows are stepped by bytes_per_line because they may be padded: at 24 bits with 16-byte
      // lines, pixel (2, 1) is at data + 16 + 6.
      const std::size_t at =
          data + static_cast<std::size_t>(y) * bytes_per_line + static_cast<std::size_t>(x) * bytes_per_pixel;
      std::uint32_t pixel = 0;
      for (std::size_t k = 0; k < bytes_per_pixel; ++k) {
        // Bytes 11 22 33 44 (hex) make 0x44332211 when byte_order is 0 and 0x11223344 otherwise.
        const std::size_t shift = byte_order == 0 ? k : bytes_per_pixel - 1 - k;
        pixel |= std::uint32_t{bytes[at + k]} << (8 * shift);
      }
      picture.rgb.push_back(Channel(pixel, red_mask) << 16 | Channel(pixel, green_mask) << 8 |
                            Channel(pixel, blue_mask));
    }
  }
  return picture;
}

std::optional<Picture> ReadPng(const char* path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return std::nullopt;
  // The format must be set before PNG_IMAGE_SIZE, which works out the buffer size from it.
  // Whatever the file stores, libpng then delivers three bytes per pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return std::nullopt;
  Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    picture.rgb.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
  }
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: e2e-picture-check SHOT.xwd|SHOT.png EXPECTED.png\n");
    return 2;
  }
  const std::string shot_path = argv[1];
  // The match is case-sensitive, and any other name is read as a dump.
  const bool shot_is_png = shot_path.size() > 4 && shot_path.substr(shot_path.size() - 4) == ".png";
  const std::optional<Picture> shot = shot_is_png ? ReadPng(argv[1]) : ReadXwd(argv[1]);
  const std::optional<Picture> expected = ReadPng(argv[2]);
  if (!shot || !expected) {
    std::fprintf(stderr, "e2e-picture-check: cannot read %s\n", shot ? argv[2] : argv[1]);
    return 2;
  }
  // Equal sizes let one index address both pictures in the loop below.
  if (shot->width != expected->width || shot->height != expected->height) {
    std::printf("size differs: window %dx%d, expected %dx%d\n", shot->width, shot->height, expected->width,
                expected->height);
    return 1;
  }
  long differing = 0;
  std::string first;
  for (int y = 0; y < shot->height; ++y) {
    for (int x = 0; x < shot->width; ++x) {
      const std::size_t i =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(shot->width) + static_cast<std::size_t>(x);
      if (shot->rgb[i] == expected->rgb[i]) continue;
      // The old count is tested, so only the first difference in row order is described while the
      // rest are just counted.
      if (differing++ == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "first at (%d, %d): window #%06X, expected #%06X", x, y, shot->rgb[i],
                      expected->rgb[i]);
        first = text;
      }
    }
  }
  if (differing == 0) return 0;
  std::printf("%ld pixels differ; %s\n", differing, first.c_str());
  return 1;
}
