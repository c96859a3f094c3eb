// What the program waits for at its next waits, and where it is when it
// waits, for a host that tells the user (the window says it in its title;
// the replay tool names the wait its keys ran out at). The program describes
// a wait before it waits; a description holds for the waits that follow
// until the next one. It never changes the picture, the output or what a key
// does.
#pragma once

#include <cstdint>
#include <string_view>

namespace slopewright {

enum class WaitKind : std::uint8_t {
  kAnyKey,  // any key goes on
  kMenu,    // C or E chooses how the line is given
  kNumber,  // a number typed on a line, Enter to finish
};

// How a number's screen puts what it wants: as a question, or as a line
// that says what to enter, a screen to read.
enum class PromptForm : std::uint8_t {
  kQuestion,      // "What is the first X coordinate?"
  kScreenToRead,  // "Enter the rise."
};

// The program's key waits, in the order a run reaches them.
enum class WaitPlace : std::uint8_t {
  kTitle,                // the title screen
  kEndOfOpeningCredits,  // the opening credits, after their pause
  kMenu,                 // the menu of the two ways of giving the line
  kPrompt,               // a number's screen; `prompt` is what it asks
  kAfterGraph,           // the graph, before the closing credits
};

// The texts are only borrowed: a host copies what it keeps.
struct WaitDescription {
  WaitKind kind = WaitKind::kAnyKey;
  WaitPlace place = WaitPlace::kTitle;
  int keys_left = 0;                               // kAnyKey: key presses until the program ends, 0 when not counted
  std::string_view copy_text = {};                 // what a copy asks for: the equation, or the numbers typed so far
  std::string_view prompt = {};                    // kPrompt: the prompt as the screen shows it ("Enter the rise.")
  PromptForm prompt_form = PromptForm::kQuestion;  // kPrompt: whether `prompt` asks or is read
  std::string_view equation = {};                  // kAfterGraph: the equation as drawn beside the plot, if any
};

// Build descriptions with these, one for each kind of wait the program has.

// A wait where any key goes on, at `place` (the title, the end of the
// opening credits), with no keys counted and nothing to copy.
constexpr WaitDescription AnyKeyWait(WaitPlace place) { return {.kind = WaitKind::kAnyKey, .place = place}; }

// The menu of the two ways of giving the line.
constexpr WaitDescription MenuWait() { return {.kind = WaitKind::kMenu, .place = WaitPlace::kMenu}; }

// A number's screen showing `prompt` in its `form`; `typed` is what a copy
// gives there (the numbers typed so far).
constexpr WaitDescription NumberWait(std::string_view prompt, PromptForm form, std::string_view typed) {
  return {.kind = WaitKind::kNumber,
          .place = WaitPlace::kPrompt,
          .copy_text = typed,
          .prompt = prompt,
          .prompt_form = form};
}

// The graph, `keys_left` key presses before the program ends; a copy gives
// `copy_text`, and `equation` is the equation drawn beside the plot, if any.
constexpr WaitDescription AfterGraphWait(int keys_left, std::string_view copy_text, std::string_view equation) {
  return {.kind = WaitKind::kAnyKey,
          .place = WaitPlace::kAfterGraph,
          .keys_left = keys_left,
          .copy_text = copy_text,
          .equation = equation};
}

}  // namespace slopewright
