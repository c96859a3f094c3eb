// Powers of ten in the working format, as both text conversions scale by them.
//
// 10^n for n >= 0 is built as 10^(n mod 8), exact, multiplied in ascending
// order by the table entry 10^(8 * 2^k) for each bit k set in n div 8, each
// product rounded to the working precision. The table holds the working-
// format value nearest to each power (ties to even), as constants: 10^8 and
// 10^16 are exact, 10^32 ... 10^4096 are rounded once from their exact
// integers, never built by repeated multiplication, whose errors would pile up.
#pragma once

#include <array>

#include "num/Working.h"

namespace slopewright {

// The number of table entries: 10^8, 10^16, 10^32, ..., 10^4096.
inline constexpr int kPowerTableSize = 10;

// Entry k is the working value nearest to 10^(8 * 2^k).
const std::array<Working, kPowerTableSize>& PowerTable();

// 10^n built as described above, for 0 <= n < 8 * 2^kPowerTableSize (8192).
// Exact up to 10^27; beyond it the value carries the roundings of the
// products. The largest products overflow to infinity (10^4933 and above).
Working ScaledPowerOfTen(int n);

}  // namespace slopewright
