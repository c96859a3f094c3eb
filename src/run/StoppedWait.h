// Names the key wait a run stopped at, for the tool's "keys ran out" line,
// from where the program last said it waits, in the words of the hosts'
// table of wait places (hosts/kit/WaitPlaces.h): a number's screen by its
// text, as a prompt when the program says the text asks a question and as a
// screen showing it when the text is there to be read.
//   "at the menu", "at the prompt 'What is the first X coordinate?'",
//   "at the screen showing 'Enter the rise.'", "at the title", "after the graph"
#pragma once

#include <optional>
#include <string>

#include "hosts/headless/HeadlessHost.h"

namespace slopewright {

// "at a key wait" when the program had described no wait.
std::string DescribeStoppedWait(const std::optional<DescribedWait>& wait);

}  // namespace slopewright
