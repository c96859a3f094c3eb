#include "platform/HeadlessHost.h"

namespace slopewright {

HeadlessHost::HeadlessHost(std::vector<KeyPress> keys, Display display)
    : keys_(keys.begin(), keys.end()), display_(display) {}

void HeadlessHost::WaitForKey(KeyQueue& keys, const Framebuffer& picture) {
  if (on_blocking_wait_) on_blocking_wait_(picture);
  if (keys_.empty()) throw KeysRanOut{};
  // A key is typed only once the program waits for one with the queue empty.
  Deliver(keys_.front(), keys);
  keys_.pop_front();
}

void HeadlessHost::Pause(std::uint16_t milliseconds, KeyQueue& /*keys*/) { clock_milliseconds_ += milliseconds; }

}  // namespace slopewright
