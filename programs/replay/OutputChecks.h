// The single run's outputs (--png, --trace, --words, --frames) checked before any is
// opened, against each other and against the run's inputs: no two name the
// same file (under any spelling, through links), no file is one of the
// frames, and none would write over the key script's file, into a
// standard stream the tool was started without, or into standard error
// (which carries the explanations). /dev/null may be named by all.
#pragma once

#include <vector>

#include "replay/ClosedStreams.h"
#include "replay/FileIdentity.h"
#include "replay/ReplayOptions.h"

namespace slopewright {

// Throws ToolFailure naming the first output refused; `inputs` are the
// files the run reads.
void CheckOutputs(const ReplayOptions& options, const std::vector<FileIdentity>& inputs, const ClosedStreams& closed);

}  // namespace slopewright
