// The PNG of the picture, read back by the PNG library: 640 x 480, and every
// pixel the palette colour of its index (two pixels share a byte, so the
// order of the halves matters).
#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "platform/Framebuffer.h"
#include "platform/Palette.h"
#include "platform/PngImage.h"

namespace slopewright {
namespace {

TEST(PngImage, ReadsBackAsThePaletteColoursOfEveryPixel) {
  Framebuffer picture;
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x) picture.Plot(x, y, static_cast<std::uint8_t>((x * 7 + y * 3) % 16));
  }
  const std::vector<std::uint8_t> png = EncodePng(picture);
  ASSERT_FALSE(png.empty());

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 480u);
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;

  int wrong = 0;
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * Framebuffer::kWidth + static_cast<std::size_t>(x)) * 3;
      const std::uint32_t colour = (std::uint32_t{rgb[at]} << 16) | (std::uint32_t{rgb[at + 1]} << 8) | rgb[at + 2];
      if (colour != kPalette[picture.At(x, y)]) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace slopewright
