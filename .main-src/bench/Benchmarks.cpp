// Timings of the typical Coordinates run on the headless host, with and
// without its picture encoded as a PNG, and of the number routines every
// run goes through: storing a Real48, the equation's scientific text and
// the typed-number conversion.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>
#include <variant>
#include <vector>

#include "num/NumberText.h"
#include "num/Real48.h"
#include "num/ScientificText.h"
#include "platform/KeyScript.h"
#include "platform/PngImage.h"
#include "replay/Replay.h"

namespace slopewright {
namespace {

// Title, credits, C, the points (1, 2) and (4, 3), the two waits after the graph.
constexpr std::string_view kTypicalRun = "  c1\n2\n4\n3\n  ";

ReplayRequest TypicalRequest() {
  ReplayRequest request;
  request.keys = std::get<std::vector<KeyPress>>(ParseKeyScript(kTypicalRun));
  request.keep_trace = false;
  return request;
}

void WholeRun(benchmark::State& state) {
  for (auto _ : state) {
    ReplayResult result = Replay(TypicalRequest());
    benchmark::DoNotOptimize(result.status);
  }
}
BENCHMARK(WholeRun)->Unit(benchmark::kMicrosecond);

void WholeRunWithPng(benchmark::State& state) {
  for (auto _ : state) {
    ReplayResult result = Replay(TypicalRequest());
    std::vector<std::uint8_t> png = EncodePng(result.picture);
    benchmark::DoNotOptimize(png.data());
  }
}
BENCHMARK(WholeRunWithPng)->Unit(benchmark::kMicrosecond);

// The typical run's graph as a PNG.
void EncodeTypicalPng(benchmark::State& state) {
  const ReplayResult result = Replay(TypicalRequest());
  for (auto _ : state) {
    std::vector<std::uint8_t> png = EncodePng(result.picture);
    benchmark::DoNotOptimize(png.data());
  }
}
BENCHMARK(EncodeTypicalPng)->Unit(benchmark::kMicrosecond);

// Values of the typical run and of every magnitude a Real48 holds.
const std::array<Working, 6> kValues{Quotient(Working{1}, Working{3}),  Quotient(Working{5}, Working{3}),
                                     Quotient(Working{-5}, Working{2}), *ConvertNumberText("1e38"),
                                     *ConvertNumberText("3e-39"),       *ConvertNumberText("123456.789")};

void StoreReal48(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    std::optional<Real48> stored = Real48::TryStore(kValues[i++ % kValues.size()]);
    benchmark::DoNotOptimize(stored);
  }
}
BENCHMARK(StoreReal48);

void ScientificTextOfAValue(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    std::string text = ScientificText(kValues[i++ % kValues.size()], 23);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(ScientificTextOfAValue);

constexpr std::array<std::string_view, 6> kTexts{"1",    "-2.5",         "3.33333333333485E-0001",
                                                 "1e$A", "0.000001e-35", "123456789012345678901234567890"};

void ConvertTypedNumber(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    std::optional<Working> value = ConvertNumberText(kTexts[i++ % kTexts.size()]);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(ConvertTypedNumber);

}  // namespace
}  // namespace slopewright

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
