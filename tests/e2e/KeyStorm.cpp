// Types a storm of keys, x and z in turn, through the X server's XTEST
// extension, as xdotool's `key` does, but without a round trip per key:
// 100,000 keys take well under a second instead of half a minute. The
// keys go to the window with the keyboard focus.
//
//   e2e-key-storm COUNT [KEYS_PER_SECOND]
//
// With a rate, the keys are spread evenly over time (checked every 500
// keys), as a very fast typist would type them while the program runs;
// without one they go as fast as the server takes them. Two keys in turn,
// so that none is taken for a key held down. Returns when the server has
// taken every key. Exit status 0, 2 on misuse or without a display or
// XTEST.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

// After the standard headers: Xlibint.h defines min and max as macros.
#include <X11/Xlibint.h>
#include <X11/extensions/xtestproto.h>
#include <X11/keysym.h>

namespace {

static_assert(sizeof(xXTestFakeInputReq) == sz_xXTestFakeInputReq);

// One XTestFakeInput request: the key pressed or released, at once. (The
// client library for XTEST is not installed; its request is this one.)
void FakeKey(Display* display, int major_opcode, unsigned keycode, int type) {
  LockDisplay(display);
  auto* request = static_cast<xXTestFakeInputReq*>(_XGetRequest(display, X_XTestFakeInput, sz_xXTestFakeInputReq));
  const CARD16 length = request->length;
  std::memset(request, 0, sizeof *request);
  request->reqType = static_cast<CARD8>(major_opcode);
  request->xtReqType = X_XTestFakeInput;
  request->length = length;
  request->type = static_cast<BYTE>(type);
  request->detail = static_cast<BYTE>(keycode);
  UnlockDisplay(display);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: e2e-key-storm COUNT [KEYS_PER_SECOND]\n");
    return 2;
  }
  const long count = std::strtol(argv[1], nullptr, 10);
  const long rate = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
  if (count < 0 || rate < 0) {
    std::fprintf(stderr, "e2e-key-storm: COUNT and KEYS_PER_SECOND are numbers of keys\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "e2e-key-storm: no display\n");
    return 2;
  }
  int major_opcode = 0;
  int first_event = 0;
  int first_error = 0;
  if (!XQueryExtension(display, "XTEST", &major_opcode, &first_event, &first_error)) {
    std::fprintf(stderr, "e2e-key-storm: the X server has no XTEST extension\n");
    return 2;
  }
  const unsigned keycodes[] = {XKeysymToKeycode(display, XK_x), XKeysymToKeycode(display, XK_z)};
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < count; ++i) {
    const unsigned keycode = keycodes[i % 2];
    FakeKey(display, major_opcode, keycode, KeyPress);
    FakeKey(display, major_opcode, keycode, KeyRelease);
    if (rate > 0 && (i + 1) % 500 == 0) {
      XFlush(display);
      std::this_thread::sleep_until(start + std::chrono::microseconds((i + 1) * 1'000'000 / rate));
    }
  }
  // A round trip: every key has reached the server when this returns.
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
