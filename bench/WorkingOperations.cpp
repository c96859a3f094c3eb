// The cost of one operation of the working format in integer arithmetic,
// beside the same operation on the x87 unit where there is one: add,
// subtract, multiply, divide, rounding to an integer and narrowing to a
// Real48, over operands like the program's (stored quantities of every
// magnitude a Real48 holds).
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>

#include "num/Real48.h"
#include "num/Working.h"
#include "support/X87Value.h"

namespace slopewright {
namespace {

using testing::OnUnit;

constexpr std::size_t kOperands = 256;  // a power of two: the index wraps with a mask

struct OperandPairs {
  std::array<Working, kOperands> a;
  std::array<Working, kOperands> b;
};

// Loaded Real48 values with random fractions, exponents across the Real48
// range and both signs.
const OperandPairs& Operands() {
  static const OperandPairs pairs = [] {
    OperandPairs made;
    std::mt19937_64 random(2024);
    auto one = [&random] {
      Real48::Bytes bytes{};
      bytes[0] = static_cast<std::uint8_t>(1 + random() % 255);
      for (std::size_t i = 1; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(random());
      return Real48::FromBytes(bytes).Load();
    };
    for (std::size_t i = 0; i < kOperands; ++i) {
      made.a[i] = one();
      made.b[i] = one();
    }
    return made;
  }();
  return pairs;
}

template <typename Operation>
void Software(benchmark::State& state, Operation operation) {
  const OperandPairs& pairs = Operands();
  std::size_t i = 0;
  for (auto _ : state) {
    Working result = operation(pairs.a[i], pairs.b[i]);
    benchmark::DoNotOptimize(result);
    i = (i + 1) & (kOperands - 1);
  }
}

void WorkingAdd(benchmark::State& state) {
  Software(state, [](Working a, Working b) { return a + b; });
}
void WorkingSubtract(benchmark::State& state) {
  Software(state, [](Working a, Working b) { return a - b; });
}
void WorkingMultiply(benchmark::State& state) {
  Software(state, [](Working a, Working b) { return a * b; });
}
void WorkingDivide(benchmark::State& state) {
  Software(state, [](Working a, Working b) { return Quotient(a, b); });
}
void WorkingRoundToInteger(benchmark::State& state) {
  Software(state, [](Working a, Working) { return RoundToInteger(a); });
}
void WorkingProductStoredAndLoaded(benchmark::State& state) {
  Software(state, [](Working a, Working b) { return Real48::TryStore(a * b).value_or(Real48()).Load(); });
}
BENCHMARK(WorkingAdd);
BENCHMARK(WorkingSubtract);
BENCHMARK(WorkingMultiply);
BENCHMARK(WorkingDivide);
BENCHMARK(WorkingRoundToInteger);
BENCHMARK(WorkingProductStoredAndLoaded);

#if defined(__x86_64__) || defined(__i386__)

// The same values on the unit (its default settings: 64-bit precision,
// rounding to nearest).
struct UnitPairs {
  std::array<long double, kOperands> a;
  std::array<long double, kOperands> b;
};

const UnitPairs& UnitOperands() {
  static const UnitPairs pairs = [] {
    UnitPairs made;
    for (std::size_t i = 0; i < kOperands; ++i) {
      made.a[i] = OnUnit(Operands().a[i]);
      made.b[i] = OnUnit(Operands().b[i]);
    }
    return made;
  }();
  return pairs;
}

template <typename Operation>
void OnTheUnit(benchmark::State& state, Operation operation) {
  const UnitPairs& pairs = UnitOperands();
  std::size_t i = 0;
  for (auto _ : state) {
    long double result = operation(pairs.a[i], pairs.b[i]);
    benchmark::DoNotOptimize(result);
    i = (i + 1) & (kOperands - 1);
  }
}

void X87Add(benchmark::State& state) {
  OnTheUnit(state, [](long double a, long double b) { return a + b; });
}
void X87Subtract(benchmark::State& state) {
  OnTheUnit(state, [](long double a, long double b) { return a - b; });
}
void X87Multiply(benchmark::State& state) {
  OnTheUnit(state, [](long double a, long double b) { return a * b; });
}
void X87Divide(benchmark::State& state) {
  OnTheUnit(state, [](long double a, long double b) { return a / b; });
}
void X87RoundToInteger(benchmark::State& state) {
  OnTheUnit(state, [](long double a, long double) { return __builtin_nearbyintl(a); });
}
BENCHMARK(X87Add);
BENCHMARK(X87Subtract);
BENCHMARK(X87Multiply);
BENCHMARK(X87Divide);
BENCHMARK(X87RoundToInteger);

#endif

}  // namespace
}  // namespace slopewright
