/*
 * Copies what the key translation needs out of an SDL event, keeping the key's position apart from
 * the letter the layout gives it.
 */
#include "hosts/window/SdlKeyEvent.h"

namespace slopewright {

// SDL numbers its scan codes after the USB HID keyboard page.
static_assert(SDL_SCANCODE_A == 0x04 && SDL_SCANCODE_0 == 0x27 && SDL_SCANCODE_F12 == 0x45);
static_assert(SDL_SCANCODE_PAUSE == 0x48 && SDL_SCANCODE_UP == 0x52 && SDL_SCANCODE_KP_PERIOD == 0x63);

KeyEvent ToKeyEvent(const SDL_Event& event) {
  KeyEvent key;
  if (event.type == SDL_TEXTINPUT) {
    key.kind = KeyEvent::Kind::kText;
    key.text = event.text.text;
    return key;
  }
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return key;
  key.kind = event.type == SDL_KEYDOWN ? KeyEvent::Kind::kKeyDown : KeyEvent::Kind::kKeyUp;
  const SDL_Keysym& keysym = event.key.keysym;
  key.usage = static_cast<std::uint16_t>(keysym.scancode);
  // The letter follows the layout, the usage the position: on a French keyboard the key at usage
  // 0x14 gives 'a'. Shift does not change it.
  if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) key.letter = static_cast<char>(keysym.sym);
  // KMOD_ALT covers both Alt keys, so the right one sets alt and alt_gr together.
  key.modifiers = {
      .ctrl = (keysym.mod & KMOD_CTRL) != 0,
      .shift = (keysym.mod & KMOD_SHIFT) != 0,
      .alt = (keysym.mod & KMOD_ALT) != 0,
      .alt_gr = (keysym.mod & KMOD_RALT) != 0,
      .num_lock = (keysym.mod & KMOD_NUM) != 0,
  };
  key.repeat = event.key.repeat != 0;
  return key;
}

}  // namespace slopewright
