// The desktop window host. Not yet provided: there is never a display.
#pragma once

#include <cstdio>

#include "platform/Host.h"

namespace slopewright {

class WindowHost : public Host {
 public:
  bool OpenDisplay() override { return false; }
  void Present(const Framebuffer&) override {}
  void WaitForKey(KeyQueue&, const Framebuffer&) override { EndProgram(ExitStatus::kUserBreak); }
  void Pause(std::uint16_t, KeyQueue&) override {}
  void WriteOutput(std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
};

}  // namespace slopewright
