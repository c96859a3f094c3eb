// Fuzz input bytes as key presses: 00 00 is Ctrl+Break, 00 then another
// byte is a key with that scan code, any other byte (and a last lone 00) is
// a key with that character code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "keyboard/PcKeys.h"

namespace slopewright {

inline std::vector<KeyPress> DecodeFuzzKeys(const std::uint8_t* data, std::size_t size) {
  std::vector<KeyPress> keys;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != 0 || i + 1 == size) {
      keys.push_back({PcKeyKind::kCharacter, data[i]});
    } else if (data[++i] == 0) {
      keys.push_back({PcKeyKind::kBreak, 0});
    } else {
      keys.push_back({PcKeyKind::kScanCode, data[i]});
    }
  }
  return keys;
}

}  // namespace slopewright
