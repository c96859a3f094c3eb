// The desktop window host: a window showing the picture, the keyboard
// through KeyTranslator, and waits that sleep in the window system's event
// wait so an idle program uses no CPU. The picture is scaled by whole
// factors where that fills most of the window and fitted to it otherwise
// (Ctrl+Shift+F switches); Alt+Enter toggles full screen, PrintScreen and
// Ctrl+Shift+S save the picture, Ctrl+Shift+C copies the equation (or the
// numbers typed so far). The title says what the current wait wants and how
// to quit; after a run-time error, the sentence that explains it, and after
// a break, "stopped". Full screen hides the title: there its words are
// shown beside the picture, or below it on a 4:3 screen (WordBands.h),
// never over it.
//
// Keys never wait in SDL's queue, which has a bound: every event is taken
// as SDL reads it off the display, keys into the window's own queue, which
// has none, and handed to the program one at a time as it reads them. A
// break is marked as soon as the window finds it, even among what SDL has
// read and not yet handed on, and the program acts on it at its next key
// read; the keys queued before it are dropped unread. Closing the
// window, its destruction by another client, the loss of its connection to
// the window system (this client killed, the X server gone), or SIGINT,
// SIGTERM or SIGHUP to the process end the program with status 255 (the
// run's own status once it has ended) as soon as the window learns
// of them, the pause included, with no echo: at a key read, at the end of a
// wait, or in the middle of SDL's reading. With no real display (only an
// invisible offscreen or dummy video driver, unless SDL_VIDEODRIVER asks for
// one) the display does not open.
//
// SDL stays inside the implementation: this header names none of its types.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "console/Host.h"

namespace slopewright {

class WindowHost : public Host {
 public:
  // How long the last picture stays after the end: the closing credits for
  // a fixed time; a break's with its "^C" until a key, a close or the time
  // is up. A run-time error's picture does the same when standard error is
  // a terminal, which has the reason too; otherwise the window alone says
  // it, and stays until a key, a click, a close or a stop signal.
  static constexpr std::uint32_t kClosingCreditsMilliseconds = 3000;
  static constexpr std::uint32_t kRuntimeErrorMilliseconds = 5000;
  static constexpr std::uint32_t kBreakMilliseconds = 1000;
  // The exit status when the record could not be written, whatever the
  // program ended with: the replay tool's for a file it could not write.
  static constexpr int kRecordFailedStatus = 2;

  // `record`, unless empty, receives the session's keys as a key script
  // when the program ends (see KeyRecord); without it no key is kept.
  explicit WindowHost(std::filesystem::path record = {});
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;
  ~WindowHost() override;

  bool OpenDisplay() override;
  void Present(const Framebuffer& picture) override;
  void WaitForKey(KeyQueue& keys) override;
  void Pause(std::uint16_t milliseconds, KeyQueue& keys) override;
  void DescribeWaits(const WaitDescription& wait) override;
  void DescribeLine(const DrawnLine& line) override;
  bool DescribesLines() const override { return true; }
  void WriteOutput(std::string_view text) override;
  void Explain(std::string_view sentence) override;
  void AfterEnd(const ProgramEnd& ending) override;

  // Whether the record could not be written (said on standard error); the
  // process is then to end with kRecordFailedStatus.
  bool RecordFailed() const;

 private:
  class Window;
  std::unique_ptr<Window> window_;
};

}  // namespace slopewright
