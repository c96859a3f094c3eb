#include "hosts/kit/KeyRecord.h"

#include "keyboard/KeyScript.h"

namespace slopewright {

std::string KeyRecord::Script() const { return WriteKeyScript(presses_); }

void KeyRecord::Add(KeyPress press, std::size_t unread_codes) {
  if (stopped_) return;
  if (press.kind == PcKeyKind::kBreak) {
    // The newest keys are the unread ones: drop whole keys from the end.
    while (!presses_.empty() && unread_codes > 0 && unread_codes >= QueuedCodes(presses_.back())) {
      unread_codes -= QueuedCodes(presses_.back());
      presses_.pop_back();
    }
    // A two-code key whose 0 was read and whose scan code was not: only
    // the 0 reached the program.
    if (unread_codes == 1 && !presses_.empty() && presses_.back().kind == PcKeyKind::kScanCode) {
      presses_.back() = {PcKeyKind::kCharacter, 0};
    }
    stopped_ = true;
  }
  presses_.push_back(press);
}

}  // namespace slopewright
