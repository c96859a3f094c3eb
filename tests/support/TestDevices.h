// The wiring of a run without its driver, for the tests of the surface, the
// console and the screens: a screen, a headless host that types the given
// keys at blocking waits (and, when asked, keys during the next pause), an
// opened graphics surface and a console over them, both tracing.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "console/Console.h"
#include "console/Devices.h"
#include "hosts/headless/HeadlessHost.h"
#include "keyboard/PcKeys.h"
#include "screen/BitmapGlyphs.h"
#include "screen/Framebuffer.h"
#include "screen/GraphicsSurface.h"
#include "screen/Palette.h"
#include "screen/Screen.h"
#include "screen/StrokeFont.h"
#include "trace/Trace.h"

namespace slopewright::testing {

// A font loader that always fails, so the Gothic font falls back to the
// bitmap font.
inline std::unique_ptr<StrokeFont> NoStrokeFont() { return nullptr; }

// Each byte is typed as the key with that character code, except that a 0
// byte and the byte after it are one key without a character code (the
// console reports 0, then the scan code).
inline std::vector<KeyPress> KeysTyping(std::string_view codes) {
  std::vector<KeyPress> keys;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(codes[i]);
    if (code == 0 && i + 1 < codes.size()) {
      keys.push_back({PcKeyKind::kScanCode, static_cast<std::uint8_t>(codes[++i])});
    } else {
      keys.push_back({PcKeyKind::kCharacter, code});
    }
  }
  return keys;
}

// The number of pixels that are not black.
inline int LitPixels(const Framebuffer& picture) {
  int lit = 0;
  for (std::uint8_t pixel : picture.Pixels()) lit += pixel != kBlack ? 1 : 0;
  return lit;
}

// The headless host, on which keys can also arrive while the program pauses,
// as they do in the window.
class TestHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;

  // Queues these keys during the next pause, for the key reads after it.
  void TypeDuringNextPause(std::vector<KeyPress> keys) { during_pause_ = std::move(keys); }

  void Pause(std::uint16_t milliseconds, KeyQueue& keys) override {
    for (const KeyPress& key : during_pause_) Deliver(key, keys);
    during_pause_.clear();
    HeadlessHost::Pause(milliseconds, keys);
  }

 private:
  std::vector<KeyPress> during_pause_;
};

struct TestDevices {
  explicit TestDevices(std::vector<KeyPress> keys = {}, HeadlessHost::Display display = HeadlessHost::Display::kPresent,
                       StrokeFontLoader load_gothic = NoStrokeFont)
      : host(std::move(keys), display), graphics(screen, host, &trace, std::move(load_gothic)) {
    opened = graphics.InitGraph(0, " ");
  }
  explicit TestDevices(std::string_view codes) : TestDevices(KeysTyping(codes)) {}

  Devices Both() { return {graphics, console}; }

  // The screen's picture, everything held painted.
  const Framebuffer& Picture() { return screen.Picture(); }
  int LitPixels() { return testing::LitPixels(Picture()); }

  Screen screen;
  Trace trace;
  TestHost host;
  GraphicsSurface graphics;
  Console console{screen, host, &trace};
  bool opened = false;
};

// True when the text cell (0-based) shows exactly `code`'s glyph in the
// console's attribute, light grey on black.
inline bool CellShows(const Framebuffer& picture, int column, int row, std::uint8_t code) {
  const Glyph8x16& glyph = kGlyphs8x16[code];
  for (int y = 0; y < Console::kCellHeight; ++y) {
    for (int x = 0; x < Console::kCellWidth; ++x) {
      const bool set = glyph[static_cast<std::size_t>(y)] & (0x80 >> x);
      const std::uint8_t pixel = picture.At(column * Console::kCellWidth + x, row * Console::kCellHeight + y);
      if (pixel != (set ? kLightGrey : kBlack)) return false;
    }
  }
  return true;
}

// True when the text row shows `text` from its first column.
inline bool RowShows(const Framebuffer& picture, int row, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!CellShows(picture, static_cast<int>(i), row, static_cast<std::uint8_t>(text[i]))) return false;
  }
  return true;
}

}  // namespace slopewright::testing
