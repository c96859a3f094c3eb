// The program in a browser page. The page's script (web/page.js) owns the
// canvas, the keyboard listener and the buttons; this host shows each
// presented picture on the canvas at its native 640 x 480, takes the keys
// the page passes in through the shared key translation, and waits through
// Asyncify, so the program's blocking waits return to the browser's event
// loop while they last. Standard output goes to the line under the canvas
// and to the browser console. The page's Save picture button gets the
// picture encoded here, so the file is the replay tool's byte for byte.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/Host.h"
#include "hosts/web/DomKeys.h"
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

  // Tells the page how the run ended, with its exit status, and waits until
  // the page asks for another run.
  void ShowEndAndWaitForRunAgain(int status);

  // A keydown from the page: delivered to the program while it waits or
  // pauses. `taken` says whether the page should keep it from the browser;
  // the page acts on the command itself (full screen, saving the picture).
  struct KeyOutcome {
    bool taken = false;
    KeyCommand command = KeyCommand::kNone;
  };
  KeyOutcome KeyDown(const DomKeyDown& key_down);

  // The picture last presented, as the PNG file the replay tool would write.
  std::vector<std::uint8_t> PicturePng() const;

 private:
  KeyQueue* keys_ = nullptr;  // the console's queue during a wait
  Framebuffer shown_;         // the picture last presented, kept for saving
  std::array<std::uint8_t, Framebuffer::kWidth * Framebuffer::kHeight * 4> rgba_{};
};

}  // namespace slopewright
