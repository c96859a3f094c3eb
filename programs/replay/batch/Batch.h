// slopewright-replay --batch: many runs in one process, one a line of a
// list (see BatchLine.h), each writing its picture exactly as
// `--keys SCRIPT --png OUTPUT` would alone.
// The list is read as it comes and at most a bounded window of lines is in
// hand at once, so memory stays flat however long it is (but for 8 to 16
// bytes a picture named, to refuse a name given twice). `jobs` runs go at once:
// as many threads draw them (each opening its run's files first), and as
// many more write the drawn pictures and name their files, a few drawn
// pictures a job waiting between.
// A line's text after its tab is a key script, or the numbers of a run
// (see LineContent.h).
// Standard output gets one line a run, "STATUS<TAB>OUTPUT", in the list's
// order, STATUS being what the run alone would end with; with the reasons
// asked for, "STATUS<TAB>OUTPUT<TAB>REASON", REASON being why the run did
// not end well: the program's sentence for its run-time error, or the
// fault of a line with status 2 (empty for 0, 3, 255; control characters
// as \xNN). A malformed line,
// a key script or numbers that cannot be read, a picture that cannot be
// written, a picture named on an earlier line, and the list or the standard
// output named as a picture are reported on standard error with their line
// number, in the list's order, and get status 2; the other lines still run.
// A terminal on standard error shows the progress. SIGINT, SIGTERM and SIGHUP
// stop the batch: the runs under way finish, their lines are written, and
// it ends as the signal ends a single run outside its run (SIGINT with
// status 255).
#pragma once

#include <cstdint>
#include <string>

#include "replay/batch/LineContent.h"
#include "run/PictureRun.h"

namespace slopewright {

// Whether each status line gives its run's reason as a third field.
enum class StatusReasons : std::uint8_t { kLeftOut, kGiven };

struct BatchSettings {
  std::string list;  // the list's file name, "-" for standard input
  int jobs = 1;      // runs at once, at least 1
  LineContent lines = LineContent::kKeys;
  StatusReasons reasons = StatusReasons::kLeftOut;
  PictureRunSettings run;
};

// Runs the batch; the exit status: 0 when every line was run and its
// picture written, 2 otherwise, 255 when stopped by a signal.
int RunBatch(const BatchSettings& settings);

// The processors this process may run on, for the default of --jobs.
int ProcessorCount();

}  // namespace slopewright
