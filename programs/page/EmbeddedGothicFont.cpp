/*
 * Parses the font text held in memory; the result is null when it does not parse.
 */
#include "page/EmbeddedGothicFont.h"

namespace slopewright {

std::unique_ptr<StrokeFont> LoadEmbeddedGothicFont() { return StrokeFont::Parse(kGothicFontText); }

}  // namespace slopewright
