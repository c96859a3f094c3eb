// The keys of a session as a key script for the replay tool (see
// WriteKeyScript), so that the session runs again with the same pictures at
// its key waits and the same ending: the window's --record file and the
// page's Share link hold it.
//
// The record is the keys the program took, or still holds queued, in order.
// A break discards every code still queued when the program acts on it, at
// its next key read, before it reads any other: so once a break is added,
// the keys it will discard are dropped, the break is the last key, and
// nothing added after it counts. Keys after the program's end (Stop) are
// not kept either. Taken mid-run, the record holds the keys so far, the
// queued ones included: a replay reads them where the program would.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "keyboard/PcKeys.h"

namespace slopewright {

class KeyRecord {
 public:
  // A press as the host queues it for the program. `unread_codes` is how
  // many codes the program has not read yet at that moment, in every queue
  // the host keeps for it (the console's and any of the host's own); it
  // counts only for a break, which discards them. Example: F9 queued (two
  // codes), its 0 read, then a break with 1 code unread: the record keeps
  // the 0 alone, "{#0}{Ctrl+Break}".
  void Add(KeyPress press, std::size_t unread_codes);

  // The program has ended: nothing added from here on counts.
  void Stop() { stopped_ = true; }

  // The record so far as a key script.
  std::string Script() const;

 private:
  std::vector<KeyPress> presses_;
  bool stopped_ = false;
};

}  // namespace slopewright
