// The Gothic stroked font compiled into the program: the page has no file
// system, so the font file's text is turned into a source file at build time
// (cmake/EmbedFile.cmake) and parsed from memory.
#pragma once

#include <memory>
#include <string_view>

#include "screen/StrokeFont.h"

namespace slopewright {

// The text of gothiceng.jhf as the build found it.
extern const std::string_view kGothicFontText;

// Parses kGothicFontText as LoadGothicFont parses the file.
std::unique_ptr<StrokeFont> LoadEmbeddedGothicFont();

}  // namespace slopewright
