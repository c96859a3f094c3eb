// The fixed FailureLocation of every check site of the program. A run-time
// error message names the site at which the run stopped, so each site has a
// pair of its own. kAllSites declares every site, by name, grouped by the
// step of the run it belongs to; each named constant below is looked up in
// it by that name at compile time, so no site can be used without being in
// the table, and a name the table lacks does not compile. The tests check
// the table for pairs used twice.
#pragma once

#include <array>
#include <string_view>

#include "ending/Termination.h"

namespace slopewright::sites {

struct NamedSite {
  std::string_view name;
  FailureLocation location;
};

// clang-format off
inline constexpr std::array kAllSites = std::to_array<NamedSite>({
    // Number entry: storing a typed number, and the malformed-number check.
    {"StoreTypedNumber",      {0x0001, 0x0128}},
    {"MalformedNumber",       {0x0001, 0x0143}},
    // Coordinates mode, collection: rise and run.
    {"StoreRise",             {0x0000, 0x03B6}},
    {"StoreRun",              {0x0000, 0x03CC}},
    // The driver's slope step.
    {"SlopeDivision",         {0x0000, 0x0652}},
    {"StoreSlope",            {0x0000, 0x0658}},
    // Coordinates mode, plotting: the seed ends and the intercept.
    {"StoreCoordinatesAx",    {0x0000, 0x0412}},
    {"StoreCoordinatesBx",    {0x0000, 0x042E}},
    {"StoreCoordinatesAy",    {0x0000, 0x044A}},
    {"StoreCoordinatesBy",    {0x0000, 0x0466}},
    {"StoreIntercept",        {0x0000, 0x049B}},
    // Equation mode, plotting: the seed ends.
    {"StoreEquationAx",       {0x0000, 0x0540}},
    {"StoreEquationBx",       {0x0000, 0x055C}},
    {"StoreEquationAy",       {0x0000, 0x0578}},
    {"StoreEquationBy",       {0x0000, 0x059A}},
    // The sweep's four stores of each step, in the order they are made.
    {"StoreSweepBx",          {0x0000, 0x02A7}},
    {"StoreSweepBy",          {0x0000, 0x02C6}},
    {"StoreSweepAx",          {0x0000, 0x02E5}},
    {"StoreSweepAy",          {0x0000, 0x0304}},
    // Rounding each pixel coordinate of the seed line, then of each swept
    // line: the conversion to a 32-bit integer (207) and the range check
    // that follows it (201).
    {"SeedLineAxConversion",  {0x0000, 0x01E3}},
    {"SeedLineAxRange",       {0x0000, 0x01EB}},
    {"SeedLineAyConversion",  {0x0000, 0x01F6}},
    {"SeedLineAyRange",       {0x0000, 0x01FE}},
    {"SeedLineBxConversion",  {0x0000, 0x0209}},
    {"SeedLineBxRange",       {0x0000, 0x0211}},
    {"SeedLineByConversion",  {0x0000, 0x021C}},
    {"SeedLineByRange",       {0x0000, 0x0224}},
    {"SweepLineAxConversion", {0x0000, 0x0323}},
    {"SweepLineAxRange",      {0x0000, 0x032B}},
    {"SweepLineAyConversion", {0x0000, 0x0336}},
    {"SweepLineAyRange",      {0x0000, 0x033E}},
    {"SweepLineBxConversion", {0x0000, 0x0349}},
    {"SweepLineBxRange",      {0x0000, 0x0351}},
    {"SweepLineByConversion", {0x0000, 0x035C}},
    {"SweepLineByRange",      {0x0000, 0x0364}},
});
// clang-format on

// The location of the site of that name in kAllSites. Only ever evaluated
// while compiling: for a name the table lacks, the throw leaves the call
// without a constant value and the build stops there.
consteval FailureLocation Site(std::string_view name) {
  for (const NamedSite& site : kAllSites) {
    if (site.name == name) return site.location;
  }
  throw "no check site of that name in kAllSites";
}

inline constexpr FailureLocation kStoreTypedNumber = Site("StoreTypedNumber");
inline constexpr FailureLocation kMalformedNumber = Site("MalformedNumber");

inline constexpr FailureLocation kStoreRise = Site("StoreRise");
inline constexpr FailureLocation kStoreRun = Site("StoreRun");

inline constexpr FailureLocation kSlopeDivision = Site("SlopeDivision");
inline constexpr FailureLocation kStoreSlope = Site("StoreSlope");

inline constexpr FailureLocation kStoreCoordinatesAx = Site("StoreCoordinatesAx");
inline constexpr FailureLocation kStoreCoordinatesBx = Site("StoreCoordinatesBx");
inline constexpr FailureLocation kStoreCoordinatesAy = Site("StoreCoordinatesAy");
inline constexpr FailureLocation kStoreCoordinatesBy = Site("StoreCoordinatesBy");
inline constexpr FailureLocation kStoreIntercept = Site("StoreIntercept");

inline constexpr FailureLocation kStoreEquationAx = Site("StoreEquationAx");
inline constexpr FailureLocation kStoreEquationBx = Site("StoreEquationBx");
inline constexpr FailureLocation kStoreEquationAy = Site("StoreEquationAy");
inline constexpr FailureLocation kStoreEquationBy = Site("StoreEquationBy");

inline constexpr FailureLocation kStoreSweepBx = Site("StoreSweepBx");
inline constexpr FailureLocation kStoreSweepBy = Site("StoreSweepBy");
inline constexpr FailureLocation kStoreSweepAx = Site("StoreSweepAx");
inline constexpr FailureLocation kStoreSweepAy = Site("StoreSweepAy");

// Rounding one pixel coordinate of a line: its conversion and range sites.
struct PixelSite {
  FailureLocation conversion;
  FailureLocation range;
};

// The four coordinates of a line in the order they are rounded: ax, ay, bx, by.
using LineSites = std::array<PixelSite, 4>;

inline constexpr LineSites kSeedLine{{
    {Site("SeedLineAxConversion"), Site("SeedLineAxRange")},
    {Site("SeedLineAyConversion"), Site("SeedLineAyRange")},
    {Site("SeedLineBxConversion"), Site("SeedLineBxRange")},
    {Site("SeedLineByConversion"), Site("SeedLineByRange")},
}};
inline constexpr LineSites kSweepLine{{
    {Site("SweepLineAxConversion"), Site("SweepLineAxRange")},
    {Site("SweepLineAyConversion"), Site("SweepLineAyRange")},
    {Site("SweepLineBxConversion"), Site("SweepLineBxRange")},
    {Site("SweepLineByConversion"), Site("SweepLineByRange")},
}};

}  // namespace slopewright::sites
