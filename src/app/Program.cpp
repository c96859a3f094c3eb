#include "app/Program.h"

#include "app/Driver.h"
#include "app/EndingExplanation.h"
#include "app/RunRecord.h"
#include "console/Console.h"
#include "console/Devices.h"
#include "ending/Termination.h"
#include "screen/GraphicsSurface.h"

namespace slopewright {

namespace {

// The driver's sequence, then the termination sequence; the exit status.
int RunToTheEnd(Host& host, GraphicsSurface& graphics, Console& console, Trace* trace) {
  RunRecord record;
  ProgramEnd ending;
  try {
    RunDriver(Devices{graphics, console}, record);
  } catch (const ProgramEnd& end) {
    ending = end;
  }
  // The termination sequence. The console holds no unwritten output and the
  // picture stays as it is; only a run-time error has something to say,
  // and then the user is told in words what it means.
  if (ending.location) {
    console.WriteProgramLine(RuntimeErrorLine(ending.status, *ending.location));
    host.Explain(ExplainEnding(ending, record));
  }
  if (trace) trace->Op("End").Number("status", ending.status);
  console.PresentIfChanged();
  host.AfterEnd(ending);
  return ending.status;
}

}  // namespace

int RunProgram(Host& host, Screen& screen, Trace* trace, StrokeFontLoader load_gothic) {
  screen.Reset();
  GraphicsSurface graphics(screen, host, trace, std::move(load_gothic));
  Console console(screen, host, trace);
  return RunToTheEnd(host, graphics, console, trace);
}

}  // namespace slopewright
