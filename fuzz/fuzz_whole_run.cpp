// Fuzzes whole runs of the program on the headless host, keys decoded as
// FuzzKeys.h says. Clang's undefined-behaviour checks include conversions of
// floating-point values out of an integer's range, so a pixel rounding or a
// sweep that goes wrong with some typed number is caught where it happens.
// Every run must end with one of the program's statuses (or stop when the
// keys run out), write only its run-time error line, explain a run-time
// error in one line and nothing else, and keep its equation text 54
// characters long.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "files/StrokeFontFile.h"
#include "fuzz/FuzzKeys.h"
#include "run/Replay.h"

using namespace slopewright;

namespace {

bool IsRuntimeError(int status) {
  return status == 106 || status == 200 || status == 201 || status == 205 || status == 207;
}

// "Runtime error NNN at XXXX:YYYY." CR LF with NNN the status.
bool IsErrorLine(const std::string& output, int status) {
  if (output.size() != 33 || output.compare(0, 14, "Runtime error ") != 0) return false;
  if (output.compare(14, 3, std::to_string(status)) != 0 || output.compare(17, 4, " at ") != 0) return false;
  auto hex = [&](std::size_t at) {
    for (std::size_t i = at; i < at + 4; ++i) {
      if (std::strchr("0123456789ABCDEF", output[i]) == nullptr || output[i] == '\0') return false;
    }
    return true;
  };
  return hex(21) && output[25] == ':' && hex(26) && output.compare(30, 3, ".\r\n") == 0;
}

void CheckEquations(const std::string& trace) {
  static constexpr std::string_view kEquation = "{\"op\":\"DrawText\",\"x\":210,\"y\":100,\"text\":\"Y=";
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.compare(0, kEquation.size(), kEquation) != 0) continue;
    // The text is plain ASCII: 54 characters and the closing '"}'.
    if (line.size() != kEquation.size() - 2 + 54 + 2) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::shared_ptr<const StrokeFont> gothic = LoadGothicFont();
  ReplayRequest request;
  request.keys = DecodeFuzzKeys(data, size);
  if (gothic) request.load_gothic = [] { return std::make_unique<StrokeFont>(*gothic); };
  const ReplayResult run = Replay(std::move(request));
  if (run.keys_ran_out) {
    if (run.status != kKeysRanOutStatus) __builtin_trap();
  } else if (IsRuntimeError(run.status)) {
    if (!IsErrorLine(run.output, run.status)) __builtin_trap();
    if (run.explanation.empty() || run.explanation.find('\n') != std::string::npos) __builtin_trap();
  } else if (run.status == 0 || run.status == 255) {
    if (!run.output.empty()) __builtin_trap();
  } else {
    __builtin_trap();
  }
  if (!IsRuntimeError(run.status) && !run.explanation.empty()) __builtin_trap();
  CheckEquations(run.trace);
  return 0;
}
