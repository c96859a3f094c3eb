/*
 * Shows the program's picture in an SDL window and collects its keys. OpenDisplay has to succeed
 * first; Present then copies each picture into a texture and draws it. Events are read in
 * WaitUntil, beneath WaitForKey, Pause and AfterEnd, so the window responds while the program
 * waits. Handle puts the translated presses in the caller's KeyQueue and carries out the
 * full-screen and screenshot commands itself. Closing the window during WaitForKey or Pause ends
 * the program with the user-break status.
 */
#include "platform/window/WindowHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Palette.h"
#include "platform/window/Screenshot.h"
#include "platform/window/SdlKeyEvent.h"

namespace slopewright {

namespace {

constexpr int kWidth = Framebuffer::kWidth;
constexpr int kHeight = Framebuffer::kHeight;

// SDL 2.26 starts its invisible drivers when there is no display at all;
// they count as a display only when asked for by name.
bool IsRealDisplay(const char* driver) {
  if (!driver) return false;
  const bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  if (!invisible) return true;
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  return requested && *requested;
}

}  // namespace

// Frees things in the reverse order of their creation, as the texture belongs to the renderer and
// the renderer to the window. The tests cover an OpenDisplay that stopped partway or has already
// called SDL_Quit.
WindowHost::~WindowHost() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_Quit();
}

bool WindowHost::OpenDisplay() {
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // SDL reads this hint when a texture is created, so it must be set before SDL_CreateTexture.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Video only: another subsystem (joysticks, sensors) would make every
  // event wait poll instead of sleeping.
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  if (!IsRealDisplay(SDL_GetCurrentVideoDriver())) {
    SDL_Quit();
    return false;
  }

  window_ = SDL_CreateWindow("Slopewright", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // Each step runs only if the one before it worked, so the single test of texture_ below catches
  // a failure in any of the three.
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  }
  if (!texture_) {
    std::fprintf(stderr, "slopewright: cannot open the window: %s\n", SDL_GetError());
    return false;
  }
  // Whole-factor scaling with black bars; below 640 x 480 it would crop.
  SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  SDL_SetWindowMinimumSize(window_, kWidth, kHeight);
  SizeWindowToDesktop();
  // Turns on the SDL_TEXTINPUT events through which typed text reaches Handle.
  SDL_StartTextInput();
  return true;
}

void WindowHost::SizeWindowToDesktop() {
  // The index is negative on failure; the first display is used then.
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
  int window_width = kWidth;
  int window_height = kHeight;
  int pixel_width = kWidth;
  int pixel_height = kHeight;
  SDL_GetWindowSize(window_, &window_width, &window_height);
  SDL_GetRendererOutputSize(renderer_, &pixel_width, &pixel_height);
  // On HiDPI displays a window unit is several pixels; the scale that
  // matters is the one in pixels.
  const double pixels_per_unit = std::max(1.0, static_cast<double>(pixel_width) / std::max(1, window_width));
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);  // unknown before the window is shown: 0
  const double usable_width = (usable.w - left - right) * pixels_per_unit;
  const double usable_height = (usable.h - top - bottom) * pixels_per_unit;
  // The largest whole factor that fits, but at least 1. With 1920 x 1040 usable at one pixel per
  // unit, 1920 / 640 is 3 and 1040 / 480 is about 2.17, so the scale is 2 and the window 1280 x
  // 960.
  const int scale = std::max(1, static_cast<int>(std::min(usable_width / kWidth, usable_height / kHeight)));
  // Rounded up, since a window even a fraction of a pixel short would drop to the next lower
  // factor. At scale 2 and 1.5 pixels per unit, 1280 / 1.5 is 853.3: 854 units cover 1281 pixels,
  // but 853 only 1279.5.
  SDL_SetWindowSize(window_, static_cast<int>(std::ceil(kWidth * scale / pixels_per_unit)),
                    static_cast<int>(std::ceil(kHeight * scale / pixels_per_unit)));
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

void WindowHost::Upload(const Framebuffer& picture) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  const auto& indices = picture.Pixels();
  for (int y = 0; y < kHeight; ++y) {
    // The pitch is in bytes and may be more than 640 * 4 = 2560, so each row is found by its byte
    // offset.
    auto* row =
        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
    for (int x = 0; x < kWidth; ++x) {
      // The mask keeps the index within the 16 colours, and the top byte makes the pixel opaque.
      row[x] =
          0xFF000000u | kPalette[indices[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] & 0x0F];
    }
  }
  SDL_UnlockTexture(texture_);
}

