// The folder --frames writes into: frame-0001.png, frame-0002.png, ... one
// picture for each key wait that blocks, written as the run reaches it.
// The folder is made ready before the run, so a long session does not fail
// at its end: it is created if missing (one level: its parent must exist),
// must be a folder the tool can write into, and loses the frames of an
// earlier run (and nothing else), so no old frame is taken for one of this
// run. Only names the tool writes itself go: frame-0001.png to
// frame-9999.png, then frame-10000.png and on (no leading zero past four
// digits); a symbolic link under such a name goes, never the file it names.
// Anything else under such a name (a folder, a pipe) stops it before the
// run, and so does one that is an input of the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "files/OutputFile.h"
#include "files/OutputFolder.h"
#include "replay/FileIdentity.h"
#include "screen/Framebuffer.h"

namespace slopewright {

// Why the folder cannot take frames; empty when it is ready. `inputs` are the
// files the run reads, which no frame may replace.
std::string PrepareFrameFolder(const std::string& folder, std::span<const FileIdentity> inputs);

// "frame-0007.png" for the seventh blocking wait (counting from 1).
std::string FrameName(std::size_t number);

// The last frame's PNG, its picture and that picture's change count
// (Framebuffer::Changes), kept by a run from frame to frame: most waits of a
// long session show the picture of the wait before (drawn again, as the
// menu is at every key, or not drawn on at all), and that frame is then
// written from the same bytes, not encoded again.
struct LastFrame {
  std::uint64_t changes = 0;  // no picture counts 0 changes
  std::optional<Framebuffer> picture;
  std::vector<std::uint8_t> png;
};

// Writes `picture`, `scale` times larger, as frame `number` of the folder
// made ready, held open; why it could not be written, or nothing. `last` is
// the frame before, of the same picture and scale, and becomes this one.
std::optional<OutputFileError> WriteFrame(const OutputFolder& folder, std::size_t number, const Framebuffer& picture,
                                          int scale, LastFrame& last);

// Whether a file name is one that FrameName gives for some number.
bool IsFrameName(const std::string& name);

}  // namespace slopewright
