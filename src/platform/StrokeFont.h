// The Gothic stroked font (font 4). Not yet provided: loading always fails,
// so requests for font 4 fall back to font 0 at size 1.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace slopewright {

class Framebuffer;

class StrokeFont {
 public:
  // Draws text starting at x with its baseline at y + (ascent + descent) * factor.
  void Draw(Framebuffer& picture, int x, int y, std::string_view text, int size, std::uint8_t colour) const;
};

using StrokeFontLoader = std::function<std::unique_ptr<StrokeFont>()>;

// Loads the Gothic font from the font package's data directory; nullptr when
// it is missing, unreadable or malformed.
std::unique_ptr<StrokeFont> LoadGothicFont();

}  // namespace slopewright