void WindowHost::Redraw() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Paints the black bars too, and is needed each time because the back buffer's contents are
  // undefined after a present.
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void WindowHost::Present(const Framebuffer& picture) {
  if (!texture_) return;
  // Only the address is kept, so the framebuffer must outlive later event handling: a device reset
  // uploads it again, and a screenshot reads it.
  picture_ = &picture;
  Upload(picture);
  // Shown with its first picture, so it never appears empty.
  if (!shown_) {
    SDL_ShowWindow(window_);
    shown_ = true;
  }
  Redraw();
}

void WindowHost::ToggleFullScreen() {
  // The flag has more than one bit, so the masked value must equal all of it.
  const bool full_screen =
      (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (!full_screen) {
    // Must be read before the switch, after which SDL reports the full-screen size.
    SDL_GetWindowSize(window_, &windowed_width_, &windowed_height_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(window_, 0);
  // Without a window manager nothing gives the window its size back.
  SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
}

WindowHost::Outcome WindowHost::Handle(const SDL_Event& event, KeyQueue& keys) {
  switch (event.type) {
    case SDL_QUIT:
      return Outcome::kClosed;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return Outcome::kClosed;
      if (shown_ &&
          (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        // The texture still holds the last picture, so no upload is needed.
        Redraw();
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The texture's contents may be gone.
      if (picture_) {
        Upload(*picture_);
        Redraw();
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: {
      KeyEvent key = ToKeyEvent(event);
      const KeyTranslation translation = TranslateKeyEvent(key, previous_key_event_);
      // Replaced only after the translation, which needs the event before this one. The key is
      // moved from here and must not be used below.
      previous_key_event_ = std::move(key);
      for (const KeyPress& press : translation.presses) Deliver(press, keys);
      if (translation.command == KeyCommand::kToggleFullScreen) ToggleFullScreen();
      if (translation.command == KeyCommand::kSaveScreenshot && picture_) SaveScreenshot(*picture_);
      break;
    }
    default:
      break;
  }
  return Outcome::kContinue;
}

// Tests the condition before each wait, so a key already queued returns at once. Negative
// milliseconds mean no time limit; with 0 it returns without reading an event. A closed window
// ends the wait whatever the condition says.
template <typename Done>
WindowHost::Outcome WindowHost::WaitUntil(Done done, std::int64_t milliseconds, KeyQueue& keys) {
  const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max<std::int64_t>(0, milliseconds));
  while (!done()) {
    SDL_Event event;
    int got = 0;
    if (milliseconds < 0) {
      got = SDL_WaitEvent(&event);
    } else {
      const Uint64 now = SDL_GetTicks64();
      if (now >= deadline) break;
      // Waits only for the time left, so a stream of events cannot stretch the total: 300 ms into
      // a 1000 ms pause, the next wait is at most 700 ms.
      got = SDL_WaitEventTimeout(&event, static_cast<int>(deadline - now));
    }
    if (got && Handle(event, keys) == Outcome::kClosed) return Outcome::kClosed;
  }
  return Outcome::kContinue;
}

void WindowHost::WaitForKey(KeyQueue& keys) {
  const auto key_or_break = [&keys] { return !keys.Empty() || keys.BreakPending(); };
  if (WaitUntil(key_or_break, -1, keys) == Outcome::kClosed) {
    // Set before EndProgram so that AfterEnd returns at once instead of holding a closed window
    // open.
    closed_ = true;
    EndProgram(ExitStatus::kUserBreak);
  }
}

void WindowHost::Pause(std::uint16_t milliseconds, KeyQueue& keys) {
  // The condition is never true, so a key does not shorten the pause; its press stays queued for
  // the program to read later.
  if (WaitUntil([] { return false; }, milliseconds, keys) == Outcome::kClosed) {
    closed_ = true;
    EndProgram(ExitStatus::kUserBreak);
  }
}

void WindowHost::WriteOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void WindowHost::Explain(std::string_view sentence) {
  // A string_view need not end in a null, so its length is passed as the precision.
  std::fprintf(stderr, "slopewright: %.*s\n", static_cast<int>(sentence.size()), sentence.data());
}

void WindowHost::AfterEnd(const ProgramEnd& ending) {
  if (!texture_ || closed_) return;
  const bool runtime_error = ending.location.has_value();
  if (!runtime_error && ending.status != static_cast<int>(ExitStatus::kNormal)) return;  // a break: close at once

  // A fresh queue, so a key left over from the program cannot dismiss the runtime error's picture.
  // Presses made here are dropped with it.
  KeyQueue keys;
  if (runtime_error) {
    WaitUntil([&keys] { return !keys.Empty() || keys.BreakPending(); }, kRuntimeErrorMilliseconds, keys);
  } else {
    // Keys do not cut this wait short, but closing the window does; the outcome is not needed, as
    // the program has already ended.
    WaitUntil([] { return false; }, kClosingCreditsMilliseconds, keys);
  }
}

}  // namespace slopewright
