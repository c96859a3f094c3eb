// Every replay command the README and the replay tool's manual
// (docs/replay.md) show is run here as a reader would run it, from a fresh
// folder, and its picture is checked against the screen it promises: the
// graph for the graph examples, not whatever screen the run happened to end
// on. A new example needs a row here, so no example can promise a picture it
// does not make; and each row must still be shown, so none goes stale.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "files/PngImage.h"
#include "support/ScriptedRun.h"

namespace slopewright {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTool = "build/slopewright-replay ";

// The documents whose examples are run, from the source tree's root.
constexpr const char* kDocuments[] = {"README.md", "docs/replay.md"};

// The documents' commands of the replay tool (code lines that start with it,
// or with "$ " and it, without the tool's name; or that pipe into it, whole),
// without a trailing comment.
std::vector<std::string> DocumentedCommands(const std::string& document) {
  std::ifstream in(std::string(SLOPEWRIGHT_TEST_DATA_DIR) + "/../../" + document);
  EXPECT_TRUE(in) << document << " not found";
  std::vector<std::string> commands;
  bool in_code = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("```")) {
      in_code = !in_code;
      continue;
    }
    if (!in_code) continue;
    if (line.starts_with("$ ")) line.erase(0, 2);
    if (line.starts_with(kTool)) {
      line.erase(0, kTool.size());
    } else if (line.find("| " + std::string(kTool)) == std::string::npos) {
      continue;
    }
    if (const std::size_t comment = line.find("   #"); comment != std::string::npos) line.erase(comment);
    while (line.ends_with(' ')) line.pop_back();
    commands.push_back(line);
  }
  return commands;
}

struct Picture {
  const char* file;
  const char* shows;  // the key script whose screen, where it stops, the picture must be
};

struct Example {
  std::string command;  // as the document writes it, after the tool's name
  int status;
  std::vector<Picture> pictures;  // what it writes
  int scale;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string PictureOf(std::string_view script, int scale) {
  const std::vector<std::uint8_t> png = EncodeScaledPng(testing::ReplayScript(script).picture, scale);
  return {png.begin(), png.end()};
}

TEST(ReadmeExamples, EachMakesThePictureItPromises) {
  const char* graph = "  c1{Enter}2{Enter}4{Enter}3{Enter}";
  // clang-format off
  const Example examples[] = {
      {"--points 1,2,4,3 --png graph.png",                             0,   {{"graph.png", graph}},    1},
      {"--points 1,2,4,3 --png graph-3x.png --scale 3",                0,   {{"graph-3x.png", graph}}, 3},
      {"--keys '  c1{Enter}2{Enter}4{Enter}3{Enter}' --png graph.png", 3,   {{"graph.png", graph}},    1},
      {"--keys '  e1{Enter}2{Enter}3{Enter} ' --trace run.jsonl",      0,   {},                        1},
      {"--keys '  e-1{Enter}1{Enter}2{Enter}' --png-at graph --png g.png --words w.txt",
                                                                       3,   {{"g.png", "  e-1{Enter}1{Enter}2{Enter}"}}, 1},
      {"--keys '  c1{Enter}2{Enter}4{Enter}1,5{Enter}'",               106, {},                        1},
      {"printf 'a.png\\t  c1{Enter}2{Enter}4{Enter}3{Enter}  \\nb.png\\t  e1{Enter}2{Enter}3{Enter} \\n' | "
       "build/slopewright-replay --batch - --png-at graph",            0,   {{"a.png", graph}, {"b.png", "  e1{Enter}2{Enter}3{Enter}"}}, 1},
  };
  // clang-format on
  std::vector<std::string> commands;
  for (const char* document : kDocuments) {
    const std::vector<std::string> shown = DocumentedCommands(document);
    EXPECT_FALSE(shown.empty()) << document << " shows no replay command";
    commands.insert(commands.end(), shown.begin(), shown.end());
  }
  for (const Example& example : examples) {
    EXPECT_NE(std::find(commands.begin(), commands.end(), example.command), commands.end())
        << "a row no document shows any more: " << example.command;
  }
  const fs::path folder = fs::path(::testing::TempDir()) / ("readme-examples-" + std::to_string(getpid()));
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const Example* example = nullptr;
    for (const Example& candidate : examples) {
      if (candidate.command == command) example = &candidate;
    }
    ASSERT_NE(example, nullptr) << "an example with no row in this test";
    fs::remove_all(folder);
    fs::create_directories(folder);
    // A pipe's command runs whole, the tool's path put in for its name.
    std::string line = "'" + std::string(SLOPEWRIGHT_REPLAY_BINARY) + "' " + command;
    if (const std::size_t pipe = command.find("| " + std::string(kTool)); pipe != std::string::npos) {
      line = command;
      line.replace(pipe + 2, kTool.size(), "'" + std::string(SLOPEWRIGHT_REPLAY_BINARY) + "' ");
    }
    const std::string shell = "cd '" + folder.string() + "' && { " + line + "; } >/dev/null 2>/dev/null </dev/null";
    const int raw = std::system(shell.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, example->status);
    for (const Picture& picture : example->pictures) {
      const std::string written = ReadAll(folder / picture.file);
      EXPECT_FALSE(written.empty()) << "no picture written";
      EXPECT_TRUE(written == PictureOf(picture.shows, example->scale))
          << picture.file << " is not the screen of " << picture.shows;
    }
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace slopewright
