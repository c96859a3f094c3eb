#include "app/TypedNumber.h"

#include <string>

#include "num/NumberText.h"

namespace slopewright {

namespace {

constexpr std::uint8_t kBlank = 32;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;

// The character at the read position, asking for a new line when the
// buffer is used up.
std::uint8_t PeekTyped(Console& console) {
  if (console.Line().UsedUp()) console.ReadLine();
  const LineBuffer& line = console.Line();
  return line.bytes[line.position];
}

}  // namespace

TypedNumber ReadNumber(Console& console) {
  while (PeekTyped(console) <= kBlank) ++console.Line().position;

  // Every line ends in CR LF, so the token always ends inside its line.
  LineBuffer& line = console.Line();
  std::string token;
  while (token.size() < kMaxTokenLength && !line.UsedUp() && line.bytes[line.position] > kBlank) {
    token += static_cast<char>(line.bytes[line.position++]);
  }

  if (const std::optional<Working> value = ConvertNumberText(token)) {
    return {*value, InputError::kNone, std::move(token)};
  }
  return {Working{}, InputError::kMalformedNumber, std::move(token)};
}

void SkipRestOfLine(Console& console, InputError pending) {
  if (pending != InputError::kNone) return;
  while (PeekTyped(console) != kCarriageReturn) ++console.Line().position;
  LineBuffer& line = console.Line();
  ++line.position;
  if (!line.UsedUp() && line.bytes[line.position] == kLineFeed) ++line.position;
}

}  // namespace slopewright
