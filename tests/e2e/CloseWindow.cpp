// Asks a window to close as a window manager's close button does, by
// sending it WM_DELETE_WINDOW (xdotool can only destroy or kill it), or
// with --destroy destroys it, as another client may, leaving its owner's
// connection open.
//
//   e2e-close-window [--destroy] WINDOW_ID
//
// Exit status 0 when the request reached the window, 1 when there was no
// such window (it had already gone), 2 on misuse or without a display.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool window_missing = false;

// Xlib's default handler would print the failed request and exit; a window
// that has gone is an answer here, not a crash.
int NoteError(Display* /*display*/, XErrorEvent* error) {
  if (error->error_code == BadWindow) window_missing = true;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool destroy = argc == 3 && std::strcmp(argv[1], "--destroy") == 0;
  if (argc != 2 && !destroy) {
    std::fprintf(stderr, "usage: e2e-close-window [--destroy] WINDOW_ID\n");
    return 2;
  }
  const char* window_id = argv[argc - 1];
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "e2e-close-window: no display\n");
    return 2;
  }
  XSetErrorHandler(NoteError);
  const Window window = std::strtoul(window_id, nullptr, 0);
  if (destroy) {
    XDestroyWindow(display, window);
    XSync(display, False);
    XCloseDisplay(display);
    if (!window_missing) return 0;
    std::fprintf(stderr, "e2e-close-window: there is no window %s\n", window_id);
    return 1;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  // A round trip, so that an error for the request has arrived.
  XSync(display, False);
  XCloseDisplay(display);
  if (window_missing) {
    std::fprintf(stderr, "e2e-close-window: there is no window %s\n", window_id);
    return 1;
  }
  return 0;
}
