// Seeded random whole runs: sessions of plausible and implausible typing
// (numbers of every magnitude, malformed texts, editing and two-code keys,
// stray keys at every wait, the odd Ctrl+Break) must keep the program's
// promises for every input:
//   - it ends with one of its exit statuses (or the script ran out);
//   - a run-time error writes exactly its 31-character line and CR LF, with
//     the status as its number, and nothing else is ever written;
//   - every equation text is 54 characters;
//   - nothing happens after a failure: the last operation before the end is
//     the one the failing step follows, no key is read after the last typed
//     line, and a break is acted on at the very next key read.
// A failing session prints its seed and its keys as a replay key script.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "files/StrokeFontFile.h"
#include "run/Replay.h"
#include "support/TraceReader.h"

namespace slopewright {
namespace {

using testing::IntField;
using testing::IsOp;
using testing::TextField;
using testing::TraceLines;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kSessions = 1000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kSessions = 1000;
#else
constexpr int kSessions = 3000;
#endif
#else
constexpr int kSessions = 3000;
#endif

constexpr std::uint8_t kEnter = 13;

// Builds one session's keys from its seed.
class SessionWriter {
 public:
  explicit SessionWriter(std::uint32_t seed) : random_(seed) {}

  std::vector<KeyPress> Write() {
    display_absent_ = Chance(0.01);
    StrayKey();  // the title screen's wait
    StrayKey();  // the opening credits' wait
    for (int i = Pick(0, 2); i > 0; --i) MenuMiss();
    const bool coordinates = Chance(0.6);
    static constexpr std::array<char, 2> kC{'c', 'C'};
    static constexpr std::array<char, 2> kE{'e', 'E'};
    Char(static_cast<std::uint8_t>(coordinates ? kC[Index(2)] : kE[Index(2)]));
    const int numbers = coordinates ? 4 : 3;
    std::vector<std::string> typed;
    for (int i = 0; i < numbers; ++i) {
      // Repeating an earlier number makes equal points and zero runs.
      std::string text = !typed.empty() && Chance(0.1) ? typed[Index(typed.size())] : NumberText();
      typed.push_back(text);
      Line(text);
    }
    StrayKey();  // the waits after the graph
    StrayKey();
    // Enough left to finish most sessions that drifted off the plan.
    for (int i = 0; i < 4; ++i) {
      Char('0');
      Char(kEnter);
    }
    return keys_;
  }

  bool DisplayAbsent() const { return display_absent_; }

 private:
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  std::size_t Index(std::size_t size) { return static_cast<std::size_t>(Pick(0, static_cast<int>(size) - 1)); }

  void Char(std::uint8_t code) { keys_.push_back({PcKeyKind::kCharacter, code}); }
  void Break() { keys_.push_back({PcKeyKind::kBreak, 0}); }
  void TwoCodeKey() {
    std::vector<std::uint8_t> scan_codes;
    for (const PcKey& key : kPcKeys) {
      if (key.kind == PcKeyKind::kScanCode) scan_codes.push_back(key.code);
    }
    keys_.push_back({PcKeyKind::kScanCode, scan_codes[Index(scan_codes.size())]});
  }

  // Any key at all, now and then a break.
  void StrayKey() {
    if (Chance(0.02)) return Break();
    if (Chance(0.2)) return TwoCodeKey();
    Char(static_cast<std::uint8_t>(Pick(1, 255)));
  }

  // A menu key that chooses nothing (two-code keys may still choose).
  void MenuMiss() {
    if (Chance(0.01)) return Break();
    if (Chance(0.2)) return TwoCodeKey();
    std::uint8_t code;
    do {
      code = static_cast<std::uint8_t>(Pick(0, 255));
    } while (code == 'c' || code == 'C' || code == 'e' || code == 'E');
    Char(code);
  }

  // Keys the line editor ignores, so they leave the typed text as it is.
  void IgnoredKey() {
    static constexpr std::array<std::uint8_t, 6> kIgnored{2, 9, 11, 20, 26, 31};
    if (Chance(0.5)) return TwoCodeKey();
    Char(kIgnored[Index(kIgnored.size())]);
  }

  // The text typed on a line, with editing on the way and Enter at the end.
  void Line(const std::string& text) {
    if (Chance(0.05)) Char(kEnter);  // an empty line is skipped
    if (Chance(0.1)) {
      // Typed over: something erased with Esc or Ctrl+A first.
      for (int i = Pick(1, 5); i > 0; --i) Char(static_cast<std::uint8_t>(Pick('0', '9')));
      Char(Chance(0.5) ? 27 : 1);
    }
    if (Chance(0.05)) {
      // The previous line brought back by the template keys, then Enter.
      Char(Chance(0.5) ? 6 : 4);
      if (Chance(0.01)) Break();
      Char(kEnter);
      return;
    }
    for (char c : text) {
      if (Chance(0.03)) IgnoredKey();
      if (Chance(0.03)) {
        Char(static_cast<std::uint8_t>(Pick(33, 126)));
        Char(Chance(0.5) ? 8 : 19);  // typed and taken back
      }
      if (Chance(0.002)) Break();
      Char(static_cast<std::uint8_t>(c));
    }
    Char(kEnter);
  }

