// The program in a browser page. The page's script (programs/page/script)
// owns the canvas, the keyboard listener and the buttons; this host shows
// each presented picture on the canvas at its native 640 x 480, takes the
// keys the page passes in through the shared key translation, and waits
// through Asyncify, so the program's blocking waits return to the browser's
// event loop while they last. Standard output goes to the line under the
// canvas and to the browser console. The page's Save picture button gets the
// picture encoded here, so the file is the replay tool's byte for byte.
//
// The page also gets the screen in words (ScreenWords, from what the program
// draws as text), what each wait wants, the sentence that explains an
// ending, and the run's key record (KeyRecord, the window's --record) for a
// link that replays it. A link's script is typed at the first run's waits
// at once, its pauses skipped, as the replay tool does, and is recorded as
// typed keys are; its last wait is the user's. While it is typed, the page
// is shown the picture (and the typed line) only every few tens of
// milliseconds, when the host lets the browser draw a frame, and at the
// end: so a link of any length plays in time linear in its keys, and keys
// the user types meanwhile come after the link's.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/Host.h"
#include "hosts/kit/KeyRecord.h"
#include "hosts/kit/ScreenWords.h"
#include "hosts/web/DomKeys.h"
#include "keyboard/PcKeys.h"
#include "screen/Framebuffer.h"

namespace slopewright {

class WebHost : public Host {
 public:
  WebHost();
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  bool OpenDisplay() override { return true; }
  void Present(const Framebuffer& picture) override;
  void WaitForKey(KeyQueue& keys) override;
  void Pause(std::uint16_t milliseconds, KeyQueue& keys) override;
  void WriteOutput(std::string_view text) override;
  void ShowWords(const DrawnWords& words) override;
  void DescribeWaits(const WaitDescription& wait) override;
  // Hands the page the drawn line's sentences and the part of it the plot
  // shows, once the graph is drawn (before its picture is shown), and an
  // empty description when the screen is next cleared.
  void DescribeLine(const DrawnLine& line) override;
  bool DescribesLines() const override { return true; }
  void Explain(std::string_view sentence) override;
  // The page's field and the line it shows under the question mirror it.
  void ShowTypedLine(std::string_view line) override;
  // Stops the key record: keys after the end are not the run's.
  void AfterEnd(const ProgramEnd& ending) override;

  // Tells the page how the run ended, with its exit status, and waits until
  // the page asks for another run. The next run starts with no words and no
  // keys typed.
  void ShowEndAndWaitForRunAgain(int status);

  // A keydown from the page: delivered to the program while it waits or
  // pauses. `taken` says whether the page should keep it from the browser;
  // the page acts on the command itself (full screen, saving the picture,
  // leaving the picture).
  struct KeyOutcome {
    bool taken = false;
    KeyCommand command = KeyCommand::kNone;
  };
  KeyOutcome KeyDown(const DomKeyDown& key_down);

  // Keys to type at the waits from here on before any the page passes in:
  // a link's script. Returns why it is refused (too long, malformed), or
  // empty when its keys are queued.
  std::string PlayScript(std::string_view script);

  // The run's key record so far as a key script (KeyRecord.h): the keys the
  // program took or still holds queued, a link's included; after a break
  // it has acted on, without the keys the break discarded.
  std::string KeysSoFar() const;

  // The picture last presented, as the PNG file the replay tool would write.
  std::vector<std::uint8_t> PicturePng() const;

 private:
  void Type(const KeyPress& press, KeyQueue& keys);
  // Shows `picture` on the page, with the words if they changed.
  void Show(const Framebuffer& picture);
  // Shows the picture and the typed line left unshown while a link's keys
  // were typed, if any.
  void ShowUnshown();
  void ShowTypedLineIfUnshown();
  // A link's last key is typed: the page sees where it led, and the keys
  // typed meanwhile follow.
  void FinishScript(KeyQueue& keys);

  // How long a link's keys are typed before the browser gets a frame.
  static constexpr double kScriptSliceMilliseconds = 30;

  void ShowPause();

  KeyQueue* keys_ = nullptr;      // the console's queue during a wait
  std::uint32_t pause_left_ = 0;  // milliseconds of the current pause left, 0 outside one
  Framebuffer shown_;             // the picture last presented, kept for saving
  std::array<std::uint8_t, Framebuffer::kWidth * Framebuffer::kHeight * 4> rgba_{};
  ScreenWords words_;
  bool words_changed_ = false;
  bool line_described_ = false;    // the page holds a description of the line shown
  std::deque<KeyPress> scripted_;  // a link's keys not yet typed
  // The picture presented last while a link's keys were typed, not yet
  // shown: the screen itself, which the program leaves as it is during the
  // wait it presented it for.
  const Framebuffer* unshown_ = nullptr;
  double slice_start_ = 0;                      // when a link's keys were last given a frame (emscripten_get_now)
  std::string typed_line_;                      // the typed line, as UTF-8
  bool typed_line_unshown_ = false;             // changed while a link's keys were typed
  std::vector<KeyPress> typed_while_scripted_;  // the user's keys, typed after the link's
  KeyRecord record_;                            // this run's keys
};

}  // namespace slopewright
