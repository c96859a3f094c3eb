#include "run/Replay.h"

#include <optional>
#include <string>
#include <utility>

#include "app/Program.h"
#include "run/PictureWords.h"
#include "screen/Screen.h"
#include "trace/Trace.h"

namespace slopewright {

void ReplayInto(ReplayRequest request, ReplayResult& result) {
  result.status = 0;
  result.keys_ran_out = false;
  result.output.clear();
  result.explanation.clear();
  result.trace.clear();
  result.frames.clear();
  result.words.clear();
  result.stopped_at.reset();
  HeadlessHost host(std::move(request.keys), request.display);
  // The run draws on the result's picture, lent to its screen, so when it
  // ends, or stops at a wait with no key left, that picture is the one it
  // stopped with.
  // The graph's picture is copied at each wait after it, so the last such
  // wait's is kept however the run goes on.
  Screen screen(std::move(result.picture));
  bool graph_seen = false;
  const bool keep_graph = request.picture_at == PictureMoment::kGraph;
  // The words are kept only when asked for, and taken with the picture.
  std::optional<PictureWords> words;
  std::string graph_words;
  if (request.keep_words) {
    words.emplace();
    host.OnWords([&](const DrawnWords& drawn) { words->Apply(drawn); });
    host.OnLine([&](const DrawnLine& line) { words->Describe(line); });
  }
  host.OnBlockingWait([&] {
    if (request.frame_sink) request.frame_sink(screen.Picture());
    if (request.keep_frames) result.frames.push_back(screen.Picture());
    if (keep_graph && host.LatestWait() && host.LatestWait()->place == WaitPlace::kAfterGraph) {
      if (result.graph_picture) {
        *result.graph_picture = screen.Picture();
      } else {
        result.graph_picture.emplace(screen.Picture());
      }
      if (words) graph_words = words->Text();
      graph_seen = true;
    }
  });
  if (request.break_requested) host.BreakWhen(std::move(request.break_requested));
  std::optional<Trace> trace;
  if (request.trace_sink) {
    trace.emplace(std::move(request.trace_sink));
  } else if (request.keep_trace) {
    trace.emplace();
  }
  try {
    result.status = RunProgram(host, screen, trace ? &*trace : nullptr, std::move(request.load_gothic));
  } catch (const KeysRanOut&) {
    result.keys_ran_out = true;
    result.stopped_at = host.LatestWait();
    result.status = kKeysRanOutStatus;
  } catch (...) {
    // The result keeps its picture, as the run left it, for the next run.
    result.picture = std::move(screen).TakePicture();
    throw;
  }
  result.picture = std::move(screen).TakePicture();
  // The graph's picture changes places with the last one, so both keep
  // their memory for the next run and neither is copied.
  if (graph_seen) std::swap(result.picture, *result.graph_picture);
  if (words) result.words = graph_seen ? std::move(graph_words) : words->Text();
  result.output = host.Output();
  result.explanation = host.Explanation();
  if (trace) result.trace = trace->Lines();
}

ReplayResult Replay(ReplayRequest request) {
  ReplayResult result;
  ReplayInto(std::move(request), result);
  return result;
}

}  // namespace slopewright
