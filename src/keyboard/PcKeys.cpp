/*
 * Moves presses into the key queue and finds rows of kPcKeys by name or by kind and code. Both
 * searches return the first match in table order.
 */
#include "keyboard/PcKeys.h"

#include <algorithm>
#include <cctype>

namespace slopewright {

namespace {
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // std::equal rather than std::ranges::equal: the browser build's library lacks the latter.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // tolower takes only unsigned char values or EOF, so a negative char must be cast first.
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}
}  // namespace

void Deliver(KeyPress press, KeyQueue& keys) {
  switch (press.kind) {
    case PcKeyKind::kCharacter:
      keys.PushCharacter(press.code);
      break;
    case PcKeyKind::kScanCode:
      keys.PushScanCode(press.code);
      break;
    case PcKeyKind::kBreak:
      keys.MarkBreak();
      break;
  }
}

// Must count what Deliver queues, so the two switches change together.
std::size_t QueuedCodes(const KeyPress& press) {
  switch (press.kind) {
    case PcKeyKind::kCharacter:
      return 1;
    case PcKeyKind::kScanCode:
      return 2;
    case PcKeyKind::kBreak:
      break;
  }
  return 0;
}

std::optional<PcKey> FindPcKey(std::string_view name) {
  for (const PcKey& key : kPcKeys) {
    if (SameIgnoringCase(key.name, name)) return key;
  }
  return std::nullopt;
}

std::optional<PcKey> FindPcKey(PcKeyKind kind, std::uint8_t code) {
  for (const PcKey& key : kPcKeys) {
    // Several names share a code: character 0x0D gives Enter, listed before Ctrl+M.
    if (key.kind == kind && key.code == code) return key;
  }
  return std::nullopt;
}

}  // namespace slopewright
