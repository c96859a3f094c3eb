#include "platform/StrokeFont.h"

namespace slopewright {

void StrokeFont::Draw(Framebuffer&, int, int, std::string_view, int, std::uint8_t) const {}

std::unique_ptr<StrokeFont> LoadGothicFont() { return nullptr; }

}  // namespace slopewright
