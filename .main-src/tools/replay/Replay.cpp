#include "replay/Replay.h"

#include "app/Program.h"
#include "platform/Trace.h"

namespace slopewright {

ReplayResult Replay(ReplayRequest request) {
  ReplayResult result;
  HeadlessHost host(std::move(request.keys), request.display);
  // The run draws on the result's picture, so when it ends, or stops at a
  // wait with no key left, that picture is the one it stopped with.
  host.OnBlockingWait([&] {
    if (request.keep_frames) result.frames.push_back(result.picture);
  });
  Trace trace;
  try {
    result.status =
        RunProgram(host, result.picture, request.keep_trace ? &trace : nullptr, std::move(request.load_gothic));
  } catch (const KeysRanOut&) {
    result.keys_ran_out = true;
    result.status = kKeysRanOutStatus;
  }
  result.output = host.Output();
  result.explanation = host.Explanation();
  result.trace = trace.Lines();
  return result;
}

}  // namespace slopewright
