#include "hosts/window/WindowHost.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/OutputFile.h"
#include "hosts/kit/KeyRecord.h"
#include "hosts/kit/LineWords.h"
#include "hosts/kit/PauseCountdown.h"
#include "hosts/kit/TitleWords.h"
#include "hosts/kit/Titles.h"
#include "hosts/window/Screenshot.h"
#include "hosts/window/SdlKeyEvent.h"
#include "hosts/window/StandardStreams.h"
#include "hosts/window/StartupEnvironment.h"
#include "hosts/window/StopSignals.h"
#include "hosts/window/X11Lookahead.h"
#include "hosts/window/layout/BandText.h"
#include "hosts/window/layout/PictureScaling.h"
#include "hosts/window/layout/WindowFit.h"
#include "hosts/window/layout/WordBands.h"
#include "keyboard/KeyTranslator.h"
#include "keyboard/PcKeys.h"
#include "screen/Palette.h"
#include "text/CodePage437.h"
#include "text/Utf8.h"

namespace slopewright {

namespace {

constexpr int kWidth = Framebuffer::kWidth;
constexpr int kHeight = Framebuffer::kHeight;
constexpr Uint64 kNoteMilliseconds = 4000;  // how long the title keeps a note
constexpr Uint64 kForever = ~Uint64{0};
// How often, while SDL reads a burst of events, the events it has read but
// not handed on are searched for the window's close or destruction.
constexpr Uint64 kLookaheadMilliseconds = 20;

constexpr std::string_view kNoDisplay =
    "slopewright: no display found (DISPLAY and WAYLAND_DISPLAY are unset or unusable); "
    "slopewright-replay runs headless\n";

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// SDL 2.26 starts its invisible drivers when there is no display at all;
// they count as a display only when asked for by name.
bool IsRealDisplay(const char* driver) {
  if (!driver) return false;
  const bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  return !invisible || IsSet("SDL_VIDEODRIVER");
}

// SDL's messages are for its developers, not for ours.
void DropLogMessage(void* /*data*/, int /*category*/, SDL_LogPriority /*priority*/, const char* /*message*/) {}

// Code page 437 text as UTF-8, for the clipboard.
std::string Utf8Of(std::string_view text) {
  std::string utf8;
  for (char byte : text) AppendUtf8(utf8, kCodePage437[static_cast<unsigned char>(byte)]);
  return utf8;
}

// Whether blending byte by byte blends the colour channels.
bool HasByteChannels(const SDL_PixelFormat& format) {
  if (format.BytesPerPixel != 4) return false;
  for (const Uint32 mask : {format.Rmask, format.Gmask, format.Bmask}) {
    if (mask != 0xFFu && mask != 0xFF00u && mask != 0xFF0000u && mask != 0xFF000000u) return false;
  }
  return true;
}

}  // namespace

// Everything that touches SDL.
class WindowHost::Window {
 public:
  explicit Window(std::filesystem::path record) : record_path_(std::move(record)) {}
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  bool Open();
  void Present(const Framebuffer& picture);
  void WaitForKey(KeyQueue& keys);
  void Pause(std::uint16_t milliseconds, KeyQueue& keys);
  void Describe(const WaitDescription& wait);
  void Describe(const DrawnLine& line) { description_ = LineDescription(line); }
  void Explain(std::string_view sentence);
  void AfterEnd(const ProgramEnd& ending);
  bool RecordFailed() const { return record_failed_; }

 private:
  enum class Outcome { kContinue, kClosed };
  // Whether a wait hands the program the next key it has waiting.
  enum class Handing { kNextKey, kNone };

