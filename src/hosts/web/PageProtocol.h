// The numbers and names the page's script and the web host share, besides
// the keydown's modifier flags (DomModifier, in DomKeys.h) and the
// picture's size (Framebuffer): what SlopewrightKeyDown answers, and the
// names the page gets for the kinds of wait. The build writes them all
// into the script's protocol module (programs/page/ProtocolModule.cpp), so
// the script never spells one itself.
#pragma once

#include <utility>

#include "console/WaitDescription.h"
#include "keyboard/KeyTranslator.h"

namespace slopewright {

// SlopewrightKeyDown's answer: 0 for a key the browser keeps, otherwise
// kKeyTaken plus the bit of the command the page carries out, if any.
enum KeyOutcomeBit : int {
  kKeyTaken = 1,
  kKeyTogglesFullScreen = 2,
  kKeySavesPicture = 4,
  kKeyLeavesPicture = 8,
};

// clang-format off
inline constexpr std::pair<KeyCommand, KeyOutcomeBit> kPageCommands[] = {
    {KeyCommand::kToggleFullScreen, kKeyTogglesFullScreen},
    {KeyCommand::kSaveScreenshot,   kKeySavesPicture},
    {KeyCommand::kLeavePicture,     kKeyLeavesPicture},
};

// The page's names for the kinds of wait, which choose its on-screen keys.
inline constexpr std::pair<WaitKind, const char*> kWaitKindNames[] = {
    {WaitKind::kAnyKey, "any-key"},
    {WaitKind::kMenu,   "menu"},
    {WaitKind::kNumber, "number"},
};
// clang-format on

}  // namespace slopewright
