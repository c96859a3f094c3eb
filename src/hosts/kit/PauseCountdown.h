// A pause's time left as the hosts count it down: in whole seconds, rounded
// up, so the count never shows 0 while the pause lasts and changes exactly
// when a whole second is left.
#pragma once

#include <cstdint>

namespace slopewright {

// 9000 -> 9, 9001 -> 10, 1 -> 1, 0 -> 0.
constexpr std::uint32_t WholeSecondsLeft(std::uint32_t milliseconds_left) {
  return milliseconds_left / 1000 + (milliseconds_left % 1000 != 0 ? 1 : 0);
}

// How long until that count changes: the part of a second over the whole
// seconds, or a whole second when there is none. 9001 -> 1, 9000 -> 1000.
constexpr std::uint32_t UntilCountChanges(std::uint32_t milliseconds_left) {
  return milliseconds_left % 1000 != 0 ? milliseconds_left % 1000 : 1000;
}

}  // namespace slopewright