  // SDL calls this for every event as it reads it off the display, before
  // it would queue it; `self` is the Window.
  static int SDLCALL TakeEvent(void* self, SDL_Event* event);
  // Handles one event there: keys go into the window's own queue, window
  // commands are noted for the wait to carry out, and a close, the
  // window's destruction or a stop signal ends the program at once. Returns
  // whether SDL is to queue the event too, only so that its wait wakes
  // (the event itself is then ignored).
  int Take(const SDL_Event& event);
  void TakeKeyEvent(const SDL_Event& event);
  void QueueKey(KeyPress press);
  // Whether the window was closed or destroyed, or a stop signal came.
  bool StopRequested() const;
  // Ends the process now, where SDL is reading events, as the program's end
  // would: the record written, status 255 (or the status of an end already
  // reached). Returning to the wait would mean waiting for SDL to read all
  // that is queued before it.
  [[noreturn]] void EndAtOnce();
  // The same for the open window when its X connection is lost, as for a
  // close; returns only when no window is open.
  static void EndOnLostConnection();
  // Gets SDL's events read and carries out the window commands they held.
  void ReadEvents();
  void CarryOut(KeyCommand command);
  // Takes events until `done` holds or `deadline` (SDL ticks) passes; each
  // round first reads all pending events, then, with nothing pending, shows
  // the picture and the words `words(now)` (in the title, and in full
  // screen beside the picture) and sleeps until the next event.
  template <typename Done, typename Words>
  Outcome WaitUntil(Done done, Uint64 deadline, Words words, KeyQueue& keys, Handing handing);
  void EndIfClosed(Outcome outcome);

  void Draw();
  // Draws the words into the bands of `layout`, after blacking them out.
  void DrawWords(const WordBandLayout& layout, const std::array<std::uint32_t, 16>& colours, PixelRows rows) const;
  bool IsFullScreen() const;
  void ShowWords(const TitleWords& words);
  void Note(std::string note);
  TitleWords WaitWords(Uint64 now) const;
  // Sizes the window for showing the picture by `scaling` (by the size of
  // the display when none) and places it, frame included, inside the
  // display's usable area. Its frame is known only once it is shown: then
  // FitAgainIfFramed fits it again, unless the user has resized it.
  void FitToDesktop(std::optional<Scaling> scaling);
  void FitAgainIfFramed();
  FrameBorders Frame() const;
  void ToggleFullScreen();
  void ToggleScaling();
  void CopyText();
  void CopyDescription();
  void SaveRecord();

  SDL_Window* window_ = nullptr;
  SDL_Surface* shadow_ = nullptr;  // drawn into when the window's pixels cannot be blended byte by byte
  Framebuffer picture_;            // the picture last presented
  bool have_picture_ = false;
  bool needs_drawing_ = false;             // the picture, or the surface it is drawn into, changed
  bool needs_showing_ = false;             // the window system lost what the window showed
  bool words_changed_ = false;             // full screen: the words beside the picture changed
  std::optional<Scaling> chosen_scaling_;  // the user's choice; until then by the window's size
  UnitRectangle fitted_;                   // where FitToDesktop last put the window
  FrameBorders fitted_frame_;              // the frame it allowed for
  KeyEvent previous_key_event_;
  // Keys read off the display and not yet handed to the program: as many as
  // arrive, handed over one at a time, so that every key read comes to the
  // window first.
  std::deque<KeyPress> waiting_keys_;
  std::size_t waiting_codes_ = 0;
  KeyQueue* keys_ = nullptr;  // the program's key queue, during a wait
  bool break_pressed_ = false;
  std::vector<KeyCommand> commands_;  // window commands read, not yet carried out
  std::uint32_t wake_event_ = 0;      // the stop signals' wake-up
  X11Lookahead lookahead_;
  static Window* open_window;  // the window, once open, for EndOnLostConnection
  Uint64 looked_ahead_at_ = 0;
  bool closed_ = false;            // closed, or destroyed by another client
  bool moved_ = false;             // the window moved: its window manager may have framed it
  std::optional<int> ended_with_;  // the program's status, once it has ended
  bool key_after_end_ = false;
  bool click_after_end_ = false;
  int windowed_width_ = kWidth;  // the size to go back to from full screen
  int windowed_height_ = kHeight;

  WaitDescription wait_;
  std::string copy_text_;    // wait_.copy_text points here
  std::string description_;  // the drawn line's, once the graph is drawn (Ctrl+Shift+D)
  std::string title_;
  TitleWords words_;  // what the title says, in its two groups
  std::string note_;
  Uint64 note_until_ = 0;
  std::string reason_;  // what ended the run, said in words, for the title after a run-time error

