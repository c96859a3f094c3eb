// The console's line editor: collects one typed line into the line buffer.
#pragma once

#include "platform/LineBuffer.h"

namespace slopewright {

class Console;

// Reads keys from the console until Enter and leaves the line, CR LF
// included, at the start of the buffer with the read position at 0.
void EditLine(Console& console, LineBuffer& line);

}  // namespace slopewright
