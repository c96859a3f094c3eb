#include "num/NumberText.h"

#include <cstdint>

#include "num/PowersOfTen.h"

namespace slopewright {

namespace {

constexpr std::int64_t kExponentLimit = 4998;
constexpr std::int64_t kDecimalDigitsLimit = 0x7FFFFFFF;  // 31 bits
constexpr std::int64_t kHexDigitsLimit = 0xFFFFFFFF;      // 32 bits
constexpr int kPreScale = 4096;                           // the largest table power

// Reads the text from the front, one character at a time.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool AtEnd() const { return position_ == text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[position_]; }
  void Advance() { ++position_; }

  bool Take(char wanted) {
    if (Peek() != wanted) {
      return false;
    }
    Advance();
    return true;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The digit's value in base 10 or 16, or -1 when c is no such digit.
int DigitValue(char c, int base) {
  if (IsDecimalDigit(c)) return c - '0';
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The signed value of an exponent after its letter: [+|-] (digits | $ hexdigits).
// Fails when there is no digit, or when the digit string leaves its 31 bits
// (decimal) or 32 bits (hexadecimal) while it is being read.
std::optional<std::int64_t> ReadExponent(Cursor& cursor) {
  bool negative = false;
  if (cursor.Take('-')) {
    negative = true;
  } else {
    cursor.Take('+');
  }
  const bool hex = cursor.Take('$');
  const int base = hex ? 16 : 10;
  const std::int64_t limit = hex ? kHexDigitsLimit : kDecimalDigitsLimit;
  std::int64_t value = 0;
  int digits = 0;
  for (;; ++digits) {
    const int digit = DigitValue(cursor.Peek(), base);
    if (digit < 0) {
      break;
    }
    value = value * base + digit;
    if (value > limit) {
      return std::nullopt;
    }
    cursor.Advance();
  }
  if (digits == 0) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

std::optional<Working> ConvertNumberText(std::string_view text) {
  Cursor cursor(text);

  bool negative = false;
  if (cursor.Take('-')) {
    negative = true;
  } else {
    cursor.Take('+');
  }

  // Mantissa: digit by digit in the working precision, each step rounding.
  const Working ten{10};
  Working acc;
  bool any_digit_or_point = false;
  std::int64_t fraction_digits = 0;
  for (; IsDecimalDigit(cursor.Peek()); cursor.Advance()) {
    acc = acc * ten + Working{cursor.Peek() - '0'};
    any_digit_or_point = true;
  }
  if (cursor.Take('.')) {
    any_digit_or_point = true;
    for (; IsDecimalDigit(cursor.Peek()); cursor.Advance()) {
      acc = acc * ten + Working{cursor.Peek() - '0'};
      ++fraction_digits;
    }
  }
  if (!any_digit_or_point) {
    return std::nullopt;
  }

  std::int64_t exponent = 0;
  if (cursor.Peek() == 'E' || cursor.Peek() == 'e') {
    cursor.Advance();
    const std::optional<std::int64_t> read = ReadExponent(cursor);
    if (!read || *read < -kExponentLimit || *read > kExponentLimit) {
      return std::nullopt;
    }
    exponent = *read;
  }
  if (!cursor.AtEnd()) {
    return std::nullopt;
  }

  // Scale by 10^e. A token of at most 64 characters needs the pre-scaling by
  // 10^4096 at most once; a longer text with thousands of fraction digits may
  // need it again before |e| fits the table.
  std::int64_t e = exponent - fraction_digits;
  const Working pre_scale = PowerTable().back();
  while (e > kPreScale) {
    acc = acc * pre_scale;
    e -= kPreScale;
  }
  while (e < -kPreScale) {
    acc = Quotient(acc, pre_scale);
    e += kPreScale;
  }
  const Working power = ScaledPowerOfTen(static_cast<int>(e < 0 ? -e : e));
  acc = e >= 0 ? acc * power : Quotient(acc, power);
  if (negative) {
    acc = -acc;
  }

  // An overflow anywhere leaves an infinity that no later step can make
  // finite again, and an invalid operation leaves a NaN, so the result alone
  // tells whether the computation failed.
  if (!acc.IsFinite()) {
    return std::nullopt;
  }
  return acc;
}

}  // namespace slopewright