  std::filesystem::path record_path_;
  KeyRecord recording_;  // only with a record to write
  bool record_saved_ = false;
  bool record_failed_ = false;
};

WindowHost::Window* WindowHost::Window::open_window = nullptr;

// The window and SDL are left to the end of the process, which follows: on
// X11, SDL wakes its event wait by sending the window messages over a second
// connection, and one still in flight when the window is destroyed comes
// back as an X error that exits the process with status 1 at SDL_Quit. The
// window system reclaims the window when the connection closes.
WindowHost::Window::~Window() {
  if (open_window == this) open_window = nullptr;
  if (shadow_) SDL_FreeSurface(shadow_);
}

bool WindowHost::Window::Open() {
  SDL_LogSetOutputFunction(DropLogMessage, nullptr);
  if (!IsSet("SDL_VIDEODRIVER")) {
    // Probing a window system that is not there only prints its own
    // complaints (a Wayland library's about XDG_RUNTIME_DIR).
    const bool x11 = IsSet("DISPLAY");
    // A Wayland socket's relative name is looked up in XDG_RUNTIME_DIR.
    const bool wayland =
        IsSet("WAYLAND_DISPLAY") && (IsSet("XDG_RUNTIME_DIR") || std::getenv("WAYLAND_DISPLAY")[0] == '/');
    if (!x11 && !wayland) {
      std::fputs(kNoDisplay.data(), stderr);
      return false;
    }
    if (x11 != wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
  }
  ApplyStartupEnvironment();
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The window's surface in plain memory: SDL would otherwise back it with a
  // renderer's texture, starting OpenGL (a software one, threads and all).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The stop signals are the window's own (see StopSignals).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Video only: another subsystem (joysticks, sensors) would make every
  // event wait poll instead of sleeping.
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || !IsRealDisplay(SDL_GetCurrentVideoDriver())) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_Quit();
    std::fputs(kNoDisplay.data(), stderr);
    return false;
  }
  wake_event_ = SDL_RegisterEvents(1);
  if (wake_event_ == static_cast<std::uint32_t>(-1)) wake_event_ = SDL_USEREVENT;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_SetEventFilter(TakeEvent, this);
  CatchStopSignals(wake_event_);

  // The window's own surface: no renderer, so no OpenGL is started.
  window_ = SDL_CreateWindow(std::string(kProgramName).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                             kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    std::fprintf(stderr, "slopewright: cannot open the window: %s\n", SDL_GetError());
    return false;
  }
  title_ = kProgramName;
  open_window = this;
  lookahead_ = X11Lookahead(window_, EndOnLostConnection);
  SDL_SetWindowMinimumSize(window_, kWidth, kHeight);
  FitToDesktop(std::nullopt);
  SDL_StartTextInput();
  return true;
}

FrameBorders WindowHost::Window::Frame() const {
  FrameBorders frame;
  // Unknown (0) before the window is shown and its window manager frames it.
  if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) return {};
  return frame;
}

void WindowHost::Window::FitToDesktop(std::optional<Scaling> scaling) {
  if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0) return;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
  int window_width = kWidth;
  int window_height = kHeight;
  int pixel_width = kWidth;
  SDL_GetWindowSize(window_, &window_width, &window_height);
  SDL_GetWindowSizeInPixels(window_, &pixel_width, nullptr);
  // On HiDPI displays a window unit is several pixels; the scale that
  // matters is the one in pixels.
  const double pixels_per_unit = std::max(1.0, static_cast<double>(pixel_width) / std::max(1, window_width));
  fitted_frame_ = Frame();
  fitted_ = FitWindow({usable.x, usable.y, usable.w, usable.h}, fitted_frame_, scaling, pixels_per_unit);
  SDL_SetWindowSize(window_, fitted_.width, fitted_.height);
  SDL_SetWindowPosition(window_, fitted_.x, fitted_.y);
}

void WindowHost::Window::FitAgainIfFramed() {
  const FrameBorders frame = Frame();
  if (frame == fitted_frame_) return;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  // Once the user has given the window another size, it is theirs.
  if (width != fitted_.width || height != fitted_.height) return;
  FitToDesktop(chosen_scaling_);
}

void WindowHost::Window::Present(const Framebuffer& picture) {
  picture_ = picture;
  have_picture_ = true;
  needs_drawing_ = true;
}

