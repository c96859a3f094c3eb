#include "replay/Replay.h"

#include "app/Program.h"
#include "platform/Trace.h"

namespace slopewright {

namespace {
// Keeps the last picture the program had when it ended or stopped.
class RecordingHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  void AfterEnd(const Framebuffer& picture, const ProgramEnd&) override { last_ = picture; }
  const Framebuffer& Last() const { return last_; }
  void Remember(const Framebuffer& picture) { last_ = picture; }

 private:
  Framebuffer last_;
};
}  // namespace

ReplayResult Replay(ReplayRequest request) {
  ReplayResult result;
  RecordingHost host(std::move(request.keys), request.display);
  host.OnBlockingWait([&](const Framebuffer& picture) {
    // The picture at the wait where the keys run out is the one the run stops with.
    if (host.KeysLeft() == 0) host.Remember(picture);
    if (request.keep_frames) result.frames.push_back(picture);
  });
  Trace trace;
  try {
    result.status = RunProgram(host, request.keep_trace ? &trace : nullptr, std::move(request.load_gothic));
  } catch (const KeysRanOut&) {
    result.keys_ran_out = true;
    result.status = kKeysRanOutStatus;
  }
  result.output = host.Output();
  result.trace = trace.Lines();
  result.picture = host.Last();
  return result;
}

}  // namespace slopewright
