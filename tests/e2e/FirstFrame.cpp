// Starts the window program and times its first frame: from just before
// the program is started until its window shows, pixel for pixel, the
// expected picture. The window is found from the X server's own events (a
// top-level window mapped by the started process) and its pixels are read
// in this process whenever the server reports drawing in it, so nothing
// polls and no other process is started while the clock runs.
//
//   e2e-first-frame EXPECTED.png STDOUT STDERR PROGRAM [ARGUMENT...]
//
// The program's standard output and error go to the files STDOUT and
// STDERR. Once the picture is shown, one line goes to standard output:
//
//   WINDOW FIRST_FRAME_MS MAPPED_MS RESIDENT_KIB THREADS
//
// (the window's id, milliseconds from start to the first frame and to the
// window's mapping, and the program's resident memory and threads at the
// first frame). The program is then left running; this process waits for
// it, passes SIGINT, SIGTERM and SIGHUP on to it, and exits with its
// status (128 + the signal's number when a signal ended it). Exit status 1
// when the picture did not appear within 20 seconds or the program ended
// first (said on standard error), 2 on misuse.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "Picture.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kLimit{20};

pid_t program = 0;

void PassOn(int signal) {
  if (program > 0) kill(program, signal);
}

// Errors are expected here (a grab of a window being resized or gone);
// Xlib's default handler would exit.
int IgnoreError(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The process that created `window`, as it says in _NET_WM_PID, or 0.
pid_t ProcessOf(Display* display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
  if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &left, &data) !=
      Success)
    return 0;
  pid_t pid = 0;
  if (data && type == XA_CARDINAL && format == 32 && items == 1)
    pid = static_cast<pid_t>(*reinterpret_cast<long*>(data));
  if (data) XFree(data);
  return pid;
}

// Reads a window's pixels through shared memory where the server offers
// it (a copy, not 1.2 MB through the socket: the server, which also serves
// the program being timed, is busy for less), else with XGetImage.
class WindowGrab {
 public:
  WindowGrab(Display* display, Window window)
      : display_(display), window_(window), shared_(XShmQueryExtension(display) == True) {}
  WindowGrab(const WindowGrab&) = delete;
  WindowGrab& operator=(const WindowGrab&) = delete;
  ~WindowGrab() { Release(); }

  // The window's pixels now, or nothing when they cannot be read.
  std::optional<slopewright::e2e::Picture> Take() {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window_, &attributes) || attributes.map_state != IsViewable) {
      return std::nullopt;
    }
    XImage* image = shared_ ? Shared(attributes) : nullptr;
    const bool owned = image == nullptr;
    if (owned) {
      image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(attributes.width),
                        static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    }
    if (!image) return std::nullopt;
    std::optional<slopewright::e2e::Picture> picture;
    if (image->bits_per_pixel == 32 || image->bits_per_pixel == 24) {
      picture = slopewright::e2e::FromRawPixels(
          {image->width, image->height, reinterpret_cast<const unsigned char*>(image->data),
           static_cast<std::size_t>(image->bytes_per_line), image->bits_per_pixel, image->byte_order == LSBFirst,
           static_cast<std::uint32_t>(image->red_mask), static_cast<std::uint32_t>(image->green_mask),
           static_cast<std::uint32_t>(image->blue_mask)});
    }
    if (owned) XDestroyImage(image);
    return picture;
  }

 private:
  // The window's pixels in the shared image, made again when the window's
  // size has changed; nothing when shared memory fails.
  XImage* Shared(const XWindowAttributes& attributes) {
    if (image_ && (image_->width != attributes.width || image_->height != attributes.height)) Release();
    if (!image_) {
      image_ =
          XShmCreateImage(display_, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, nullptr,
                          &segment_, static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height));
      if (!image_) return nullptr;
      segment_.shmid =
          shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * image_->height, IPC_CREAT | 0600);
      segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
      segment_.readOnly = False;
      // Removed now, so it goes when both sides let go, whatever happens.
      shmctl(segment_.shmid, IPC_RMID, nullptr);
      if (segment_.shmid < 0 || segment_.shmaddr == reinterpret_cast<char*>(-1) || !XShmAttach(display_, &segment_)) {
        shared_ = false;
        Release();
        return nullptr;
      }
      attached_ = true;
    }
    if (!XShmGetImage(display_, window_, image_, 0, 0, AllPlanes)) return nullptr;
    return image_;
  }

  void Release() {
    if (!image_) return;
    if (attached_) XShmDetach(display_, &segment_);
    XSync(display_, False);
    if (segment_.shmaddr && segment_.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment_.shmaddr);
    image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
    attached_ = false;
    segment_ = {};
  }

  Display* display_;
  Window window_;
  bool shared_;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  bool attached_ = false;
};

