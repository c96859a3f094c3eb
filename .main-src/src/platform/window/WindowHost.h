// The desktop window host: a window titled "Slopewright" showing the picture
// scaled by the largest whole factor that fits the desktop (black bars
// around it when the window is larger, Alt+Enter for full screen), the
// keyboard through KeyTranslator, and waits that sleep in the window
// system's event wait so an idle program uses no CPU.
//
// Closing the window, or SIGINT/SIGTERM to the process, ends the program
// with status 255 at the wait where it arrives, the pause included, with no
// echo. With no real display (only an invisible offscreen or dummy video
// driver, unless SDL_VIDEODRIVER asks for one) the display does not open.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/Host.h"
#include "platform/KeyTranslator.h"

namespace slopewright {

class WindowHost : public Host {
 public:
  // How long the last picture stays after the end: the closing credits for
  // a fixed time; a run-time error's picture until a key, a close or the
  // time is up; a break closes at once.
  static constexpr std::uint32_t kClosingCreditsMilliseconds = 3000;
  static constexpr std::uint32_t kRuntimeErrorMilliseconds = 5000;

  WindowHost() = default;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;
  ~WindowHost() override;

  bool OpenDisplay() override;
  void Present(const Framebuffer& picture) override;
  void WaitForKey(KeyQueue& keys) override;
  void Pause(std::uint16_t milliseconds, KeyQueue& keys) override;
  void WriteOutput(std::string_view text) override;
  void Explain(std::string_view sentence) override;
  void AfterEnd(const ProgramEnd& ending) override;

 private:
  enum class Outcome { kContinue, kClosed };

  // Handles one event: keys go into the queue, window commands are carried
  // out, repaints redraw. kClosed when the user closed the window or the
  // process was told to stop.
  Outcome Handle(const SDL_Event& event, KeyQueue& keys);
  // Waits for events until `done` holds or the time is up (-1: no limit).
  // kClosed as soon as a close arrives.
  template <typename Done>
  Outcome WaitUntil(Done done, std::int64_t milliseconds, KeyQueue& keys);

  void Upload(const Framebuffer& picture);
  void Redraw();
  void SizeWindowToDesktop();
  void ToggleFullScreen();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  const Framebuffer* picture_ = nullptr;  // the picture last shown
  KeyEvent previous_key_event_;
  int windowed_width_ = Framebuffer::kWidth;  // the size to go back to from full screen
  int windowed_height_ = Framebuffer::kHeight;
  bool shown_ = false;
  bool closed_ = false;
};

}  // namespace slopewright
