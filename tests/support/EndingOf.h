// Running a step that should end the program: the ProgramEnd it threw, or
// nothing when it returned. Tests assert on the optional, so a step that
// fails to end the program fails the test instead of passing by default.
#pragma once

#include <optional>

#include "ending/Termination.h"

namespace slopewright::testing {

template <typename Step>
std::optional<ProgramEnd> EndingOf(Step&& step) {
  try {
    step();
  } catch (const ProgramEnd& ending) {
    return ending;
  }
  return std::nullopt;
}

}  // namespace slopewright::testing
