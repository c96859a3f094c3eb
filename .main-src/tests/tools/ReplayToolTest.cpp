// The slopewright-replay binary as a user runs it: exit statuses, what goes
// to standard output and standard error, and the files it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TraceReader.h"

namespace slopewright {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ReplayTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("replay-tool-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Path(const std::string& name) const { return dir_ / name; }

  // Runs the tool with the key script in a file (so no shell quoting touches
  // it) and the other arguments as given.
  Outcome RunTool(const std::string& script, const std::string& arguments) {
    std::ofstream(Path("keys.txt"), std::ios::binary) << script;
    return RunRaw("--keys-file '" + Path("keys.txt").string() + "' " + arguments);
  }

  Outcome RunRaw(const std::string& arguments) {
    const std::string command = std::string("'") + SLOPEWRIGHT_REPLAY_BINARY + "' " + arguments + " >'" +
                                Path("out").string() + "' 2>'" + Path("err").string() + "' </dev/null";
    const int raw = std::system(command.c_str());
    Outcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = ReadAll(Path("out"));
    outcome.err = ReadAll(Path("err"));
    return outcome;
  }

 private:
  fs::path dir_;
};

// The keys that take a run through the screens before the menu, counted
// from the trace of a run that answers every wait with a blank.
std::string BlanksToTheMenu(const std::string& trace) {
  int waits = 0;
  for (const std::string& line : testing::TraceLines(trace)) {
    if (testing::IsOp(line, "DrawText") && testing::TextField(line, "text") == "What do you know") break;
    if (testing::IsOp(line, "NextKey")) ++waits;
  }
  return std::string(static_cast<std::size_t>(waits), ' ');
}

TEST_F(ReplayTool, HelpExplainsTheOptionsAndExitsZero) {
  const Outcome outcome = RunRaw("--help");
  EXPECT_EQ(outcome.status, 0);
  for (const char* option :
       {"--keys", "--keys-file", "--png", "--frames", "--trace", "--no-display", "Ctrl+Break", "{#N}", "status is 3"}) {
    EXPECT_NE(outcome.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(outcome.err, "");
}

struct MisuseCase {
  const char* corner;
  std::string arguments;
  std::string message_part;
};

TEST_F(ReplayTool, MisuseExitsTwoWithOneLine) {
  // clang-format off
  const MisuseCase cases[] = {
      {"UnknownKeyName",   "--keys 'ab{Foo}'",              "line 1, column 3"},
      {"SecondLine",       "--keys \"$(printf 'a\\n{#300}')\"", "line 2, column 1"},
      {"UnknownOption",    "--colour",                      "--colour"},
      {"MissingValue",     "--png",                         "--png"},
      {"MissingKeysFile",  "--keys-file /nonexistent/keys", "/nonexistent/keys"},
      {"TwoScripts",       "--keys a --keys b",             "one key script"},
  };
  // clang-format on
  for (const MisuseCase& c : cases) {
    SCOPED_TRACE(c.corner);
    const Outcome outcome = RunRaw(c.arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    ASSERT_FALSE(outcome.err.empty());
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;  // exactly one line
    EXPECT_NE(outcome.err.find(c.message_part), std::string::npos) << outcome.err;
  }
}

TEST_F(ReplayTool, NoDisplayPrintsTheVdrLineAndExitsOne) {
  const Outcome outcome = RunTool("  c", "--no-display --trace '" + Path("t.jsonl").string() + "'");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "VDR Error: Graphics not initialized (use InitGraph)\r\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_TRUE(testing::OpsNamed(ReadAll(Path("t.jsonl")), "DrawText").empty());
}

TEST_F(ReplayTool, BreakExitsWith255AndPrintsNothing) {
  const Outcome outcome = RunTool("{Ctrl+Break}", "");
  EXPECT_EQ(outcome.status, 255);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "");
}

TEST_F(ReplayTool, KeysRunningOutExitsThreeWithItsMessage) {
  const Outcome outcome = RunTool("", "");
  EXPECT_EQ(outcome.status, 3);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "replay: keys ran out at a key wait\n");
}

TEST_F(ReplayTool, RuntimeErrorLineOnStandardOutput) {
  RunTool(std::string(20, ' '), "--trace '" + Path("probe.jsonl").string() + "'");
  const std::string prefix = BlanksToTheMenu(ReadAll(Path("probe.jsonl")));
  const Outcome outcome = RunTool(prefix + "e5\n0\n1\n", "");
  EXPECT_EQ(outcome.status, 200);
  EXPECT_EQ(outcome.out, "Runtime error 200 at 0000:0652.\r\n");
  EXPECT_EQ(outcome.err, "slopewright: the run is zero, so the line has no slope\n");
}

// The run of the menu: five draws, left by the F9's second code; the files
// asked for are written although the run stops at the next prompt.
TEST_F(ReplayTool, MenuRunWritesTraceFramesAndPicture) {
  RunTool(std::string(20, ' '), "--trace '" + Path("probe.jsonl").string() + "'");
  const std::string prefix = BlanksToTheMenu(ReadAll(Path("probe.jsonl")));
  const Outcome outcome =
      RunTool(prefix + "x{Esc}1{F9}", "--trace '" + Path("t.jsonl").string() + "' --png '" + Path("p.png").string() +
                                          "' --frames '" + Path("frames").string() + "'");
  EXPECT_EQ(outcome.status, 3);
  EXPECT_EQ(outcome.err, "replay: keys ran out at a key wait\n");

  const std::string trace = ReadAll(Path("t.jsonl"));
  int menu_draws = 0;
  bool chosen_by_67 = false;
  for (const std::string& line : testing::TraceLines(trace)) {
    if (testing::IsOp(line, "DrawText") && testing::TextField(line, "text") == "What do you know") ++menu_draws;
    if (menu_draws > 0 && line == R"({"op":"NextKey","code":67})") {
      chosen_by_67 = true;
      break;
    }
  }
  EXPECT_EQ(menu_draws, 5);
  EXPECT_TRUE(chosen_by_67);
  EXPECT_EQ(testing::TraceLines(trace).front(), R"({"op":"InitGraph","driver":0,"path":" ","ok":true})");

  // A 640 x 480 PNG: the signature, then the IHDR chunk's width and height.
  const std::string png = ReadAll(Path("p.png"));
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\xe0", 8));

  // Blocking waits: one per blank, the five menu reads less the F9's second
  // code, and the prompt the run stopped at.
  const std::size_t expected_frames = prefix.size() + 4 + 1;
  for (std::size_t i = 1; i <= expected_frames; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04zu.png", i);
    EXPECT_TRUE(fs::exists(Path("frames") / name)) << name;
  }
  char after[32];
  std::snprintf(after, sizeof after, "frame-%04zu.png", expected_frames + 1);
  EXPECT_FALSE(fs::exists(Path("frames") / after));
}

}  // namespace
}  // namespace slopewright
