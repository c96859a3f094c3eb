#include "app/TypedNumber.h"

#include <string>

#include "num/NumberText.h"

namespace slopewright {

namespace {

constexpr std::uint8_t kBlank = 32;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;

}  // namespace

TypedNumber ReadNumber(Console& console) {
  while (console.PeekTyped() <= kBlank) console.TakeTyped();

  // Every line ends in CR LF, so the token ends inside its line and reading
  // it never asks for a new one.
  std::string token;
  while (token.size() < kMaxTokenLength && console.PeekTyped() > kBlank) {
    token += static_cast<char>(console.TakeTyped());
  }

  if (const std::optional<Working> value = ConvertNumberText(token)) {
    return {*value, InputError::kNone, std::move(token)};
  }
  return {Working{}, InputError::kMalformedNumber, std::move(token)};
}

void SkipRestOfLine(Console& console, InputError pending) {
  if (pending != InputError::kNone) return;
  while (console.TakeTyped() != kCarriageReturn) {
  }
  console.TakeTypedIf(kLineFeed);
}

}  // namespace slopewright
