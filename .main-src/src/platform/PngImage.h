// PNG encoding of the picture at its native 640 x 480, as a 4-bit indexed
// image with the 16-colour palette.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Framebuffer.h"

namespace slopewright {

std::vector<std::uint8_t> EncodePng(const Framebuffer& picture);

}  // namespace slopewright
