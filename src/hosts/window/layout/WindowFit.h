// Where the window goes on its display: its picture as large as it can be
// in the display's usable area (the screen less panels and docks) with the
// window's frame around it, and the whole window, frame included, centred
// there. Sizes and places are in window units, as the window system gives
// the usable area and the frame; on HiDPI displays a unit is several
// pixels, and the picture's scale is chosen in pixels.
#pragma once

#include <optional>

#include "hosts/window/layout/PictureScaling.h"

namespace slopewright {

// A rectangle in window units.
struct UnitRectangle {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const UnitRectangle&, const UnitRectangle&) = default;
};

// The window manager's frame around the window's own area (0 when there
// is none, or when it is not known yet).
struct FrameBorders {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  friend bool operator==(const FrameBorders&, const FrameBorders&) = default;
};

// The window's own area (inside the frame) for showing the picture by
// `scaling`, or, with none, in the way that suits the area (ChooseScaling).
// Never smaller than the picture at 1 x; when the area is smaller than
// that, the frame's top left stays on it.
UnitRectangle FitWindow(const UnitRectangle& usable, const FrameBorders& frame, std::optional<Scaling> scaling,
                        double pixels_per_unit);

}  // namespace slopewright
