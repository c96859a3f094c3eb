// The window's keyboard events in the host-neutral form the key translation
// reads: SDL's scan codes are the USB HID usages of kPhysicalKeys.
#pragma once

#include <SDL.h>

#include "keyboard/KeyTranslator.h"

namespace slopewright {

// The key down, key up or text input event `event` (any other event gives
// kind kNone).
KeyEvent ToKeyEvent(const SDL_Event& event);

}  // namespace slopewright
