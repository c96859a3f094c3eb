// One run without --batch, in the steps main takes after the checks: its
// files opened before it (so a path that cannot be written fails at once),
// its frames' folder made ready, the run itself (its trace and frames
// written as it goes), and its ending: the program's output and
// explanation passed on, the files committed, the keys' running out
// reported. Each step throws ToolFailure for the tool's own failure; the
// files not committed are then abandoned.
#pragma once

#include <memory>
#include <vector>

#include "files/OutputFile.h"
#include "keyboard/PcKeys.h"
#include "replay/FileIdentity.h"
#include "replay/ReplayOptions.h"
#include "run/Replay.h"

namespace slopewright {

// The files --trace, --png and --words write, while they are being written
// (each open file stays where it is: a signal handler knows its temporary
// name).
struct RunFiles {
  std::unique_ptr<OutputFile> trace;
  std::unique_ptr<OutputFile> png;
  std::unique_ptr<OutputFile> words;
};

// Opens --trace's file, then --png's, then --words'.
RunFiles OpenRunFiles(const ReplayOptions& options);

// Makes --frames' folder ready (see FrameFolder.h), when it is given;
// `inputs` are the files the run reads.
void PrepareFrames(const ReplayOptions& options, const std::vector<FileIdentity>& inputs);

// Runs the program on `keys`, writing the trace to its file and a frame at
// every blocking key wait. SIGINT is the run's break (TakeInterruptAs) when
// it is called; it ends the tool again once the run is over, or abandoned
// because a frame could not be written.
ReplayResult RunSession(const ReplayOptions& options, HeadlessKeys keys, RunFiles& files);

// Passes the program's standard output and explanation on, commits the
// trace, the picture and the words, and reports keys that ran out; the
// tool's exit status: the run's, or 2 when a file could not be written.
int CommitAndReport(const ReplayResult& result, RunFiles& files, const ReplayOptions& options);

}  // namespace slopewright
