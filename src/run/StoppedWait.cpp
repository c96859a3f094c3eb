/*
 * Hands the wait's place and prompt to WhereWaiting, or gives a fixed phrase without one.
 */
#include "run/StoppedWait.h"

#include "hosts/kit/WaitPlaces.h"

namespace slopewright {

std::string DescribeStoppedWait(const std::optional<DescribedWait>& wait) {
  if (!wait) return "at a key wait";
  return WhereWaiting(wait->place, wait->prompt_form, wait->prompt);
}

}  // namespace slopewright
