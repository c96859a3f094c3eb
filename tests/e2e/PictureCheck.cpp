// Compares a window dump made by xwd (or a PNG) with a PNG, pixel by pixel,
// with no image library beyond libpng: the dump is a short header and raw
// pixels.
//
//   e2e-picture-check SHOT.xwd|SHOT.png EXPECTED.png [same|centred|fitted]
//
// The layouts are described in Picture.h; same is the default.
// Exit status 0 when the shot passes; 1 when it does not (the first
// difference is described); 2 when a file cannot be read.
#include <cstdio>
#include <optional>
#include <string>

#include "Picture.h"

using slopewright::e2e::Layout;
using slopewright::e2e::Picture;

int main(int argc, char** argv) {
  const std::optional<Layout> layout = slopewright::e2e::LayoutNamed(argc == 4 ? argv[3] : "same");
  if ((argc != 3 && argc != 4) || !layout) {
    std::fprintf(stderr, "usage: e2e-picture-check SHOT.xwd|SHOT.png EXPECTED.png [same|centred|fitted]\n");
    return 2;
  }
  const std::string shot_path = argv[1];
  const bool shot_is_png = shot_path.size() > 4 && shot_path.substr(shot_path.size() - 4) == ".png";
  const std::optional<Picture> shot =
      shot_is_png ? slopewright::e2e::ReadPng(argv[1]) : slopewright::e2e::ReadXwd(argv[1]);
  const std::optional<Picture> expected = slopewright::e2e::ReadPng(argv[2]);
  if (!shot || !expected) {
    std::fprintf(stderr, "e2e-picture-check: cannot read %s\n", shot ? argv[2] : argv[1]);
    return 2;
  }
  const std::optional<std::string> difference = slopewright::e2e::Difference(*shot, *expected, *layout);
  if (!difference) return 0;
  std::printf("%s\n", difference->c_str());
  return 1;
}
