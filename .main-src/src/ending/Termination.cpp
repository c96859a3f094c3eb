/*
 * Every ending is raised here as a thrown ProgramEnd, with a location only for run-time errors,
 * and the message text is formatted from that number and location.
 */
#include "ending/Termination.h"

#include <cstdio>

namespace slopewright {

void EndProgram(ExitStatus status) { throw ProgramEnd{static_cast<int>(status), std::nullopt}; }

void RuntimeError(RuntimeErrorNumber number, FailureLocation location) {
  throw ProgramEnd{static_cast<int>(number), location};
}

void CheckRange(std::int32_t value, std::int32_t low, std::int32_t high, FailureLocation location) {
  if (value < low || value > high) {
    RuntimeError(RuntimeErrorNumber::kRangeCheck, location);
  }
}

std::string RuntimeErrorLine(int number, FailureLocation location) {
  // The text takes 31 characters, CR LF and a terminator, 34 bytes in all.
  char line[40];
  std::snprintf(line, sizeof line, "Runtime error %03d at %04X:%04X.\r\n", number % 1000,
                static_cast<unsigned>(location.segment), static_cast<unsigned>(location.offset));
  return line;
}

}  // namespace slopewright
