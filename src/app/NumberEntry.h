// Number entry: one prompt screen per number, typed on a line of the console.
#pragma once

#include <string>
#include <string_view>

#include "console/Devices.h"
#include "num/Real48.h"

namespace slopewright {

// Clears the text console and the screen, draws the prompt at (x, y) in the
// current colour and style, reads a number from the typed lines and returns
// it stored as a Real48. A value too large ends the program at once with
// run-time error 205; then the rest of the line is discarded, and a token
// that was not a number ends the program with 106. Reading goes on where
// the previous number left the console's line buffer; since the rest of each
// number's line is discarded, every prompt starts on a newly typed line.
// `typed` receives the token as soon as it is read, before either ending.
Real48 PromptNumber(Devices devices, int x, int y, std::string_view prompt, std::string& typed);

}  // namespace slopewright
