// The enlarged PNG: every picture pixel becomes a square of the same colour,
// in the right place, including the odd columns that share a byte.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <vector>

#include "files/PngImage.h"
#include "screen/Framebuffer.h"
#include "screen/Palette.h"

namespace slopewright {
namespace {

TEST(ScaledPng, EachPixelBecomesASquareOfItsColour) {
  Framebuffer picture;
  // A pattern where neighbours differ in both directions and every colour shows.
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x) picture.Plot(x, y, static_cast<std::uint8_t>((x * 3 + y * 5) % 16));
  }
  for (int scale : {2, 3}) {
    SCOPED_TRACE(scale);
    const std::vector<std::uint8_t> png = EncodeScaledPng(picture, scale);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    ASSERT_EQ(image.width, static_cast<png_uint_32>(Framebuffer::kWidth * scale));
    ASSERT_EQ(image.height, static_cast<png_uint_32>(Framebuffer::kHeight * scale));
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    int wrong = 0;
    for (int y = 0; y < Framebuffer::kHeight * scale; ++y) {
      for (int x = 0; x < Framebuffer::kWidth * scale; ++x) {
        const std::uint32_t colour = kPalette[picture.At(x / scale, y / scale)];
        const std::size_t at = (static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 3;
        const std::uint32_t got = (std::uint32_t{rgb[at]} << 16) | (std::uint32_t{rgb[at + 1]} << 8) | rgb[at + 2];
        if (got != colour && ++wrong <= 3) ADD_FAILURE() << "pixel " << x << "," << y;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace slopewright
