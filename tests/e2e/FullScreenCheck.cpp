// Checks a full-screen window's shot: the replay's picture where the window
// lays it out beside or above its words (WordBands.h), shown as the fitted
// picture check sees it, and every pixel around the picture exactly the
// words given, lettered as the window letters them (BandText.h), the keys
// followed by the line on leaving full screen.
//
//   e2e-full-screen-check SHOT.xwd EXPECTED.png [now=TEXT | keys=TEXT]...
//
// Exit status 0 when the shot passes; 1 when it does not (what differs is
// described); 2 on misuse or when a file cannot be read.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Picture.h"
#include "hosts/window/layout/BandText.h"
#include "hosts/window/layout/WordBands.h"
#include "screen/Palette.h"

using slopewright::e2e::Picture;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: e2e-full-screen-check SHOT.xwd EXPECTED.png [now=TEXT | keys=TEXT]...\n");
    return 2;
  }
  std::vector<std::string> now;
  std::vector<std::string> keys;
  for (int i = 3; i < argc; ++i) {
    if (std::strncmp(argv[i], "now=", 4) == 0) {
      now.emplace_back(argv[i] + 4);
    } else if (std::strncmp(argv[i], "keys=", 5) == 0) {
      keys.emplace_back(argv[i] + 5);
    } else {
      std::fprintf(stderr, "e2e-full-screen-check: '%s' is neither now=TEXT nor keys=TEXT\n", argv[i]);
      return 2;
    }
  }
  keys.emplace_back(slopewright::kLeaveFullScreenHint);
  const std::optional<Picture> shot = slopewright::e2e::ReadXwd(argv[1]);
  const std::optional<Picture> expected = slopewright::e2e::ReadPng(argv[2]);
  if (!shot || !expected) {
    std::fprintf(stderr, "e2e-full-screen-check: cannot read %s\n", shot ? argv[2] : argv[1]);
    return 2;
  }
  const slopewright::WordBandLayout layout =
      slopewright::LayOutWordBands(slopewright::Scaling::kFit, shot->width, shot->height);
  const slopewright::Placement& place = layout.picture;

  // The picture, cut out of the shot: fitted to the whole of that.
  Picture picture{place.width, place.height, {}};
  for (int y = place.top; y < place.top + place.height; ++y) {
    const auto row = shot->rgb.begin() + static_cast<std::ptrdiff_t>(y) * shot->width + place.left;
    picture.rgb.insert(picture.rgb.end(), row, row + place.width);
  }
  if (const std::optional<std::string> difference =
          slopewright::e2e::Difference(picture, *expected, slopewright::e2e::Layout::kFitted)) {
    std::printf("the picture at %dx%d+%d+%d: %s\n", place.width, place.height, place.left, place.top,
                difference->c_str());
    return 1;
  }

  // Around it, the words on black.
  std::vector<std::uint32_t> words(shot->rgb.size(), slopewright::kPalette[slopewright::kBlack]);
  const slopewright::PixelRows rows{words.data(), shot->width, shot->height, shot->width};
  slopewright::DrawBandText(now, layout.now_band, layout.glyph_scale, slopewright::kPalette[slopewright::kWhite], rows);
  slopewright::DrawBandText(keys, layout.keys_band, layout.glyph_scale, slopewright::kPalette[slopewright::kLightGrey],
                            rows);
  long differing = 0;
  char first[128] = "";
  for (int y = 0; y < shot->height; ++y) {
    for (int x = 0; x < shot->width; ++x) {
      if (x >= place.left && x < place.left + place.width && y >= place.top && y < place.top + place.height) continue;
      const std::size_t i =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(shot->width) + static_cast<std::size_t>(x);
      if (shot->rgb[i] == words[i]) continue;
      if (differing++ == 0) {
        std::snprintf(first, sizeof first, "first at (%d, %d): window #%06X, expected #%06X", x, y, shot->rgb[i],
                      words[i]);
      }
    }
  }
  if (differing == 0) return 0;
  std::printf("the words around the picture: %ld pixels differ; %s\n", differing, first);
  return 1;
}
