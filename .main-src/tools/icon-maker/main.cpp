// Build step: cuts a square out of a picture the replay tool wrote and scales
// it up by a whole factor, each source pixel becoming a FACTOR x FACTOR block
// (nearest neighbour, so the icon keeps the picture's crisp pixels and its 16
// colours). The square is SIDE pixels wide with its top-left pixel at (X, Y);
// it must lie inside the picture. The result is SIDE * FACTOR pixels square.
//
// Usage: icon-maker INPUT.png X Y SIDE FACTOR OUTPUT.png
#include <png.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "icon-maker: %s\n", message.c_str());
  std::exit(1);
}

struct Picture {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  std::vector<png_byte> rgb;  // rows top to bottom, 3 bytes per pixel
};

Picture Read(const char* path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path) == 0) Fail(std::string("cannot read ") + path);
  image.format = PNG_FORMAT_RGB;
  Picture picture{image.width, image.height, std::vector<png_byte>(PNG_IMAGE_SIZE(image))};
  if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0)
    Fail(std::string("cannot decode ") + path + ": " + image.message);
  return picture;
}

void Write(const char* path, const Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = picture.width;
  image.height = picture.height;
  image.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&image, path, 0, picture.rgb.data(), 0, nullptr) == 0)
    Fail(std::string("cannot write ") + path + ": " + image.message);
}

png_uint_32 Number(std::string_view text, const char* what) {
  png_uint_32 value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) Fail(std::string("bad ") + what + ": " + text.data());
  return value;
}

Picture CutAndScale(const Picture& source, png_uint_32 x, png_uint_32 y, png_uint_32 side, png_uint_32 factor) {
  Picture icon{side * factor, side * factor, std::vector<png_byte>(std::size_t{side} * factor * side * factor * 3)};
  for (png_uint_32 row = 0; row < icon.height; ++row) {
    for (png_uint_32 column = 0; column < icon.width; ++column) {
      const std::size_t from = ((std::size_t{y} + row / factor) * source.width + x + column / factor) * 3;
      const std::size_t to = (std::size_t{row} * icon.width + column) * 3;
      for (int channel = 0; channel < 3; ++channel) icon.rgb[to + channel] = source.rgb[from + channel];
    }
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) Fail("usage: icon-maker INPUT.png X Y SIDE FACTOR OUTPUT.png");
  const Picture source = Read(argv[1]);
  const png_uint_32 x = Number(argv[2], "X");
  const png_uint_32 y = Number(argv[3], "Y");
  const png_uint_32 side = Number(argv[4], "SIDE");
  const png_uint_32 factor = Number(argv[5], "FACTOR");
  if (side == 0 || factor == 0) Fail("SIDE and FACTOR must be positive");
  if (x + side > source.width || y + side > source.height) Fail("the square leaves the picture");
  Write(argv[6], CutAndScale(source, x, y, side, factor));
  return 0;
}
