// Stroke fonts read from .jhf files: the Gothic face that the program
// draws with comes from the Hershey font package's data directory, fixed at
// build time. The parsing itself is StrokeFont::Parse's.
#pragma once

#include <filesystem>
#include <memory>

#include "screen/StrokeFont.h"

namespace slopewright {

// Reads a .jhf file as Parse does; nullptr when it is missing, not a regular
// file, unreadable, larger than 64 KiB or malformed.
std::unique_ptr<StrokeFont> ReadStrokeFontFile(const std::filesystem::path& path);

// gothiceng.jhf in the Hershey font package's data directory, fixed at build
// time: an absolute path, never one in the current directory.
std::filesystem::path GothicFontPath();

// Reads GothicFontPath() with ReadStrokeFontFile.
std::unique_ptr<StrokeFont> LoadGothicFont();

}  // namespace slopewright
