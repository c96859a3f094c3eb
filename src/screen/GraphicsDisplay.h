// What the graphics surface needs of the machine it runs on: a display to
// open, and the program's output for the line that says there is none. The
// console's Host (console/Host.h) is one, with the keyboard and the waits on
// top; the surface sees only this much of it.
#pragma once

#include <string_view>

#include "screen/DrawnWords.h"

namespace slopewright {

class GraphicsDisplay {
 public:
  virtual ~GraphicsDisplay() = default;

  // Opens the display; false when there is none.
  virtual bool OpenDisplay() = 0;

  // Writes the program's own output (the run-time error and VDR lines).
  virtual void WriteOutput(std::string_view text) = 0;

  // Words just drawn on the screen (DrawnWords.h), for a host that shows the
  // screen in words too; ignored by default.
  virtual void ShowWords(const DrawnWords& /*words*/) {}
};

}  // namespace slopewright
