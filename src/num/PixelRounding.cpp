#include "num/PixelRounding.h"

#include <cmath>

namespace slopewright {

namespace {

constexpr long double kInt32Low = -2147483648.0L;
constexpr long double kInt32High = 2147483647.0L;
constexpr std::int32_t kPixelLow = -32768;
constexpr std::int32_t kPixelHigh = 32767;

}  // namespace

std::int16_t RoundToPixel(Real48 quantity, FailureLocation conversion_site, FailureLocation range_site) {
  // nearbyint rounds in the unit's mode, to nearest with ties to even, and the
  // result is an integer in the working format, exact for every Real48. The
  // 32-bit range is then checked on that integer, before any conversion that
  // could fault.
  const long double rounded = std::nearbyint(quantity.Load().value);
  if (!(rounded >= kInt32Low && rounded <= kInt32High)) {
    RuntimeError(RuntimeErrorNumber::kInvalidOperation, conversion_site);
  }
  const auto integer = static_cast<std::int32_t>(rounded);
  CheckRange(integer, kPixelLow, kPixelHigh, range_site);
  return static_cast<std::int16_t>(integer);
}

}  // namespace slopewright
