#include "num/PixelRounding.h"

namespace slopewright {

namespace {

constexpr std::int64_t kInt32Low = -2147483648;
constexpr std::int64_t kInt32High = 2147483647;
constexpr std::int32_t kPixelLow = -32768;
constexpr std::int32_t kPixelHigh = 32767;

}  // namespace

std::int16_t RoundToPixel(Real48 quantity, FailureLocation conversion_site, FailureLocation range_site) {
  // The rounded value is an integer in the working format, exact for every
  // Real48. The 32-bit range is checked on it before it becomes a machine
  // integer.
  const Working rounded = RoundToInteger(quantity.Load());
  if (!(rounded >= Working{kInt32Low} && rounded <= Working{kInt32High})) {
    RuntimeError(RuntimeErrorNumber::kInvalidOperation, conversion_site);
  }
  const auto integer = static_cast<std::int32_t>(ToInt64(rounded));
  CheckRange(integer, kPixelLow, kPixelHigh, range_site);
  return static_cast<std::int16_t>(integer);
}

}  // namespace slopewright
