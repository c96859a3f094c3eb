// Timings of the typical Coordinates run on the headless host, with and
// without its picture encoded as a PNG, of one menu redraw (held and
// forgotten, as the replay does, and drawn, as a window shows it), of long
// sessions (their time per key wait must not grow with their length), and
// of the number routines every run goes through: storing a Real48, the
// equation's scientific text and the typed-number conversion.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/ModeMenu.h"
#include "console/Console.h"
#include "console/Devices.h"
#include "files/PngImage.h"
#include "files/StrokeFontFile.h"
#include "hosts/headless/HeadlessHost.h"
#include "keyboard/KeyScript.h"
#include "num/NumberText.h"
#include "num/Real48.h"
#include "num/ScientificText.h"
#include "run/Replay.h"
#include "screen/GraphicsSurface.h"
#include "screen/Screen.h"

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

std::vector<KeyPress> Keys(const std::string& script) {
  return std::get<std::vector<KeyPress>>(ParseKeyScript(script));
}

// The headless host, but one that is shown the picture at every wait, as a
// window is: the menu's text is then drawn each time, not only held.
class ShownHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  bool ShowsPictures() const override { return true; }
  void Present(const Framebuffer& picture) override { benchmark::DoNotOptimize(picture.PackedRow(10).data()); }
};

// The menu drawn again for every key other than C or E; per_redraw is the
// time of one. On the replay's host a redraw cleared unseen is never drawn;
// on a host that is shown every wait, it is.
template <typename HostType>
void MenuRedraw(benchmark::State& state) {
  constexpr int kRedraws = 1000;
  const std::vector<KeyPress> keys = Keys(std::string(kRedraws, 'x') + "c");
  Screen screen;
  for (auto _ : state) {
    HostType host(keys, HeadlessHost::Display::kPresent);
    GraphicsSurface graphics(screen, host, nullptr, LoadGothicFont);
    Console console(screen, host, nullptr);
    graphics.InitGraph(0, "");
    benchmark::DoNotOptimize(ChooseInputMode(Devices{graphics, console}));
  }
  state.counters["per_redraw"] =
      benchmark::Counter(kRedraws + 1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(MenuRedraw<HeadlessHost>)->Name("MenuRedraw")->Unit(benchmark::kMillisecond);
BENCHMARK(MenuRedraw<ShownHost>)->Name("MenuRedrawShownEachWait")->Unit(benchmark::kMillisecond);

// A long session with its trace kept: for each of the argument's units, a
// menu redraw and nine characters typed and erased at the first question,
// then the typical run's numbers and graph. per_wait is the time of one key
// wait; it stays the same however long the session.
void LongSession(benchmark::State& state) {
  const auto units = static_cast<std::size_t>(state.range(0));
  std::string script = "  " + std::string(units, 'x') + "c";
  for (std::size_t i = 0; i < units; ++i) script += "123456789{Esc}";
  script += "1\n2\n4\n3\n  ";
  ReplayRequest request;
  request.keys = Keys(script);
  const auto waits = static_cast<double>(request.keys.Left());
  for (auto _ : state) {
    ReplayResult result = Replay(request);
    benchmark::DoNotOptimize(result.trace.data());
  }
  state.counters["per_wait"] =
      benchmark::Counter(waits, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(LongSession)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The last picture of the typical run as a PNG: the closing credits, text
// on black.
void EncodeTypicalPng(benchmark::State& state) {
  const ReplayResult result = Replay(TypicalRequest());
  for (auto _ : state) {
    std::vector<std::uint8_t> png = EncodePng(result.picture);
    benchmark::DoNotOptimize(png.data());
  }
}
BENCHMARK(EncodeTypicalPng)->Unit(benchmark::kMicrosecond);

// The typical run's graph as a PNG (the run stopped at the graph): the
// grid, the line and the equation.
void EncodeGraphPng(benchmark::State& state) {
  ReplayRequest request;
  request.keys = Keys("  c1\n2\n4\n3\n");
  request.keep_trace = false;
  const ReplayResult result = Replay(request);
  for (auto _ : state) {
    std::vector<std::uint8_t> png = EncodePng(result.picture);
    benchmark::DoNotOptimize(png.data());
  }
}
BENCHMARK(EncodeGraphPng)->Unit(benchmark::kMicrosecond);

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
