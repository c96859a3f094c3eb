// The fixed FailureLocation of every check site of the program. A run-time
// error message names the site at which the run stopped, so each site has a
// pair of its own; the pairs are grouped by the step of the run they belong to.
// Every site is also listed by name in kAllSites at the end, which the tests
// check for pairs used twice.
#pragma once

#include <array>
#include <string_view>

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

struct NamedSite {
  std::string_view name;
  FailureLocation location;
};

// clang-format off
inline constexpr std::array kAllSites = std::to_array<NamedSite>({
    {"StoreTypedNumber",        kStoreTypedNumber},
    {"MalformedNumber",         kMalformedNumber},
    {"StoreRise",               kStoreRise},
    {"StoreRun",                kStoreRun},
    {"SlopeDivision",           kSlopeDivision},
    {"StoreSlope",              kStoreSlope},
    {"StoreCoordinatesAx",      kStoreCoordinatesAx},
    {"StoreCoordinatesBx",      kStoreCoordinatesBx},
    {"StoreCoordinatesAy",      kStoreCoordinatesAy},
    {"StoreCoordinatesBy",      kStoreCoordinatesBy},
    {"StoreIntercept",          kStoreIntercept},
    {"StoreEquationAx",         kStoreEquationAx},
    {"StoreEquationBx",         kStoreEquationBx},
    {"StoreEquationAy",         kStoreEquationAy},
    {"StoreEquationBy",         kStoreEquationBy},
    {"StoreSweepBx",            kStoreSweepBx},
    {"StoreSweepBy",            kStoreSweepBy},
    {"StoreSweepAx",            kStoreSweepAx},
    {"StoreSweepAy",            kStoreSweepAy},
    {"SeedLineAxConversion",    kSeedLine[0].conversion},
    {"SeedLineAxRange",         kSeedLine[0].range},
    {"SeedLineAyConversion",    kSeedLine[1].conversion},
    {"SeedLineAyRange",         kSeedLine[1].range},
    {"SeedLineBxConversion",    kSeedLine[2].conversion},
    {"SeedLineBxRange",         kSeedLine[2].range},
    {"SeedLineByConversion",    kSeedLine[3].conversion},
    {"SeedLineByRange",         kSeedLine[3].range},
    {"SweepLineAxConversion",   kSweepLine[0].conversion},
    {"SweepLineAxRange",        kSweepLine[0].range},
    {"SweepLineAyConversion",   kSweepLine[1].conversion},
    {"SweepLineAyRange",        kSweepLine[1].range},
    {"SweepLineBxConversion",   kSweepLine[2].conversion},
    {"SweepLineBxRange",        kSweepLine[2].range},
    {"SweepLineByConversion",   kSweepLine[3].conversion},
    {"SweepLineByRange",        kSweepLine[3].range},
});
// clang-format on

}  // namespace slopewright::sites
