// A host with no window: keys come from a prepared list (HeadlessKeys),
// pauses advance a virtual clock instead of waiting, and the program's
// output, the explanation of its ending and where the program last said it
// waits are collected; the screen's words go to an observer, when there is one.
// Runs of the whole program take milliseconds and give the same pixels as
// the window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/DrawnLine.h"
#include "console/Host.h"
#include "hosts/headless/HeadlessKeys.h"
#include "keyboard/PcKeys.h"
#include "screen/DrawnWords.h"

namespace slopewright {

// Thrown out of a key wait when the list of keys is used up; abandons the run.
struct KeysRanOut {};

// Where the waits of the latest description are, its prompt copied.
struct DescribedWait {
  WaitPlace place = WaitPlace::kTitle;
  std::string prompt;                              // kPrompt: what the prompt asks; empty otherwise
  PromptForm prompt_form = PromptForm::kQuestion;  // kPrompt: whether it asks or is read
};

class HeadlessHost : public Host {
 public:
  enum class Display { kPresent, kAbsent };

  HeadlessHost(HeadlessKeys keys, Display display);

  // Called at every key wait that blocks (the queue empty), before a key is
  // typed; the program's screen then gives the picture of that wait.
  void OnBlockingWait(std::function<void()> observer) { on_blocking_wait_ = std::move(observer); }

  // Asked at every key wait that blocks, after the observer: when it says
  // yes, the wait gets a break (as a Ctrl+Break in the keys would) instead
  // of the next key. The replay tool's SIGINT comes in this way.
  void BreakWhen(std::function<bool()> break_requested) { break_requested_ = std::move(break_requested); }

  // Called with every piece of words the screen draws and with the drawn
  // line's description, for a caller that keeps what the screen says.
  void OnWords(std::function<void(const DrawnWords&)> observer) { on_words_ = std::move(observer); }
  void OnLine(std::function<void(const DrawnLine&)> observer) { on_line_ = std::move(observer); }

  bool OpenDisplay() override { return display_ == Display::kPresent; }
  void Present(const Framebuffer&) override {}
  bool ShowsPictures() const override { return false; }
  void WaitForKey(KeyQueue& keys) override;
  void Pause(std::uint16_t milliseconds, KeyQueue& keys) override;
  void DescribeWaits(const WaitDescription& wait) override;
  void ShowWords(const DrawnWords& words) override {
    if (on_words_) on_words_(words);
  }
  void DescribeLine(const DrawnLine& line) override {
    if (on_line_) on_line_(line);
  }
  bool DescribesLines() const override { return static_cast<bool>(on_line_); }
  void WriteOutput(std::string_view text) override { output_ += text; }
  void Explain(std::string_view sentence) override { explanation_ = sentence; }

  const std::string& Output() const { return output_; }
  // The sentence that explained the ending; empty when there was none.
  const std::string& Explanation() const { return explanation_; }
  std::uint64_t ElapsedMilliseconds() const { return clock_milliseconds_; }
  std::size_t KeysLeft() const { return keys_.Left(); }
  // The latest description's place; empty before the program gave one.
  const std::optional<DescribedWait>& LatestWait() const { return latest_wait_; }

 private:
  HeadlessKeys keys_;
  Display display_;
  std::function<void()> on_blocking_wait_;
  std::function<bool()> break_requested_;
  std::function<void(const DrawnWords&)> on_words_;
  std::function<void(const DrawnLine&)> on_line_;
  std::string output_;
  std::string explanation_;
  std::optional<DescribedWait> latest_wait_;
  std::uint64_t clock_milliseconds_ = 0;
};

}  // namespace slopewright
