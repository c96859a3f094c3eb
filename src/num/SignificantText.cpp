#include "num/SignificantText.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "num/ScientificText.h"

namespace slopewright {

namespace {

// ScientificText's field: the sign character, the digits and the point,
// then "E", the exponent's sign and four exponent digits.
constexpr int kFieldExtra = 8;
constexpr int kExponentLength = 6;  // "E+0000"
constexpr int kMinDigits = 2;
constexpr int kMaxDigits = 18;
constexpr int kPlainFrom = -4;
constexpr int kPlainTo = 5;

std::string WithoutTrailingZeros(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

std::string SignificantText(Working value, int digits) {
  const int kept = std::clamp(digits, kMinDigits, kMaxDigits);
  const std::string field = ScientificText(value, kept + kFieldExtra);
  // field: sign, d, '.', kept - 1 digits, 'E', sign, four digits.
  const std::size_t e = field.size() - kExponentLength;
  std::string significand = field.substr(1, 1) + field.substr(3, e - 3);
  if (significand.find_first_not_of('0') == std::string::npos) return "0";
  const std::string sign = field[0] == '-' ? "-" : "";
  const int exponent = std::atoi(field.c_str() + e + 2) * (field[e + 1] == '-' ? -1 : 1);

  // The exponent's form.
  if (exponent < kPlainFrom || exponent > kPlainTo) {
    return sign + WithoutTrailingZeros(significand.substr(0, 1) + "." + significand.substr(1)) + "E" +
           std::to_string(exponent);
  }
  // A magnitude below 1: zeros after the point before the digits.
  if (exponent < 0) {
    return sign + WithoutTrailingZeros("0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + significand);
  }
  // At least 1: the point after exponent + 1 digits, zeros filling in.
  const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
  if (significand.size() < whole) significand.append(whole - significand.size(), '0');
  if (significand.size() == whole) return sign + significand;
  return sign + WithoutTrailingZeros(significand.substr(0, whole) + "." + significand.substr(whole));
}

}  // namespace slopewright
