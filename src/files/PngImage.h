// PNG encoding of the picture at its native 640 x 480, as a 4-bit indexed
// image with the 16-colour palette.
#pragma once

#include <cstdint>
#include <vector>

#include "screen/Framebuffer.h"

namespace slopewright {

std::vector<std::uint8_t> EncodePng(const Framebuffer& picture);

// The picture enlarged by a whole factor for documents, each pixel a square
// of `scale` x `scale` (nearest neighbour); scale 1 is EncodePng's picture.
std::vector<std::uint8_t> EncodeScaledPng(const Framebuffer& picture, int scale);

}  // namespace slopewright
