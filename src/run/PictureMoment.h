// Which of a run's screens its picture (--png, a batch line's file) is. A
// run given as numbers (--points, --equation) goes on to its closing
// credits so that it ends with status 0, but the picture wanted of it is
// the graph; a key script's picture is where it ended or stopped.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace slopewright {

enum class PictureMoment : std::uint8_t {
  kEnd,    // the screen when the run ends or stops
  kGraph,  // the screen at the last key wait after the graph; kEnd's for a run that shows no graph
};

// "end" or "graph", as --png-at takes them.
std::optional<PictureMoment> PictureMomentNamed(std::string_view name);

}  // namespace slopewright
