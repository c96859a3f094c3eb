// The keys of a window session as a key script for the replay tool (see
// WriteKeyScript), so the session can be run again headless with the same
// pictures and ending. A break discards the keys still queued when it is
// acted on, and ends the program, so those keys and everything typed after
// it are left out: the replay reads exactly the keys the program read.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "keyboard/PcKeys.h"

namespace slopewright {

class KeyRecording {
 public:
  // A press that was queued for the program. For a break, `unread_codes` is
  // how many codes the queue still held: the break discards them.
  void Add(KeyPress press, std::size_t unread_codes);

  // Nothing added from here on counts (keys after the program's end).
  void Stop() { stopped_ = true; }

  std::string Script() const;

 private:
  std::vector<KeyPress> presses_;
  bool stopped_ = false;
};

}  // namespace slopewright