bool WindowHost::Window::IsFullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void WindowHost::Window::Draw() {
  if ((!needs_drawing_ && !needs_showing_ && !words_changed_) || !have_picture_) return;
  // Shown with its first picture, so it never appears empty. Its window
  // manager has framed it by the time it is on the screen, and says how
  // large the frame is in an event already sent: read before the first
  // picture is drawn, the window is fitted with its frame at once.
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) == 0) {
    SDL_ShowWindow(window_);
    SDL_PumpEvents();
  }
  FitAgainIfFramed();
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  // The picture is drawn anew whenever the window is shown again, exposed
  // or not: after a change of size (fitting the window to its frame, here
  // included) SDL hands out a new surface with nothing in it, possibly at
  // the old one's address, so no surface is trusted to still hold it.
  SDL_Surface* target = surface;
  if (!HasByteChannels(*surface->format)) {
    if (shadow_ && (shadow_->w != surface->w || shadow_->h != surface->h)) {
      SDL_FreeSurface(shadow_);
      shadow_ = nullptr;
    }
    if (!shadow_) shadow_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
    if (!shadow_) return;
    target = shadow_;
  }
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const std::uint32_t rgb = kPalette[i];
    colours[i] = SDL_MapRGB(target->format, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                            static_cast<Uint8>(rgb));
  }
  const Scaling scaling = chosen_scaling_.value_or(ChooseScaling(target->w, target->h));
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  const PixelRows rows{static_cast<std::uint32_t*>(target->pixels), target->w, target->h, target->pitch / 4};
  const bool whole = needs_drawing_ || needs_showing_;
  if (!IsFullScreen()) {
    if (whole) DrawPicture(picture_, scaling, colours, rows);
  } else {
    // Full screen hides the title: its words go beside the picture.
    const WordBandLayout layout = LayOutWordBands(scaling, target->w, target->h);
    if (whole) {
      for (int y = 0; y < rows.height; ++y) {
        std::fill_n(rows.pixels + static_cast<std::ptrdiff_t>(y) * rows.pitch, rows.width, colours[0]);
      }
      DrawPicture(picture_, scaling, colours, RowsWithin(rows, layout.picture_area));
    }
    DrawWords(layout, colours, rows);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (target != surface) SDL_BlitSurface(shadow_, nullptr, surface, nullptr);
  SDL_UpdateWindowSurface(window_);
  needs_drawing_ = false;
  needs_showing_ = false;
  words_changed_ = false;
}

void WindowHost::Window::DrawWords(const WordBandLayout& layout, const std::array<std::uint32_t, 16>& colours,
                                   PixelRows rows) const {
  for (const Placement& band : {layout.now_band, layout.keys_band}) {
    for (int y = band.top; y < band.top + band.height; ++y) {
      std::fill_n(rows.pixels + static_cast<std::ptrdiff_t>(y) * rows.pitch + band.left, band.width, colours[0]);
    }
  }
  std::vector<std::string> keys = words_.keys;
  keys.emplace_back(kLeaveFullScreenHint);
  DrawBandText(words_.now, layout.now_band, layout.glyph_scale, colours[kWhite], rows);
  DrawBandText(keys, layout.keys_band, layout.glyph_scale, colours[kLightGrey], rows);
}

void WindowHost::Window::ShowWords(const TitleWords& words) {
  if (words == words_) return;
  words_ = words;
  if (IsFullScreen()) words_changed_ = true;
  std::string title = TitleOf(words_);
  if (title == title_) return;
  title_ = std::move(title);
  SDL_SetWindowTitle(window_, title_.c_str());
}

void WindowHost::Window::Note(std::string note) {
  note_ = std::move(note);
  note_until_ = SDL_GetTicks64() + kNoteMilliseconds;
}

TitleWords WindowHost::Window::WaitWords(Uint64 now) const {
  return now < note_until_ ? NoteWords(note_) : KeyWaitWords(wait_);
}

