// The numbers and names the page's script and the web host share, besides
// the keydown's modifier flags (DomModifier, in DomKeys.h) and the
// picture's size (Framebuffer), the plot's (PlotArea) and the names of the
// kinds of wait and of the wait places (the host kit's KindName and
// WordsOf): what SlopewrightKeyDown answers. The build writes
// them all into the script's protocol module
// (programs/page/ProtocolModule.cpp), so the script never spells one
// itself.
#pragma once

#include <utility>

#include "keyboard/KeyTranslator.h"

namespace slopewright {

// SlopewrightKeyDown's answer: 0 for a key the browser keeps, otherwise
// kKeyTaken plus the bit of the command the page carries out, if any.
enum KeyOutcomeBit : int {
  kKeyTaken = 1,
  kKeyTogglesFullScreen = 2,
  kKeySavesPicture = 4,
  kKeyLeavesPicture = 8,
  kKeyPlaysLine = 16,  // "Hear the line": play the drawn line as sound, or stop it
};

// clang-format off
inline constexpr std::pair<KeyCommand, KeyOutcomeBit> kPageCommands[] = {
    {KeyCommand::kToggleFullScreen, kKeyTogglesFullScreen},
    {KeyCommand::kSaveScreenshot,   kKeySavesPicture},
    {KeyCommand::kLeavePicture,     kKeyLeavesPicture},
    {KeyCommand::kHearLine,         kKeyPlaysLine},
};

// clang-format on

}  // namespace slopewright
