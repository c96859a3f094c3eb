// The PNG of the picture, read back by the PNG library: 640 x 480, and every
// pixel the palette colour of its index (two pixels share a byte, so the
// order of the halves matters), whatever the picture: rows of one colour,
// rows the same as the one above (for longer than the compressor's window),
// lines, text-like noise and pixels that all differ.
#include <gtest/gtest.h>
#include <png.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "files/PngImage.h"
#include "screen/Framebuffer.h"
#include "screen/Palette.h"

namespace slopewright {
namespace {

// The number of pixels of the PNG that are not the picture's colour.
int WrongPixels(const std::vector<std::uint8_t>& png, const Framebuffer& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 480u);
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
  int wrong = 0;
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (int x = 0; x < Framebuffer::kWidth; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * Framebuffer::kWidth + static_cast<std::size_t>(x)) * 3;
      const std::uint32_t colour = (std::uint32_t{rgb[at]} << 16) | (std::uint32_t{rgb[at + 1]} << 8) | rgb[at + 2];
      if (colour != kPalette[picture.At(x, y)] && ++wrong <= 3) ADD_FAILURE() << "pixel " << x << "," << y;
    }
  }
  return wrong;
}

struct PictureCase {
  std::string name;
  std::function<void(Framebuffer&)> draw;
};

TEST(PngImage, ReadsBackAsThePaletteColoursOfEveryPixel) {
  const std::vector<PictureCase> cases{
      {"black", [](Framebuffer&) {}},
      {"one colour that is not black, so no row is a run from the one above",
       [](Framebuffer& picture) { picture.Fill(0, 0, 639, 479, 9); }},
      {"bands of colours, some rows drawn pixel by pixel",
       [](Framebuffer& picture) {
         for (int band = 0; band < 16; ++band)
           picture.Fill(0, band * 30, 639, band * 30 + 29, static_cast<std::uint8_t>(band));
         for (int x = 0; x < 640; ++x) picture.Plot(x, 200, 3);
       }},
      {"a grid with a line across it and text-like noise",
       [](Framebuffer& picture) {
         for (int i = 0; i <= 20; ++i) {
           picture.PlotLine(i * 10, 0, i * 10, 200, 7);
           picture.PlotLine(0, i * 10, 200, i * 10, 7);
         }
         picture.PlotLine(0, 117, 200, 50, 13);
         std::mt19937 random(1);
         for (int y = 100; y < 108; ++y) {
           for (int x = 210; x < 630; ++x) {
             if (random() % 3 == 0) picture.Plot(x, y, 1);
           }
         }
       }},
      {"the same drawn row for every row, far more than the compressor's window",
       [](Framebuffer& picture) {
         for (int y = 0; y < 480; ++y) {
           for (int x = 0; x < 640; x += 3) picture.Plot(x, y, static_cast<std::uint8_t>(x % 16));
         }
       }},
      {"every pixel different from its neighbours",
       [](Framebuffer& picture) {
         for (int y = 0; y < Framebuffer::kHeight; ++y) {
           for (int x = 0; x < Framebuffer::kWidth; ++x)
             picture.Plot(x, y, static_cast<std::uint8_t>((x * 7 + y * 3) % 16));
         }
       }},
      {"random pixels",
       [](Framebuffer& picture) {
         std::mt19937 random(2);
         for (int y = 0; y < Framebuffer::kHeight; ++y) {
           for (int x = 0; x < Framebuffer::kWidth; ++x) picture.Plot(x, y, static_cast<std::uint8_t>(random() % 16));
         }
       }},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    Framebuffer picture;
    c.draw(picture);
    EXPECT_EQ(WrongPixels(EncodePng(picture), picture), 0);
  }
}

}  // namespace
}  // namespace slopewright