// A line of /proc/PID/status, such as "VmRSS", as a number.
long StatusField(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
  }
  return -1;
}

int StatusOf(int wait_status) {
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

struct Shown {
  Window window = None;
  double first_frame_ms = 0;
  double mapped_ms = 0;
};

// Follows the X server's events until the started program's window shows
// `expected`; nothing when it does not in time or the program ends first.
std::optional<Shown> WaitForPicture(Display* display, Clock::time_point start,
                                    const slopewright::e2e::Picture& expected) {
  int damage_events = 0;
  int damage_errors = 0;
  XDamageQueryExtension(display, &damage_events, &damage_errors);
  Shown shown;
  Damage damage = None;
  std::optional<WindowGrab> grab;
  std::optional<slopewright::e2e::Picture> last_shot;  // described only if the picture never comes
  while (Clock::now() - start < kLimit) {
    bool look = false;
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && shown.window == None && ProcessOf(display, event.xmap.window) == program) {
        shown.window = event.xmap.window;
        shown.mapped_ms = MillisecondsSince(start);
        // Drawing from now on is reported; what was drawn before is seen
        // by the first look.
        damage = XDamageCreate(display, shown.window, XDamageReportNonEmpty);
        grab.emplace(display, shown.window);
        look = true;
      } else if (event.type == damage_events + XDamageNotify &&
                 reinterpret_cast<const XDamageNotifyEvent&>(event).drawable == shown.window) {
        look = true;
      }
    }
    if (look) {
      // Cleared before the look, so drawing during it is reported again.
      XDamageSubtract(display, damage, None, None);
      const double looked_ms = MillisecondsSince(start);
      last_shot = grab->Take();
      if (last_shot && slopewright::e2e::Shows(*last_shot, expected, slopewright::e2e::Layout::kSame)) {
        shown.first_frame_ms = looked_ms;
        return shown;
      }
    }
    int wait_status = 0;
    if (waitpid(program, &wait_status, WNOHANG) == program) {
      program = 0;
      std::fprintf(stderr, "e2e-first-frame: the program ended with status %d before its first frame\n",
                   StatusOf(wait_status));
      return std::nullopt;
    }
    // Events read while waiting for a grab are already in Xlib's queue,
    // where polling the connection would not see them.
    if (XEventsQueued(display, QueuedAfterFlush) > 0) continue;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, 100);  // wakes on the server's next event; the timeout only looks at the program again
  }
  const std::string difference =
      shown.window == None ? "no window was mapped"
      : last_shot          ? *slopewright::e2e::Difference(*last_shot, expected, slopewright::e2e::Layout::kSame)
                           : "the window's pixels could not be read";
  std::fprintf(stderr, "e2e-first-frame: the picture did not appear within %lld s: %s\n",
               static_cast<long long>(kLimit.count()), difference.c_str());
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: e2e-first-frame EXPECTED.png STDOUT STDERR PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const std::optional<slopewright::e2e::Picture> expected = slopewright::e2e::ReadPng(argv[1]);
  if (!expected) {
    std::fprintf(stderr, "e2e-first-frame: cannot read %s\n", argv[1]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "e2e-first-frame: no display\n");
    return 2;
  }
  int damage_events = 0;
  int damage_errors = 0;
  if (!XDamageQueryExtension(display, &damage_events, &damage_errors)) {
    std::fprintf(stderr, "e2e-first-frame: the X server has no DAMAGE extension\n");
    return 2;
  }
  XSetErrorHandler(IgnoreError);
  // Every top-level window's creation and mapping, from before the start.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addclose(&files, ConnectionNumber(display));
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, PassOn);

  const Clock::time_point start = Clock::now();
  const int spawned = posix_spawnp(&program, argv[4], &files, nullptr, argv + 4, environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) {
    std::fprintf(stderr, "e2e-first-frame: cannot start %s\n", argv[4]);
    return 2;
  }

  const std::optional<Shown> shown = WaitForPicture(display, start, *expected);
  if (!shown) {
    if (program > 0) kill(program, SIGKILL);
    return 1;
  }
  std::printf("0x%lx %.1f %.1f %ld %ld\n", shown->window, shown->first_frame_ms, shown->mapped_ms,
              StatusField(program, "VmRSS"), StatusField(program, "Threads"));
  std::fflush(stdout);
  XCloseDisplay(display);

  int wait_status = 0;
  while (waitpid(program, &wait_status, 0) < 0) {
    if (errno != EINTR) return 1;
  }
  return StatusOf(wait_status);
}
