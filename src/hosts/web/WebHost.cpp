#include "hosts/web/WebHost.h"

#include <emscripten.h>

#include "files/PngImage.h"
#include "screen/Palette.h"

// The page's side of each call is in web/page.js (the object `Page`). The
// bodies are JavaScript, which the formatter would break.
// clang-format off
EM_JS(void, PageShowPicture, (const std::uint8_t* rgba, int length), {
  Page.showPicture(HEAPU8.subarray(rgba, rgba + length));
});
EM_ASYNC_JS(void, PageNextKey, (), { await Page.nextKey(); });
EM_ASYNC_JS(void, PageSleep, (int milliseconds), {
  await new Promise(resolve => setTimeout(resolve, milliseconds));
});
EM_JS(void, PageOutput, (const char* text, int length), { Page.output(UTF8ToString(text, length)); });
EM_ASYNC_JS(void, PageEndAndWaitForRunAgain, (int status), { await Page.ended(status); });
// clang-format on

namespace slopewright {

namespace {

WebHost* active_host = nullptr;

}  // namespace

WebHost::WebHost() { active_host = this; }

WebHost::~WebHost() { active_host = nullptr; }

void WebHost::Present(const Framebuffer& picture) {
  shown_ = picture;
  std::size_t i = 0;
  std::array<std::uint8_t, Framebuffer::kWidth> pixels{};
  for (int y = 0; y < Framebuffer::kHeight; ++y) {
    for (const std::uint8_t index : picture.UnpackRow(y, pixels)) {
      const std::uint32_t rgb = kPalette[index & 0x0F];
      rgba_[4 * i] = static_cast<std::uint8_t>(rgb >> 16);
      rgba_[4 * i + 1] = static_cast<std::uint8_t>(rgb >> 8);
      rgba_[4 * i + 2] = static_cast<std::uint8_t>(rgb);
      rgba_[4 * i + 3] = 0xFF;
      ++i;
    }
  }
  PageShowPicture(rgba_.data(), static_cast<int>(rgba_.size()));
}

void WebHost::WaitForKey(KeyQueue& keys) {
  keys_ = &keys;
  while (keys.Empty() && !keys.BreakPending()) PageNextKey();
  keys_ = nullptr;
}

void WebHost::Pause(std::uint16_t milliseconds, KeyQueue& keys) {
  keys_ = &keys;
  PageSleep(milliseconds);
  keys_ = nullptr;
}

void WebHost::WriteOutput(std::string_view text) { PageOutput(text.data(), static_cast<int>(text.size())); }

void WebHost::ShowEndAndWaitForRunAgain(int status) { PageEndAndWaitForRunAgain(status); }

WebHost::KeyOutcome WebHost::KeyDown(const DomKeyDown& key_down) {
  if (!keys_) return {};
  const KeyTranslation translation = TranslateDomKeyDown(key_down);
  if (!ProgramTakesKey(translation, key_down)) return {};
  for (const KeyPress& press : translation.presses) Deliver(press, *keys_);
  return {true, translation.command};
}

std::vector<std::uint8_t> WebHost::PicturePng() const { return EncodePng(shown_); }

}  // namespace slopewright

// Called by the page for every keydown. Returns 0 for a key the browser
// keeps; otherwise 1 plus 2 to toggle full screen or 4 to save the picture.
extern "C" EMSCRIPTEN_KEEPALIVE int SlopewrightKeyDown(const char* code, const char* key, int modifiers, int repeat) {
  using slopewright::KeyCommand;
  if (!slopewright::active_host) return 0;
  const slopewright::DomKeyDown key_down{code, key, static_cast<std::uint8_t>(modifiers), repeat != 0};
  const auto outcome = slopewright::active_host->KeyDown(key_down);
  if (!outcome.taken) return 0;
  if (outcome.command == KeyCommand::kToggleFullScreen) return 1 | 2;
  if (outcome.command == KeyCommand::kSaveScreenshot) return 1 | 4;
  return 1;
}

// Called by the page's Save picture button: the PNG file's bytes, valid until
// the next call, and their count in `length`.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* SlopewrightPicturePng(int* length) {
  static std::vector<std::uint8_t> png;
  png = slopewright::active_host ? slopewright::active_host->PicturePng() : std::vector<std::uint8_t>{};
  *length = static_cast<int>(png.size());
  return png.data();
}