void WindowHost::Window::ToggleFullScreen() {
  const bool full_screen =
      (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (!full_screen) {
    SDL_GetWindowSize(window_, &windowed_width_, &windowed_height_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(window_, 0);
  // Without a window manager nothing gives the window its size back.
  SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
}

void WindowHost::Window::ToggleScaling() {
  int width = kWidth;
  int height = kHeight;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  const Scaling shown = chosen_scaling_.value_or(ChooseScaling(width, height));
  chosen_scaling_ = shown == Scaling::kExact ? Scaling::kFit : Scaling::kExact;
  // The window takes the size that way of showing the picture has on the
  // screen (in full screen it keeps the screen).
  FitToDesktop(chosen_scaling_);
  needs_drawing_ = true;
  Note(*chosen_scaling_ == Scaling::kExact ? "exact pixels (Ctrl+Shift+F fits the picture to the window)"
                                           : "fitted to the window (Ctrl+Shift+F for exact pixels)");
}

void WindowHost::Window::CopyText() {
  if (copy_text_.empty()) {
    Note("nothing to copy yet: the equation, or the numbers once typed");
    return;
  }
  const std::string text = Utf8Of(copy_text_);
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Note("could not copy: " + std::string(SDL_GetError()));
    return;
  }
  Note("copied " + text);
}

void WindowHost::Window::CopyDescription() {
  if (description_.empty()) {
    Note("nothing to copy yet: the line's description comes with the graph");
    return;
  }
  if (SDL_SetClipboardText(description_.c_str()) != 0) {
    Note("could not copy: " + std::string(SDL_GetError()));
    return;
  }
  Note("copied the line's description");
}

int SDLCALL WindowHost::Window::TakeEvent(void* self, SDL_Event* event) {
  return static_cast<Window*>(self)->Take(*event);
}

int WindowHost::Window::Take(const SDL_Event& event) {
  // From the stop signals' thread, where nothing else may be touched: it
  // only wakes the wait, which then looks at the signal.
  if (event.type == wake_event_) return 1;
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      // A window manager frames the window after it is shown.
      if (event.window.event == SDL_WINDOWEVENT_MOVED) moved_ = true;
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) needs_drawing_ = true;
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) needs_showing_ = true;
      break;
    case SDL_SYSWMEVENT:
      if (event.syswm.msg && lookahead_.IsDestruction(*event.syswm.msg)) closed_ = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TakeKeyEvent(event);
      // Keys come in bursts; what came after a burst SDL reaches only once
      // it has read the whole burst.
      if (const Uint64 now = SDL_GetTicks64(); now - looked_ahead_at_ >= kLookaheadMilliseconds) {
        looked_ahead_at_ = now;
        switch (lookahead_.Queued()) {
          case X11Lookahead::Found::kEnding:
            closed_ = true;
            break;
          case X11Lookahead::Found::kBreak:
            // Pressed now, as far as the program can tell; SDL would reach
            // it only once it had read every key before it.
            QueueKey({PcKeyKind::kBreak, 0});
            break;
          case X11Lookahead::Found::kNothing:
            break;
        }
      }
      // The keys a break discards are not read first.
      if (break_pressed_ && !ended_with_) lookahead_.DiscardKeys();
      break;
    case SDL_TEXTINPUT:
      TakeKeyEvent(event);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // A click means nothing to the program; after its end it closes the
      // window where nothing else says how.
      if (ended_with_) click_after_end_ = true;
      break;
    default:
      break;
  }
  if (StopRequested()) EndAtOnce();
  // An event in SDL's queue wakes its wait; one is enough. (SDL itself
  // removes a window event from its queue when a newer one of its kind
  // comes, so the queue is asked, not remembered.)
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) ? 0 : 1;
}

void WindowHost::Window::TakeKeyEvent(const SDL_Event& event) {
  KeyEvent key = ToKeyEvent(event);
  const KeyTranslation translation = TranslateKeyEvent(key, previous_key_event_);
  previous_key_event_ = std::move(key);
  for (const KeyPress& press : translation.presses) QueueKey(press);
  if (translation.command != KeyCommand::kNone) commands_.push_back(translation.command);
}

void WindowHost::Window::QueueKey(KeyPress press) {
  if (ended_with_) {
    key_after_end_ = true;
    return;
  }
  // The program ends at its next key read: nothing typed after the break is read.
  if (break_pressed_) return;
  if (!record_path_.empty()) recording_.Add(press, waiting_codes_ + (keys_ ? keys_->Size() : 0));
  if (press.kind == PcKeyKind::kBreak) {
    // That read discards every key queued before the break.
    break_pressed_ = true;
    waiting_keys_.clear();
    waiting_codes_ = 0;
    if (keys_) keys_->MarkBreak();
    return;
  }
  waiting_keys_.push_back(press);
  waiting_codes_ += QueuedCodes(press);
}

