// Fuzzes the typed-number conversion with arbitrary token text. Beyond not
// crashing: a conversion that succeeds gives a finite value, its store either
// fits or reports the overflow, and its 23-character equation text always
// has 23 characters.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "num/NumberText.h"
#include "num/Real48.h"
#include "num/ScientificText.h"

using namespace slopewright;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<Working> value = ConvertNumberText(text);
  if (!value) return 0;
  if (!value->IsFinite()) __builtin_trap();
  if (ScientificText(*value, 23).size() != 23) __builtin_trap();
  if (const std::optional<Real48> stored = Real48::TryStore(*value)) {
    // Whatever fits keeps its sign and shows in the equation's width.
    const Working loaded = stored->Load();
    if (!loaded.IsZero() && loaded.Negative() != value->Negative()) __builtin_trap();
    if (ScientificText(loaded, 23).size() != 23) __builtin_trap();
  }
  return 0;
}
