#include "hosts/headless/HeadlessHost.h"

#include <utility>

namespace slopewright {

HeadlessHost::HeadlessHost(HeadlessKeys keys, Display display) : keys_(std::move(keys)), display_(display) {}

void HeadlessHost::WaitForKey(KeyQueue& keys) {
  if (on_blocking_wait_) on_blocking_wait_();
  if (break_requested_ && break_requested_()) {
    keys.MarkBreak();
    return;
  }
  const std::optional<KeyPress> next = keys_.Take();
  if (!next) throw KeysRanOut{};
  // A key is typed only once the program waits for one with the queue empty.
  Deliver(*next, keys);
}

void HeadlessHost::DescribeWaits(const WaitDescription& wait) {
  DescribedWait& latest = latest_wait_ ? *latest_wait_ : latest_wait_.emplace();
  latest.place = wait.place;
  latest.prompt.assign(wait.place == WaitPlace::kPrompt ? wait.prompt : std::string_view{});
  latest.prompt_form = wait.prompt_form;
}

void HeadlessHost::Pause(std::uint16_t milliseconds, KeyQueue& /*keys*/) { clock_milliseconds_ += milliseconds; }

}  // namespace slopewright
