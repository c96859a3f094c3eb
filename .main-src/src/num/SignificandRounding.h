// The one rounding step of src/num: cutting a binary significand to a
// narrower width. Every operation of the working format (64 bits, ties to
// even) and narrowing a working value to a Real48 (40 bits, ties away from
// zero) both end here.
#pragma once

#include <cstdint>

namespace slopewright {

// How a value exactly halfway between two neighbours is rounded. Both rules
// round to nearest otherwise.
enum class TieRule {
  kToEven,        // the neighbour whose last kept bit is 0
  kAwayFromZero,  // the neighbour of larger magnitude
};

// The bits that survive the cut.
struct DroppedBits {
  bool first = false;  // the most significant dropped bit
  bool rest = false;   // whether any later dropped bit is set
};

struct RoundedSignificand {
  std::uint64_t bits = 0;  // width bits, the leading one set
  bool carried = false;    // all kept bits were ones and rounding went up:
                           // bits is the leading one alone, the exponent grows by one
};

// Rounds kept (below 2^width, 1 <= width <= 64; the leading bit is clear
// only for a denormal working value) by the dropped bits under rule. Under kAwayFromZero the rest of the dropped bits
// is never consulted: the first dropped bit alone decides, which is rounding
// to nearest with ties away from zero for the value the bits came from.
// Example: RoundSignificand(0b1011, 4, {true, false}, TieRule::kToEven) gives
// {0b1100, false}; RoundSignificand(0b1111, 4, {true, false}, kAwayFromZero)
// gives {0b1000, true}.
RoundedSignificand RoundSignificand(std::uint64_t kept, int width, DroppedBits dropped, TieRule rule);

}  // namespace slopewright
