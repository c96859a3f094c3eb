// One run of the whole program on the headless host, as the replay tool
// makes it: the keys of a script, the program's standard output and exit
// status, the operation trace, and the pictures at every blocking key wait
// and at the end (or after the graph), and what that picture says in words.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/StrokeFontFile.h"
#include "hosts/headless/HeadlessHost.h"
#include "hosts/headless/HeadlessKeys.h"
#include "keyboard/PcKeys.h"
#include "run/PictureMoment.h"
#include "screen/Framebuffer.h"
#include "screen/StrokeFont.h"
#include "trace/Trace.h"

namespace slopewright {

struct ReplayRequest {
  HeadlessKeys keys;
  HeadlessHost::Display display = HeadlessHost::Display::kPresent;
  bool keep_frames = false;  // keep the picture at every blocking key wait
  bool keep_trace = true;
  bool keep_words = false;                         // keep what the screen says at the picture's moment (PictureWords.h)
  PictureMoment picture_at = PictureMoment::kEnd;  // which screen the result's picture is
  StrokeFontLoader load_gothic = LoadGothicFont;
  // Streaming instead of keeping: when set, each trace line goes to
  // `trace_sink` as it is made (and the result's trace stays empty), and the
  // picture at each blocking key wait goes to `frame_sink`. Either may throw
  // to abandon the run (a file that cannot be written); that escapes Replay.
  Trace::Sink trace_sink;
  std::function<void(const Framebuffer&)> frame_sink;
  // Asked at every blocking key wait; yes gives that wait a break instead of
  // the next key (see HeadlessHost::BreakWhen).
  std::function<bool()> break_requested;
};

struct ReplayResult {
  int status = 0;
  bool keys_ran_out = false;  // the run stopped at a key wait with no key left
  std::string output;         // the program's standard output
  std::string explanation;    // the sentence explaining a run-time error, for standard error
  std::string trace;          // JSON Lines
  Framebuffer picture;        // the screen the request's picture_at names
  std::string words;          // keep_words: what that screen says, as PictureWords::Text gives it
  std::vector<Framebuffer> frames;
  // Where the keys ran out, as the program last described its waits; empty
  // when they did not run out or no wait had been described.
  std::optional<DescribedWait> stopped_at;
  // The screen at the latest wait after the graph while a run that asks for
  // it goes on; kept with the result so that runs reusing it reuse its memory.
  std::optional<Framebuffer> graph_picture;
};

ReplayResult Replay(ReplayRequest request);

// The same run into `result`, every field made anew but the pictures'
// memory reused: a caller making run after run (a batch's job) keeps one
// result rather than take and give back a picture's pages each time.
void ReplayInto(ReplayRequest request, ReplayResult& result);

// The status the tool exits with when the keys ran out at a key wait.
inline constexpr int kKeysRanOutStatus = 3;
// The status for a misused tool (bad arguments, a malformed key script).
inline constexpr int kMisuseStatus = 2;

}  // namespace slopewright
