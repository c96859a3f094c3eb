// Names the key wait a run stopped at, for the tool's "keys ran out" line,
// from the run's trace: the screen is known by the first text drawn on it
// since it was last cleared, a prompt by its question, and the graph by its
// plot area.
//   "at the menu", "at the prompt 'What is the first X coordinate?'",
//   "at the title", "after the graph"
#pragma once

#include <string>
#include <string_view>

namespace slopewright {

class StoppedWait {
 public:
  // Takes one trace line, in the order the run made them.
  void Observe(std::string_view line);

  // The wait after the lines observed so far.
  std::string Describe() const;

 private:
  std::string first_text_;  // since the screen was last cleared
  bool plot_drawn_ = false;
};

}  // namespace slopewright
