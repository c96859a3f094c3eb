/*
 * Builds one line of text from the counts and writes it straight to the descriptor, each drawing
 * erasing the one before. Update is held back by the time of the last drawing, while Finish draws
 * whatever that time is. Draw and Clear share drawn_, which tells whether there is a line to
 * erase.
 */
#include "replay/batch/BatchProgress.h"

#include <unistd.h>

#include <cmath>
#include <string_view>

namespace slopewright {

namespace {

constexpr std::chrono::milliseconds kRedrawEvery{250};
// Back to the line's start, and the line erased.
constexpr std::string_view kEraseLine = "\r\x1b[K";

void WriteAll(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(descriptor, text.data(), text.size());
    if (written <= 0) return;  // a terminal that takes no more loses the progress, nothing else
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

// Counting the start as a drawing keeps Update silent for the first 250 ms, so a shorter batch
// shows only the line Finish draws.
BatchProgress::BatchProgress(int descriptor, Shown shown)
    : descriptor_(descriptor), shown_(shown), start_(std::chrono::steady_clock::now()), last_drawn_(start_) {}

std::string BatchProgress::Text(const Counts& counts, double seconds) {
  std::string text =
      "slopewright-replay: " + std::to_string(counts.done) + " of " + std::to_string(counts.read) + " done";
  if (seconds > 0) {
    text += ", " + std::to_string(static_cast<long long>(std::lround(static_cast<double>(counts.done) / seconds))) +
            " a second";
  }
  // The two counts must not overlap or together exceed done, or this unsigned subtraction wraps.
  const std::size_t written = counts.done - counts.run_time_errors - counts.failed;
  text += ": " + std::to_string(written) + " written, " + std::to_string(counts.run_time_errors) +
          " ended with a run-time error, " + std::to_string(counts.failed) + " failed";
  return text;
}

void BatchProgress::Draw(const Counts& counts) {
  last_drawn_ = std::chrono::steady_clock::now();
  const double seconds = std::chrono::duration<double>(last_drawn_ - start_).count();
  WriteAll(descriptor_, std::string(kEraseLine) + Text(counts, seconds));
  drawn_ = true;
}

void BatchProgress::Update(const Counts& counts) {
  if (shown_ == Shown::kNo) return;
  if (std::chrono::steady_clock::now() - last_drawn_ < kRedrawEvery) return;
  Draw(counts);
}

// Leaves last_drawn_ alone, so the line returns only with an Update at least 250 ms after the last
// drawing. A second call in a row writes nothing.
void BatchProgress::Clear() {
  if (shown_ == Shown::kNo || !drawn_) return;
  WriteAll(descriptor_, kEraseLine);
  drawn_ = false;
}

void BatchProgress::Finish(const Counts& counts) {
  if (shown_ == Shown::kNo) return;
  Draw(counts);
  WriteAll(descriptor_, "\n");
}

}  // namespace slopewright
