// The fixed FailureLocation of every check site of the program. A run-time
// error message names the site at which the run stopped, so each site has a
// pair of its own; the pairs are grouped by the step of the run they belong to.
#pragma once

#include <array>

#include "ending/Termination.h"

namespace slopewright::sites {

// Number entry: storing a typed number, and the malformed-number check.
inline constexpr FailureLocation kStoreTypedNumber{0x0001, 0x0128};
inline constexpr FailureLocation kMalformedNumber{0x0001, 0x0143};

// Coordinates mode, collection: rise and run.
inline constexpr FailureLocation kStoreRise{0x0000, 0x03B6};
inline constexpr FailureLocation kStoreRun{0x0000, 0x03CC};

// The driver's slope step.
inline constexpr FailureLocation kSlopeDivision{0x0000, 0x0652};
inline constexpr FailureLocation kStoreSlope{0x0000, 0x0658};

// Coordinates mode, plotting: the seed ends and the intercept.
inline constexpr FailureLocation kStoreCoordinatesAx{0x0000, 0x0412};
inline constexpr FailureLocation kStoreCoordinatesBx{0x0000, 0x042E};
inline constexpr FailureLocation kStoreCoordinatesAy{0x0000, 0x044A};
inline constexpr FailureLocation kStoreCoordinatesBy{0x0000, 0x0466};
inline constexpr FailureLocation kStoreIntercept{0x0000, 0x049B};

// Equation mode, plotting: the seed ends.
inline constexpr FailureLocation kStoreEquationAx{0x0000, 0x0540};
inline constexpr FailureLocation kStoreEquationBx{0x0000, 0x055C};
inline constexpr FailureLocation kStoreEquationAy{0x0000, 0x0578};
inline constexpr FailureLocation kStoreEquationBy{0x0000, 0x059A};

// The sweep's four stores of each step, in the order they are made.
inline constexpr FailureLocation kStoreSweepBx{0x0000, 0x02A7};
inline constexpr FailureLocation kStoreSweepBy{0x0000, 0x02C6};
inline constexpr FailureLocation kStoreSweepAx{0x0000, 0x02E5};
inline constexpr FailureLocation kStoreSweepAy{0x0000, 0x0304};

// Rounding one pixel coordinate of a line: the conversion to a 32-bit
// integer (207) and the range check that follows it (201).
struct PixelSite {
  FailureLocation conversion;
  FailureLocation range;
};

// The four coordinates of a line in the order they are rounded: ax, ay, bx, by.
using LineSites = std::array<PixelSite, 4>;

inline constexpr LineSites kSeedLine{{
    {{0x0000, 0x01E3}, {0x0000, 0x01EB}},
    {{0x0000, 0x01F6}, {0x0000, 0x01FE}},
    {{0x0000, 0x0209}, {0x0000, 0x0211}},
    {{0x0000, 0x021C}, {0x0000, 0x0224}},
}};
inline constexpr LineSites kSweepLine{{
    {{0x0000, 0x0323}, {0x0000, 0x032B}},
    {{0x0000, 0x0336}, {0x0000, 0x033E}},
    {{0x0000, 0x0349}, {0x0000, 0x0351}},
    {{0x0000, 0x035C}, {0x0000, 0x0364}},
}};

}  // namespace slopewright::sites
