// What the graphics surface and the console need of the machine they run on.
// Three hosts implement it: the headless host of the replay tool (keys from a
// script, a virtual clock), the desktop window and the browser page. The
// program logic never sees a host; it talks to the surface and the console.
//
// The picture reaches a host one way only: Present, which the console calls
// at a wait (a key wait or a pause) when the picture changed since it was
// last shown. Drawing between waits is not visible until then; a host that
// needs the picture later (to repaint, to save it) keeps its own copy.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/DrawnLine.h"
#include "console/KeyQueue.h"
#include "console/WaitDescription.h"
#include "ending/Termination.h"
#include "screen/Framebuffer.h"
#include "screen/GraphicsDisplay.h"

namespace slopewright {

class Host : public GraphicsDisplay {
 public:
  // OpenDisplay and WriteOutput come from GraphicsDisplay.

  // Shows the picture. Called before a wait, and only when it changed.
  virtual void Present(const Framebuffer& picture) = 0;

  // Whether Present shows the picture anywhere. A host that shows none (the
  // replay tool's, which looks at the picture itself where it keeps one) is
  // never asked to, so the console leaves the picture alone at waits.
  virtual bool ShowsPictures() const { return true; }

  // Blocks until the queue holds a code or a break is pending. A break that
  // the operating system signals (closing the window, SIGINT) ends the
  // program here with status 255.
  virtual void WaitForKey(KeyQueue& keys) = 0;

  // Waits about `milliseconds`; keys arriving meanwhile are queued, not read.
  virtual void Pause(std::uint16_t milliseconds, KeyQueue& keys) = 0;

  // Says what the waits from here on are for. A host that shows nothing of
  // it (the replay tool's) ignores it.
  virtual void DescribeWaits(const WaitDescription& /*wait*/) {}

  // Says what the graph drew, once the line is drawn (see DrawnLine). A
  // host that tells the user nothing of the picture ignores it, and says so
  // by DescribesLines, so the program spends nothing on the description.
  virtual void DescribeLine(const DrawnLine& /*line*/) {}
  virtual bool DescribesLines() const { return false; }

  // The line being typed at a number, as the program holds it (code page
  // 437), after every key the line editor acts on; empty as a line starts.
  // A host that shows the line as text (the page's field) mirrors it; the
  // others ignore it.
  virtual void ShowTypedLine(std::string_view /*line*/) {}

  // Tells the user in one plain sentence what ended the run, after the
  // run-time error line. It is meant for standard error, never standard
  // output; a host that has nowhere to say it ignores it.
  virtual void Explain(std::string_view /*sentence*/) {}

  // Called once after the termination sequence, when the last picture has
  // been presented.
  virtual void AfterEnd(const ProgramEnd& /*ending*/) {}
};

}  // namespace slopewright
