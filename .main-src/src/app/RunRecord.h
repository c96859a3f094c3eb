// What the run has asked and been told so far: the way the line is given,
// the number being asked for, each number as it was typed, and how far the
// sweep got. Kept only so that an ending can be explained in the user's
// terms; nothing the program shows or computes depends on it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "graph/LineParams.h"
#include "graph/Sweep.h"

namespace slopewright {

// The numbers the questions ask for, in both ways of giving the line.
enum class Quantity : std::uint8_t { kX1, kY1, kX2, kY2, kRise, kRun, kIntercept };
inline constexpr std::size_t kQuantityCount = 7;

struct RunRecord {
  InputMode mode = InputMode::kCoordinates;  // as chosen at the menu
  Quantity asked = Quantity::kX1;            // the number asked for last
  // Each number's token as it was read, in the console's character codes;
  // empty until it is read.
  std::array<std::string, kQuantityCount> typed;
  SweepProgress sweep;

  std::string& Typed(Quantity quantity) { return typed[static_cast<std::size_t>(quantity)]; }
  const std::string& Typed(Quantity quantity) const { return typed[static_cast<std::size_t>(quantity)]; }
};

}  // namespace slopewright
