// Where a full-screen window shows the words its title would say (full
// screen hides the title): in the bands a wider screen leaves beside the
// picture, what is happening on the left and the keys on the right; or,
// where side bands would cost the picture more (a 4:3 screen), in a band
// below it, made smaller to leave room, the two groups side by side. Which
// costs less is measured by the picture's area. The words never cover the
// picture: every band lies outside the picture's rectangle, a margin away.
// Rectangles are half-open, in window pixels.
#pragma once

#include <string_view>

#include "hosts/window/layout/PictureScaling.h"

namespace slopewright {

// The line the window adds to the keys in full screen.
inline constexpr std::string_view kLeaveFullScreenHint = "Alt+Enter leaves full screen";

struct WordBandLayout {
  Placement picture_area;  // where the picture is placed (PlacePicture), black around it
  Placement picture;       // where it then is
  Placement now_band;      // what is happening or wanted
  Placement keys_band;     // the keys that act there
  int glyph_scale = 1;     // each pixel of the 8 x 16 console glyphs a square this wide
};

// The layout for a full-screen window of `width` x `height` pixels showing
// the picture by `scaling`. Examples (fit): 1366 x 768 keeps the picture at
// 1024 x 768 in the middle, bands 155 pixels wide at either side; 1024 x
// 768 puts it at 917 x 688 above a band 80 pixels high. A screen with room
// for neither at 1 x gets the picture alone, the bands empty.
WordBandLayout LayOutWordBands(Scaling scaling, int width, int height);

// The rows of `rows` inside `area` (which lies within them).
PixelRows RowsWithin(PixelRows rows, const Placement& area);

}  // namespace slopewright
