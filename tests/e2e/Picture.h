// Pictures as the end-to-end checks see them: a window's pixels (an xwd
// dump or a grab of the window) or a PNG, as 0xRRGGBB colours, and the one
// comparison every check makes between what a window shows and what the
// replay tool drew.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace slopewright::e2e {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row
};

// How the window's pixels must hold the expected picture. kSame: both are
// the same size and every pixel has the same colour. kCentred: the picture
// sits pixel for pixel at the centre of the window, black around it.
// kFitted: the picture fills the largest 4:3 rectangle at the centre, black
// around it, enlarged smoothly, so a window pixel must have the colour of
// the picture pixel under its centre wherever that pixel's neighbours all
// share its colour (only edges may blend).
enum class Layout { kSame, kCentred, kFitted };

// The layout of this name ("same", "centred", "fitted"), or nothing.
std::optional<Layout> LayoutNamed(const std::string& name);

// Raw window pixels of 24 or 32 bits, `bytes_per_line` apart, each channel
// under its mask (scaled to 8 bits); `least_significant_first` is the
// pixels' byte order. Shared by xwd dumps and in-process grabs.
struct RawPixels {
  int width = 0;
  int height = 0;
  const unsigned char* data = nullptr;
  std::size_t bytes_per_line = 0;
  int bits_per_pixel = 32;
  bool least_significant_first = true;
  std::uint32_t red_mask = 0;
  std::uint32_t green_mask = 0;
  std::uint32_t blue_mask = 0;
};
Picture FromRawPixels(const RawPixels& raw);

// A ZPixmap dump of a TrueColor window made by xwd, or nothing when the
// file cannot be read as one.
std::optional<Picture> ReadXwd(const char* path);
// A PNG of any colour type, or nothing when it cannot be read.
std::optional<Picture> ReadPng(const char* path);

// Whether `shot` holds `expected` as `layout` says; for kSame a quick
// comparison of the two, for a window that is looked at often.
bool Shows(const Picture& shot, const Picture& expected, Layout layout);

// Nothing when `shot` holds `expected` as `layout` says; otherwise what is
// wrong, in one line (the size, or how many pixels differ and the first).
std::optional<std::string> Difference(const Picture& shot, const Picture& expected, Layout layout);

}  // namespace slopewright::e2e