bool WindowHost::Window::StopRequested() const {
  return closed_ || CaughtStopSignal() != 0 || X11Lookahead::WindowGone();
}

void WindowHost::Window::EndAtOnce() {
  SaveRecord();
  std::fflush(stdout);
  std::exit(record_failed_ ? kRecordFailedStatus : ended_with_.value_or(static_cast<int>(ExitStatus::kUserBreak)));
}

void WindowHost::Window::EndOnLostConnection() {
  if (!open_window) return;
  // The window is gone with its connection, as if closed.
  open_window->closed_ = true;
  open_window->EndAtOnce();
}

void WindowHost::Window::ReadEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  // Fitting the window, or carrying out a command, may read events, and
  // with them more of both.
  if (std::exchange(moved_, false)) FitAgainIfFramed();
  for (const KeyCommand command : std::exchange(commands_, {})) CarryOut(command);
}

void WindowHost::Window::CarryOut(KeyCommand command) {
  switch (command) {
    case KeyCommand::kToggleFullScreen:
      ToggleFullScreen();
      break;
    case KeyCommand::kSaveScreenshot:
      if (have_picture_) {
        const SavedPicture saved = SaveScreenshot(picture_);
        Note(saved.error.empty() ? "picture saved as " + saved.path.string()
                                 : "could not save the picture in " + saved.path.string() + ": " + saved.error);
      }
      break;
    case KeyCommand::kCopyText:
      CopyText();
      break;
    case KeyCommand::kCopyDescription:
      CopyDescription();
      break;
    case KeyCommand::kToggleScaling:
      ToggleScaling();
      break;
    case KeyCommand::kLeavePicture:  // the window holds nothing but the picture
    case KeyCommand::kHearLine:      // the window plays no sound
    case KeyCommand::kNone:
      break;
  }
}

template <typename Done, typename Words>
WindowHost::Window::Outcome WindowHost::Window::WaitUntil(Done done, Uint64 deadline, Words words, KeyQueue& keys,
                                                          Handing handing) {
  keys_ = &keys;
  struct Forget {
    KeyQueue*& keys;
    ~Forget() { keys = nullptr; }
  } forget{keys_};
  if (break_pressed_ && !ended_with_) keys.MarkBreak();
  for (;;) {
    ReadEvents();
    if (StopRequested()) return Outcome::kClosed;
    if (handing == Handing::kNextKey && keys.Empty() && !keys.BreakPending() && !waiting_keys_.empty()) {
      const KeyPress press = waiting_keys_.front();
      waiting_keys_.pop_front();
      waiting_codes_ -= QueuedCodes(press);
      Deliver(press, keys);
    }
    if (done()) return Outcome::kContinue;
    const Uint64 now = SDL_GetTicks64();
    if (now >= deadline) return Outcome::kContinue;
    ShowWords(words(now));
    Draw();
    // Sleep until the next event, the end, or the next change of the title.
    Uint64 wake = deadline;
    if (note_until_ > now) wake = std::min(wake, note_until_);
    if (deadline != kForever) {
      wake = std::min(wake, now + UntilCountChanges(static_cast<std::uint32_t>(deadline - now)));
    }
    // What wakes the wait was handled as SDL read it.
    SDL_Event event;
    if (wake == kForever) {
      SDL_WaitEvent(&event);
    } else {
      SDL_WaitEventTimeout(&event, static_cast<int>(std::min<Uint64>(wake - now, 1u << 30)));
    }
  }
}

void WindowHost::Window::EndIfClosed(Outcome outcome) {
  if (outcome != Outcome::kClosed) return;
  closed_ = true;
  EndProgram(ExitStatus::kUserBreak);
}

void WindowHost::Window::WaitForKey(KeyQueue& keys) {
  const auto key_or_break = [&keys] { return !keys.Empty() || keys.BreakPending(); };
  EndIfClosed(WaitUntil(
      key_or_break, kForever, [this](Uint64 now) { return WaitWords(now); }, keys, Handing::kNextKey));
}

