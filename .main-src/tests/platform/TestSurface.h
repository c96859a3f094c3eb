// An opened graphics surface over a blank picture, on a headless host with
// no keys, for the surface's own tests.
#pragma once

#include <memory>

#include "platform/Framebuffer.h"
#include "platform/GraphicsSurface.h"
#include "platform/headless/HeadlessHost.h"

namespace slopewright::testing {

// A font loader that always fails, so font 4 falls back to font 0.
inline std::unique_ptr<StrokeFont> NoStrokeFont() { return nullptr; }

struct TestSurface {
  explicit TestSurface(HeadlessHost::Display display = HeadlessHost::Display::kPresent,
                       StrokeFontLoader load_gothic = NoStrokeFont)
      : host({}, display), graphics(picture, host, nullptr, std::move(load_gothic)) {
    opened = graphics.InitGraph(0, " ");
  }

  // The number of pixels that are not black.
  int LitPixels() const {
    int lit = 0;
    for (std::uint8_t pixel : picture.Pixels()) lit += pixel != 0 ? 1 : 0;
    return lit;
  }

  Framebuffer picture;
  HeadlessHost host;
  GraphicsSurface graphics;
  bool opened = false;
};

}  // namespace slopewright::testing
