// The folder --frames writes into: frame-0001.png, frame-0002.png, ... one
// picture for each key wait that blocks, written as the run reaches it.
// The folder is made ready before the run, so a long session does not fail
// at its end: it is created if missing (one level: its parent must exist),
// must be a folder the tool can write into, and loses the frame-NNNN.png
// files of an earlier run (and nothing else), so no old frame is taken for
// one of this run.
#pragma once

#include <cstddef>
#include <string>

namespace slopewright {

// Why the folder cannot take frames; empty when it is ready.
std::string PrepareFrameFolder(const std::string& folder);

// "DIR/frame-0007.png" for the seventh blocking wait (counting from 1).
std::string FramePath(const std::string& folder, std::size_t number);

// Whether a file name is one the frames are written as (frame-NNNN.png, four
// digits or more).
bool IsFrameName(const std::string& name);

}  // namespace slopewright
