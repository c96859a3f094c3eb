// The keyboard's queue of byte codes and its pending-break mark. A key with
// no character code (function, cursor and Alt keys) is queued as two codes:
// 0, then its PC scan code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace slopewright {

class KeyQueue {
 public:
  void PushCharacter(std::uint8_t code) { codes_.push_back(code); }
  void PushScanCode(std::uint8_t scan_code) {
    codes_.push_back(0);
    codes_.push_back(scan_code);
  }
  // Ctrl+Break: acted on at the next key read, not here.
  void MarkBreak() { break_pending_ = true; }

  bool BreakPending() const { return break_pending_; }
  bool Empty() const { return codes_.empty(); }
  std::size_t Size() const { return codes_.size(); }
  std::uint8_t Pop() {
    std::uint8_t code = codes_.front();
    codes_.pop_front();
    return code;
  }
  void Clear() { codes_.clear(); }

 private:
  std::deque<std::uint8_t> codes_;
  bool break_pending_ = false;
};

}  // namespace slopewright
