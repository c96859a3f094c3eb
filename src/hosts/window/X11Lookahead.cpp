/*
 * Searches the events Xlib already holds in memory for a close request, the window's destruction
 * or a break chord, and hooks Xlib's two process-wide error handlers. The constructor looks up
 * atoms and key codes before it installs the handlers; off X11 it returns early, and the null
 * display_ makes the other instance methods return at once. The handlers receive no caller data,
 * so they work through file-level variables that hold one window for the process.
 */
#include "hosts/window/X11Lookahead.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace slopewright {

namespace {

// 0 means no window is watched. Constructing with a window a second time would save
// NoteWindowError as its own previous_handler, and an unrelated error would then recurse without
// end.
unsigned long watched_window = 0;
bool window_gone = false;
XErrorHandler previous_handler = nullptr;
X11Lookahead::LostConnectionEnding lost_connection_ending = nullptr;
XIOErrorHandler previous_io_handler = nullptr;

int NoteWindowError(Display* display, XErrorEvent* error) {
  if (watched_window != 0 && error->resourceid == watched_window) {
    window_gone = true;
    return 0;
  }
  return previous_handler ? previous_handler(display, error) : 0;
}

// The X library ends the process once this returns.
int EndOnLostConnection(Display* display) {
  // The ending does not return, so the previous handler runs only when none was given.
  if (lost_connection_ending) lost_connection_ending();
  return previous_io_handler ? previous_io_handler(display) : 0;
}

}  // namespace

X11Lookahead::X11Lookahead(SDL_Window* window, LostConnectionEnding lost) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  display_ = display;
  window_ = info.info.x11.window;
  protocols_ = XInternAtom(display, "WM_PROTOCOLS", False);
  delete_window_ = XInternAtom(display, "WM_DELETE_WINDOW", False);
  // Looked up now: the search runs with the connection locked.
  pause_ = XKeysymToKeycode(display, XK_Pause);
  break_ = XKeysymToKeycode(display, XK_Break);
  scroll_lock_ = XKeysymToKeycode(display, XK_Scroll_Lock);
  b_ = XKeysymToKeycode(display, XK_b);
  watched_window = window_;
  previous_handler = XSetErrorHandler(NoteWindowError);
  lost_connection_ending = lost;
  previous_io_handler = XSetIOErrorHandler(EndOnLostConnection);
}

X11Lookahead::Found X11Lookahead::Queued() const {
  if (!display_) return Found::kNothing;
  Display* display = static_cast<Display*>(display_);
  // QueuedAlready counts without reading the connection. An empty queue stops here, before
  // XCheckIfEvent, which flushes the output buffer when nothing matches.
  if (XEventsQueued(display, QueuedAlready) == 0) return Found::kNothing;
  struct Search {
    const X11Lookahead* lookahead;
    Found found;
  } search{this, Found::kNothing};
  // The predicate never takes an event: the queue stays as SDL left it.
  const auto look = [](Display* /*display*/, XEvent* event, XPointer argument) -> Bool {
    auto* search = reinterpret_cast<Search*>(argument);
    // Returning False keeps the scan going to the end of the queue, so this test stops a later
    // match from replacing the first.
    if (search->found != Found::kNothing) return False;
    const X11Lookahead& self = *search->lookahead;
    if (event->type == DestroyNotify && event->xdestroywindow.window == self.window_) search->found = Found::kEnding;
    if (event->type == ClientMessage && event->xclient.window == self.window_ &&
        event->xclient.message_type == self.protocols_ &&
        static_cast<unsigned long>(event->xclient.data.l[0]) == self.delete_window_) {
      search->found = Found::kEnding;
    }
    // A key the keyboard lacks is stored as code 0, so an event with code 0 must not be compared
    // with the stored codes.
    if (event->type == KeyPress && (event->xkey.state & ControlMask) != 0 && event->xkey.keycode != 0) {
      const unsigned key = event->xkey.keycode;
      const bool shift = (event->xkey.state & ShiftMask) != 0;
      if (key == self.pause_ || key == self.break_ || key == self.scroll_lock_ || (key == self.b_ && shift)) {
        search->found = Found::kBreak;
      }
    }
    return False;
  };
  XEvent unused;
  XCheckIfEvent(display, &unused, look, reinterpret_cast<XPointer>(&search));
  return search.found;
}

void X11Lookahead::DiscardKeys() const {
  if (!display_) return;
  Display* display = static_cast<Display*>(display_);
  const auto is_key = [](Display* /*display*/, XEvent* event, XPointer /*argument*/) -> Bool {
    return event->type == KeyPress || event->type == KeyRelease ? True : False;
  };
  XEvent key;
  // Each match is taken off the queue; events of other types stay there for SDL.
  while (XCheckIfEvent(display, &key, is_key, nullptr)) {
  }
}

bool X11Lookahead::IsDestruction(const SDL_SysWMmsg& message) const {
  if (!display_ || message.subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message.msg.x11.event;
  return event.type == DestroyNotify && event.xdestroywindow.window == window_;
}

bool X11Lookahead::WindowGone() { return window_gone; }

}  // namespace slopewright
