#include "num/ScientificText.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>

#include "num/PowersOfTen.h"

namespace slopewright {

namespace {

constexpr int kMinDigits = 2;
constexpr int kMaxDigits = 18;
constexpr std::size_t kMaxLength = 255;

// 10^18 is exact in the working format (5^18 < 2^64).
constexpr Working kTenPow18{1'000'000'000'000'000'000};

// The binary exponent b of a non-zero finite magnitude: |x| in [2^b, 2^(b+1)).
int BinaryExponent(Working x) {
  if (x.BiasedExponent() != 0) {
    return x.BiasedExponent() - Working::kBias;
  }
  // A denormal: the exponent of its leading one.
  return -Working::kBias + 1 - 64 + static_cast<int>(std::bit_width(x.Significand()));
}

// d = floor(b * 19728 / 65536): log10(2) cut to 16 fraction bits. The shift
// of a negative product rounds towards minus infinity.
int EstimatedDecimalExponent(int b) { return (b * 19728) >> 16; }

// The 18 decimal digits of the scaled magnitude, and the exponent of the first.
struct Digits18 {
  char digits[kMaxDigits];
  int exponent;
};

Digits18 ScaleToDigits(Working magnitude) {
  int d = EstimatedDecimalExponent(BinaryExponent(magnitude));
  const int n = 17 - d;
  const Working power = ScaledPowerOfTen(std::abs(n));
  Working y = n >= 0 ? magnitude * power : Quotient(magnitude, power);
  y = RoundToInteger(y);
  if (y >= kTenPow18) {
    y = Quotient(y, Working{10});
    ++d;
  }
  y = RoundToInteger(y);
  // Every Real48 lands in 10^17 ... 10^18 - 1 here, so its first digit is
  // never 0. Other finite working values whose scale factor stays finite land
  // in 10^16 ... 10^18 - 1 (the cut log10(2) can make d one too large for
  // exponents far below zero, leaving a leading 0). Infinities, NaNs and the
  // tiniest denormals land nowhere near; their digits are saturated so that
  // the text keeps its shape.
  std::uint64_t integer = 0;
  if (y >= kTenPow18) {
    integer = 999'999'999'999'999'999u;
  } else if (y > Working{}) {
    integer = static_cast<std::uint64_t>(ToInt64(y));
  }
  Digits18 result{};
  for (int i = kMaxDigits - 1; i >= 0; --i) {
    result.digits[i] = static_cast<char>('0' + integer % 10);
    integer /= 10;
  }
  result.exponent = d;
  return result;
}

// Keeps the first count digits and rounds them by the next one: 5 or more
// adds one to the count-digit number. A carry out of the first digit (all
// nines) leaves 1 followed by zeros and one more in the exponent.
void RoundDigits(Digits18& value, int count) {
  if (count >= kMaxDigits || value.digits[count] < '5') {
    return;
  }
  for (int i = count - 1; i >= 0; --i) {
    if (value.digits[i] != '9') {
      ++value.digits[i];
      return;
    }
    value.digits[i] = '0';
  }
  value.digits[0] = '1';
  ++value.exponent;
}

}  // namespace

std::string ScientificText(Working x, int width) {
  const int count = std::clamp(width - 8, kMinDigits, kMaxDigits);

  std::string text;
  text += x.Negative() ? '-' : ' ';

  int exponent = 0;
  std::string digits;  // empty for zero: every place prints as "0"
  if (!(x == Working{})) {
    Digits18 scaled = ScaleToDigits(x.Magnitude());
    RoundDigits(scaled, count);
    digits.assign(scaled.digits, static_cast<std::size_t>(count));
    exponent = scaled.exponent;
  }
  digits.resize(static_cast<std::size_t>(count), '0');

  text += digits[0];
  text += '.';
  text.append(digits, 1, std::string::npos);
  text += 'E';
  text += exponent >= 0 ? '+' : '-';
  const int magnitude = std::abs(exponent);
  for (int divisor = 1000; divisor >= 1; divisor /= 10) {
    text += static_cast<char>('0' + (magnitude / divisor) % 10);
  }

  if (static_cast<int>(text.size()) < width) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  if (text.size() > kMaxLength) {
    text.resize(kMaxLength);
  }
  return text;
}

}  // namespace slopewright