void WindowHost::Window::Pause(std::uint16_t milliseconds, KeyQueue& keys) {
  const Uint64 deadline = SDL_GetTicks64() + milliseconds;
  const auto words = [this, deadline](Uint64 now) {
    if (now < note_until_) return NoteWords(note_);
    const auto left = static_cast<std::uint32_t>(deadline - now);
    return break_pressed_ ? PauseWordsAfterBreak(left) : PauseWords(left);
  };
  EndIfClosed(WaitUntil([] { return false; }, deadline, words, keys, Handing::kNone));
}

void WindowHost::Window::Describe(const WaitDescription& wait) {
  copy_text_ = wait.copy_text;
  wait_ = wait;
  wait_.copy_text = copy_text_;
}

void WindowHost::Window::Explain(std::string_view sentence) { reason_ = sentence; }

void WindowHost::Window::SaveRecord() {
  if (record_saved_) return;
  record_saved_ = true;
  recording_.Stop();
  if (record_path_.empty()) return;
  const std::string script = recording_.Script();
  const std::optional<OutputFileError> failure =
      WriteOutputFile(record_path_.string(), {reinterpret_cast<const std::uint8_t*>(script.data()), script.size()});
  if (!failure) return;
  SayOnStandardError(failure->Describe());
  record_failed_ = true;
}

void WindowHost::Window::AfterEnd(const ProgramEnd& ending) {
  ended_with_ = ending.status;
  SaveRecord();
  if (!window_ || StopRequested()) return;
  KeyQueue keys;
  const auto key_pressed = [this] { return key_after_end_; };
  const Uint64 now = SDL_GetTicks64();
  if (ending.location) {
    // The reason is said where the user looks, with the picture of the
    // error. Started from the desktop, with no terminal to read it on, the
    // window stays until the user has seen it and says so: a key, a click,
    // a close or a stop signal ends it.
    const bool on_terminal = isatty(STDERR_FILENO) == 1;
    TitleWords words{{}, {on_terminal ? "press a key to close" : "press a key or click to close"}};
    if (!reason_.empty()) words.now.push_back(reason_);
    const auto seen = [this, on_terminal] { return key_after_end_ || (!on_terminal && click_after_end_); };
    WaitUntil(
        seen, on_terminal ? now + kRuntimeErrorMilliseconds : kForever, [&words](Uint64) { return words; }, keys,
        Handing::kNone);
  } else if (ending.status == static_cast<int>(ExitStatus::kNormal)) {
    WaitUntil([] { return false; }, now + kClosingCreditsMilliseconds, [](Uint64) { return TitleWords{}; }, keys,
              Handing::kNone);
  } else {
    // A break: its "^C" stays in sight for a moment.
    WaitUntil(
        key_pressed, now + kBreakMilliseconds, [](Uint64) { return NoteWords("stopped"); }, keys, Handing::kNone);
  }
}

WindowHost::WindowHost(std::filesystem::path record) : window_(std::make_unique<Window>(std::move(record))) {}

WindowHost::~WindowHost() = default;

bool WindowHost::OpenDisplay() { return window_->Open(); }
void WindowHost::Present(const Framebuffer& picture) { window_->Present(picture); }
void WindowHost::WaitForKey(KeyQueue& keys) { window_->WaitForKey(keys); }
void WindowHost::Pause(std::uint16_t milliseconds, KeyQueue& keys) { window_->Pause(milliseconds, keys); }
void WindowHost::DescribeWaits(const WaitDescription& wait) { window_->Describe(wait); }

void WindowHost::DescribeLine(const DrawnLine& line) { window_->Describe(line); }

void WindowHost::WriteOutput(std::string_view text) {
  const int failure = WriteStandardStream(StandardStream::kOutput, text);
  if (failure == 0) return;
  // Standard output is full, or its reader has gone (SIGPIPE is ignored),
  // or a stop signal ended the wait for room: the line is not lost, it goes
  // to standard error.
  std::string line(text);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  const std::string reason =
      failure == ECANCELED ? "stopped on a signal while waiting for the reader" : std::strerror(failure);
  SayOnStandardError("cannot write the program's output to standard output (" + reason + "); it was: " + line);
}

void WindowHost::Explain(std::string_view sentence) {
  SayOnStandardError(sentence);
  window_->Explain(sentence);
}

void WindowHost::AfterEnd(const ProgramEnd& ending) { window_->AfterEnd(ending); }

bool WindowHost::RecordFailed() const { return window_->RecordFailed(); }

}  // namespace slopewright
