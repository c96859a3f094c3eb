// The program's one way out. Every ending, normal or not, unwinds to the
// program's entry as a ProgramEnd, where the termination sequence runs once.
// It closes and restores nothing: the console never holds unwritten output,
// the picture stays as drawn, and there is no system handler to put back (a
// break is a key the console acts on; signals are the host's). For a
// run-time error the 31-character line "Runtime error NNN at SSSS:OOOO." is
// written to standard output and at the console's text cursor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace slopewright {

// Identifies the check site or operation at which a run-time error was
// raised. Every site has its own fixed pair (see FailureSites.h).
struct FailureLocation {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
  friend bool operator==(const FailureLocation&, const FailureLocation&) = default;
};

// The run-time error numbers the program can reach.
enum class RuntimeErrorNumber : std::uint8_t {
  kMalformedNumber = 106,
  kDivisionByZero = 200,
  kRangeCheck = 201,
  kFloatingOverflow = 205,
  kInvalidOperation = 207,
};

// The exit statuses of the endings that are not run-time errors.
enum class ExitStatus : std::uint8_t {
  kNormal = 0,
  kGraphicsUnavailable = 1,
  kUserBreak = 255,
};

// Thrown by EndProgram and RuntimeError and caught only where the program is
// entered; nothing else may catch it.
struct ProgramEnd {
  int status = 0;
  std::optional<FailureLocation> location;  // present only for a run-time error
};

// Ends the program with the status and no message.
[[noreturn]] void EndProgram(ExitStatus status);

// Ends the program with the error number as exit status; the message names
// the location.
[[noreturn]] void RuntimeError(RuntimeErrorNumber number, FailureLocation location);

// Returns when low <= value <= high; otherwise run-time error 201 at location.
void CheckRange(std::int32_t value, std::int32_t low, std::int32_t high, FailureLocation location);

// The message of a run-time error, CR LF included:
// RuntimeErrorLine(200, {0x0001, 0x00A4}) == "Runtime error 200 at 0001:00A4.\r\n".
std::string RuntimeErrorLine(int number, FailureLocation location);

}  // namespace slopewright