  std::string Digits(int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + Pick(0, 9));
    return digits;
  }

  std::string Sign() { return Chance(0.3) ? "-" : Chance(0.1) ? "+" : ""; }

  std::string NumberText() {
    const int kind = Pick(0, 99);
    if (kind < 55) {
      // Inside or near the plot: the run usually reaches the graph.
      std::string text = Sign() + std::to_string(Pick(0, 12));
      if (Chance(0.5)) text += "." + Digits(Pick(0, 3));
      return text;
    }
    if (kind < 72) {
      // Any magnitude a Real48 holds, and some beyond.
      std::string text = Sign() + Digits(Pick(1, 6));
      if (Chance(0.5)) text += "." + Digits(Pick(0, 12));
      const int exponent = Pick(-50, 50);
      text +=
          (Chance(0.5) ? "e" : "E") + std::string(exponent >= 0 && Chance(0.5) ? "+" : "") + std::to_string(exponent);
      return text;
    }
    if (kind < 80) {
      // Pixel positions near the ends of the 16- and 32-bit ranges.
      static constexpr std::array<std::string_view, 8> kFar{"3266.7", "3267", "3300", "-3287",
                                                            "-3290",  "1e5",  "3e8",  "5e9"};
      return Sign() + std::string(kFar[Index(kFar.size())]);
    }
    if (kind < 84) {
      // The ends of the working format's range, decimal and hexadecimal.
      static constexpr std::array<std::string_view, 8> kExtreme{"1e4932", "1e4933", "1e-4950", "1e-4998",
                                                                "1e4999", "1e$12",  "1e-$A",   "9e$FFFFFFFFF"};
      return Sign() + std::string(kExtreme[Index(kExtreme.size())]);
    }
    if (kind < 89) {
      static constexpr std::array<std::string_view, 6> kZeros{"0", "-0", ".", "-.", "0e0", "0.000"};
      return std::string(kZeros[Index(kZeros.size())]);
    }
    if (kind < 91) return Digits(Pick(60, 70)) + (Chance(0.5) ? "x" : "");  // cut after 64 characters
    if (kind < 95) return std::to_string(Pick(0, 9)) + " " + Digits(2);     // the rest is discarded
    if (kind < 98) {
      static constexpr std::array<std::string_view, 12> kMalformed{"1,5", "+",    "-",  "1e",  "1e+",  "1ex",
                                                                   "--1", "1..2", "e5", "1e$", "1e$G", "0x10"};
      return std::string(kMalformed[Index(kMalformed.size())]);
    }
    // Random printable bytes, code page 437 ones included.
    std::string text;
    for (int i = Pick(1, 8); i > 0; --i) text += static_cast<char>(Pick(33, 255));
    return text;
  }

