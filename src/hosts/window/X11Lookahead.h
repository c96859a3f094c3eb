// On X11, the window's endings that SDL has not reached yet. SDL reads the
// whole of a burst of keys off the display before it hands on what came
// after it, and at every key release it scans all it has read, so a close
// request, the window's destruction or a break behind 100,000 queued keys
// would wait minutes. Queued finds them in what SDL has read, at once, and
// DiscardKeys drops the keys a break discards before SDL reads them.
//
// It also keeps the X errors that a window destroyed by another client
// causes (every request about it fails) from ending the process, as the X
// library does with any error it is not told to expect: WindowGone then
// says so. Other errors go to the handler that was there before. The
// connection itself lost (the X server gone, or this client killed, as
// `xdotool windowkill` does) ends the process through the window's own
// ending instead of the X library's (a message and status 1).
//
// Does nothing, and finds nothing, when the window is not on X11.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace slopewright {

class X11Lookahead {
 public:
  // Called when the connection to the X server is lost; ends the process
  // and never returns.
  using LostConnectionEnding = void (*)();

  X11Lookahead() = default;
  // Watches `window`, ending with `lost` if its connection is lost; call
  // once, after SDL has opened it.
  X11Lookahead(SDL_Window* window, LostConnectionEnding lost);

  enum class Found : std::uint8_t {
    kNothing,
    kEnding,  // a request to close the window, or its destruction
    kBreak,   // Ctrl+Break (Ctrl+Pause, Ctrl+ScrollLock) or Ctrl+Shift+B
  };
  // The first of these among the events SDL has read from the display but
  // not yet handed on. Safe to call from an event filter while SDL hands on
  // a key.
  Found Queued() const;

  // Drops every key press and release that SDL has read but not handed on,
  // and those waiting to be read: once a break is pressed, no key before it
  // or after it is read. Safe where Queued is.
  void DiscardKeys() const;

  // Whether `message`, one of SDL's window-system events, says the window
  // was destroyed.
  bool IsDestruction(const SDL_SysWMmsg& message) const;

  // Whether an X error has said that the window no longer exists.
  static bool WindowGone();

 private:
  void* display_ = nullptr;  // the X connection, when on X11
  unsigned long window_ = 0;
  unsigned long protocols_ = 0;      // WM_PROTOCOLS
  unsigned long delete_window_ = 0;  // WM_DELETE_WINDOW
  // The key codes of Pause, Break, Scroll Lock and B, 0 where there is none.
  unsigned pause_ = 0;
  unsigned break_ = 0;
  unsigned scroll_lock_ = 0;
  unsigned b_ = 0;
};

}  // namespace slopewright
