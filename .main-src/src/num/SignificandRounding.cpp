#include "num/SignificandRounding.h"

namespace slopewright {

RoundedSignificand RoundSignificand(std::uint64_t kept, int width, DroppedBits dropped, TieRule rule) {
  const std::uint64_t leading = std::uint64_t{1} << (width - 1);
  const bool up = rule == TieRule::kAwayFromZero ? dropped.first : dropped.first && (dropped.rest || (kept & 1) != 0);
  if (!up) {
    return {kept, false};
  }
  // The kept bits are all ones exactly when adding one overflows the width;
  // the result is then the next power of two, 1 followed by width - 1 zeros.
  const std::uint64_t all_ones = leading | (leading - 1);
  if (kept == all_ones) {
    return {leading, true};
  }
  return {kept + 1, false};
}

}  // namespace slopewright
