// On X11, the window's endings that SDL has not reached yet. SDL reads the
// whole of a burst of keys off the display before it hands on what came
// after it, and at every key release it scans all it has read, so a close
// request or the window's destruction behind 100,000 queued keys would wait
// minutes. EndingQueued finds either in what SDL has read, at once.
//
// It also keeps the X errors that a window destroyed by another client
// causes (every request about it fails) from ending the process, as the X
// library does with any error it is not told to expect: WindowGone then
// says so. Other errors go to the handler that was there before.
//
// Does nothing, and finds nothing, when the window is not on X11.
#pragma once

#include <SDL.h>

namespace slopewright {

class X11Lookahead {
 public:
  X11Lookahead() = default;
  // Watches `window`; call once, after SDL has opened it.
  explicit X11Lookahead(SDL_Window* window);

  // Whether a request to close the window, or its destruction, is among the
  // events SDL has read from the display but not yet handed on. Safe to call
  // from an event filter while SDL hands on a key.
  bool EndingQueued() const;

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
};

}  // namespace slopewright
