// The two devices every step of the program draws on and reads from.
#pragma once

#include "console/Console.h"
#include "screen/GraphicsSurface.h"

namespace slopewright {

struct Devices {
  GraphicsSurface& graphics;
  Console& console;
};

}  // namespace slopewright