  std::mt19937 random_;
  std::vector<KeyPress> keys_;
  bool display_absent_ = false;
};

// The keys as a replay key script, to repeat a failing session by hand.
std::string AsScript(const std::vector<KeyPress>& keys) {
  std::string script;
  for (const KeyPress& key : keys) {
    if (key.kind == PcKeyKind::kCharacter) {
      const bool plain = key.code >= '0' && key.code <= 'z';
      if (plain) {
        script += static_cast<char>(key.code);
      } else {
        script.append("{#").append(std::to_string(key.code)).append("}");
      }
    } else {
      script.append("{").append(FindPcKey(key.kind, key.code)->name).append("}");
    }
  }
  return script;
}

// Codes the console hands out before the first break: a two-code key gives two.
int CodesBeforeBreak(const std::vector<KeyPress>& keys) {
  int codes = 0;
  for (const KeyPress& key : keys) {
    if (key.kind == PcKeyKind::kBreak) break;
    codes += key.kind == PcKeyKind::kScanCode ? 2 : 1;
  }
  return codes;
}

// The operations a failing step can follow directly, by error number: a
// typed line (number entry, and the rise and run computed right after the
// last number), a plot area or sweep line, the sweep's colour (its seed is
// stored and rounded first), the erasing bar (the intercept is stored next).
bool MayPrecedeFailure(int status, const std::string& line) {
  const bool read_line = IsOp(line, "ReadLine");
  const bool draw_line = IsOp(line, "DrawLine");
  const bool sweep_colour = IsOp(line, "SetDrawColor") && IntField(line, "color") == 5;
  switch (status) {
    case 106:
      return read_line;
    case 200:  // only the slope step divides: right after the plot area's second axis
      return draw_line && IntField(line, "x1") == 0 && IntField(line, "y1") == 100 && IntField(line, "x2") == 200;
    case 201:
      return draw_line || sweep_colour;
    case 207:
      return draw_line || sweep_colour;
    case 205:
      return read_line || draw_line || sweep_colour || IsOp(line, "FillBar");
    default:
      return false;
  }
}

void CheckSession(const std::vector<KeyPress>& keys, bool display_absent, const ReplayResult& run) {
  static const std::set<int> kStatuses{0, 1, 106, 200, 201, 205, 207, 255};
  static const std::regex kErrorLine(R"(Runtime error (\d{3}) at [0-9A-F]{4}:[0-9A-F]{4}\.\r\n)");
  const bool runtime_error = run.status >= 100 && run.status < 255;
  if (run.keys_ran_out) {
    EXPECT_EQ(run.status, kKeysRanOutStatus);
  } else {
    EXPECT_TRUE(kStatuses.contains(run.status)) << "status " << run.status;
  }
  EXPECT_EQ(run.status == 1, display_absent) << "status " << run.status;

  // Standard output.
  if (runtime_error) {
    std::smatch match;
    EXPECT_EQ(run.output.size(), 33u) << run.output;
    const bool matched = std::regex_match(run.output, match, kErrorLine);
    EXPECT_TRUE(matched) << run.output;
    if (matched) {
      EXPECT_EQ(std::stoi(match[1].str()), run.status);
    }
  } else if (run.status == 1) {
    EXPECT_EQ(run.output, "VDR Error: Graphics not initialized (use InitGraph)\r\n");
  } else {
    EXPECT_EQ(run.output, "");
  }
  // Standard error: one line explaining a run-time error, nothing otherwise.
  if (runtime_error) {
    EXPECT_FALSE(run.explanation.empty());
    EXPECT_EQ(run.explanation.find('\n'), std::string::npos) << run.explanation;
  } else {
    EXPECT_EQ(run.explanation, "") << "status " << run.status;
  }

  // The trace: equations, the end, and what comes between the failure and the end.
  const std::vector<std::string> lines = TraceLines(run.trace);
  if (run.keys_ran_out) return;  // the run was abandoned without its End
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(IsOp(lines.back(), "End"));
  EXPECT_EQ(IntField(lines.back(), "status"), run.status);
  int next_keys = 0;
  int equations = 0;
  std::size_t last_read_line = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_FALSE(IsOp(lines[i], "End")) << "an End before the last line";
    if (IsOp(lines[i], "NextKey")) ++next_keys;
    if (IsOp(lines[i], "ReadLine")) last_read_line = i;
    if (IsOp(lines[i], "DrawText") && TextField(lines[i], "text").starts_with("Y=")) {
      ++equations;
      EXPECT_EQ(TextField(lines[i], "text").size(), 54u) << lines[i];
    }
  }
  const std::string& before_end = lines[lines.size() - 2];
  if (runtime_error) {
    // Every failure comes before the equation and the waits that follow it.
    EXPECT_EQ(equations, 0);
    EXPECT_TRUE(MayPrecedeFailure(run.status, before_end)) << "status " << run.status << " after " << before_end;
    for (std::size_t i = last_read_line; i < lines.size(); ++i) {
      EXPECT_FALSE(IsOp(lines[i], "NextKey")) << "a key read after the last typed line: " << lines[i];
    }
  }
  if (run.status == 255) {
    EXPECT_EQ(next_keys, CodesBeforeBreak(keys));
  }
  if (run.status == 0) {
    EXPECT_LE(equations, 1);
  }
}

TEST(RandomRuns, EverySessionKeepsThePromisedEndings) {
  // The Gothic face is read once; every run gets its own copy.
  const std::shared_ptr<const StrokeFont> gothic = LoadGothicFont();
  ASSERT_NE(gothic, nullptr);
  std::map<int, int> statuses;
  for (std::uint32_t seed = 1; seed <= kSessions; ++seed) {
    SessionWriter writer(seed);
    ReplayRequest request;
    const std::vector<KeyPress> keys = writer.Write();
    request.keys = keys;
    request.load_gothic = [gothic] { return std::make_unique<StrokeFont>(*gothic); };
    request.display = writer.DisplayAbsent() ? HeadlessHost::Display::kAbsent : HeadlessHost::Display::kPresent;
    const ReplayResult run = Replay(std::move(request));
    ++statuses[run.status];
    SCOPED_TRACE(std::string("seed ").append(std::to_string(seed)).append(", keys ").append(AsScript(keys)));
    CheckSession(keys, writer.DisplayAbsent(), run);
    if (::testing::Test::HasFailure()) break;  // one session's report is enough to go on
  }
  // The sessions must reach every ending, or the checks above prove little.
  for (int status : {0, 1, 106, 200, 201, 205, 207, 255}) {
    EXPECT_GT(statuses[status], 0) << "no session ended with " << status;
  }
  std::string tally;
  for (const auto& [status, count] : statuses)
    tally.append(" ").append(std::to_string(status)).append(":").append(std::to_string(count));
  RecordProperty("statuses", tally);
  std::printf("statuses (status:sessions):%s\n", tally.c_str());
}

}  // namespace
}  // namespace slopewright
