#include "hosts/window/layout/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace slopewright {

UnitRectangle FitWindow(const UnitRectangle& usable, const FrameBorders& frame, std::optional<Scaling> scaling,
                        double pixels_per_unit) {
  const double unit = std::max(1.0, pixels_per_unit);
  // The room inside the frame, in pixels.
  const int room_width = std::max(0, usable.width - frame.left - frame.right);
  const int room_height = std::max(0, usable.height - frame.top - frame.bottom);
  const int pixel_width = static_cast<int>(room_width * unit);
  const int pixel_height = static_cast<int>(room_height * unit);
  const Scaling way = scaling.value_or(ChooseScaling(pixel_width, pixel_height));
  const Placement picture =
      PlacePicture(way, std::max(Framebuffer::kWidth, pixel_width), std::max(Framebuffer::kHeight, pixel_height));
  UnitRectangle window;
  window.width = static_cast<int>(std::ceil(picture.width / unit));
  window.height = static_cast<int>(std::ceil(picture.height / unit));
  // Centred with its frame; a window larger than the room keeps its title
  // bar on the screen.
  window.x = usable.x + frame.left + std::max(0, (room_width - window.width) / 2);
  window.y = usable.y + frame.top + std::max(0, (room_height - window.height) / 2);
  return window;
}

}  // namespace slopewright
