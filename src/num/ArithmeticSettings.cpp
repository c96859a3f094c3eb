#include "num/ArithmeticSettings.h"

#include <cfenv>

namespace slopewright {

namespace {

// x87 control word: all six exceptions masked (bits 0-5), precision control
// 11 = 64-bit significand (bits 8-9), rounding control 00 = to nearest, ties
// to even (bits 10-11). Bit 6 is reserved and reads as one.
constexpr std::uint16_t kProgramControlWord = 0x037F;

std::uint16_t ReadControlWord() {
  std::uint16_t word = 0;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

void LoadControlWord(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

}  // namespace

void EstablishArithmeticSettings() {
  asm volatile("fninit");
  LoadControlWord(kProgramControlWord);
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
}

QuietArithmetic::QuietArithmetic() : saved_control_word_(ReadControlWord()) { LoadControlWord(kProgramControlWord); }

QuietArithmetic::~QuietArithmetic() {
  std::feclearexcept(FE_ALL_EXCEPT);
  LoadControlWord(saved_control_word_);
}

}  // namespace slopewright
