/*
 * Looks keys up by scanning kPhysicalKeys for an exact match, case included.
 */
#include "keyboard/PhysicalKeys.h"

namespace slopewright {

std::optional<PhysicalKey> FindPhysicalKey(std::uint16_t usage) {
  for (const PhysicalKey& key : kPhysicalKeys) {
    if (key.usage == usage) return key;
  }
  return std::nullopt;
}

std::uint16_t UsageOfDomCode(std::string_view dom_code) {
  for (const PhysicalKey& key : kPhysicalKeys) {
    if (key.dom_code == dom_code) return key.usage;
  }
  // No row has usage 0, so FindPhysicalKey finds nothing for it.
  return 0;
}

}  // namespace slopewright
