// The batch's progress line on a terminal: the runs done out of those read,
// the rate, and of those done the pictures written, the runs that ended with
// a run-time error (their pictures written too) and the failures, redrawn in place at most four times a
// second, so that a batch of any speed costs the terminal little. Off a
// terminal it draws nothing. Not thread-safe: the batch calls it under its
// lock.
//   "slopewright-replay: 1200 of 3000 done, 2710 a second: 1186 written,
//    12 ended with a run-time error, 2 failed"
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace slopewright {

class BatchProgress {
 public:
  struct Counts {
    std::size_t done = 0;
    std::size_t read = 0;
    std::size_t run_time_errors = 0;  // of those done
    std::size_t failed = 0;           // of those done: status 2
  };

  // Whether the line is drawn: on a terminal, not elsewhere.
  enum class Shown : std::uint8_t { kNo, kOnTerminal };

  BatchProgress(int descriptor, Shown shown);

  // Redraws when the last drawing is old enough.
  void Update(const Counts& counts);
  // Removes the line, so that an error line can take its place; the next
  // Update draws it again.
  void Clear();
  // Draws the final counts and ends the line.
  void Finish(const Counts& counts);

  // The line's text, for `seconds` since the batch began.
  static std::string Text(const Counts& counts, double seconds);

 private:
  void Draw(const Counts& counts);

  int descriptor_;
  Shown shown_;
  bool drawn_ = false;  // the line is on the terminal now
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_drawn_;
};

}  // namespace slopewright
