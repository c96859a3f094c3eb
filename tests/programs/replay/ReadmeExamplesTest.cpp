// Every replay command the documentation shows (the README, docs/*.md, the
// tool's --help and the manual pages) is run here as a reader would run it,
// from a fresh folder, and its status and pictures are checked against what
// its text promises: the graph for the graph examples, not whatever screen
// the run happened to end on, and the status lines where the text quotes
// them. A new example needs a row here, so no example can promise a picture
// it does not make; and each row must still be shown, so none goes stale.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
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

// The tool as the documents name it; the README and docs/ run it from the
// build folder, --help and the manual as installed.
constexpr std::string_view kTool = "slopewright-replay ";
constexpr std::string_view kBuiltTool = "build/slopewright-replay ";

fs::path SourceRoot() { return fs::path(SLOPEWRIGHT_TEST_DATA_DIR) / ".." / ".."; }

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void Replace(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// A command line of the tool: one that starts with it, or that pipes into
// it. The tool's name is made the installed one, a trailing comment
// ("   # 1920 x 1440") and blanks are cut off.
std::optional<std::string> ToolCommand(std::string line) {
  while (!line.empty() && line.front() == ' ') line.erase(0, 1);
  if (line.starts_with(kBuiltTool)) line.erase(0, kBuiltTool.size() - kTool.size());
  Replace(line, "| " + std::string(kBuiltTool), "| " + std::string(kTool));
  if (!line.starts_with(kTool) && line.find("| " + std::string(kTool)) == std::string::npos) return std::nullopt;
  if (const std::size_t comment = line.find("   #"); comment != std::string::npos) line.erase(comment);
  while (line.ends_with(' ')) line.pop_back();
  return line;
}

// The code blocks of a Markdown document, "$ " prompts taken off.
std::vector<std::string> MarkdownCommands(const fs::path& document) {
  std::vector<std::string> commands;
  bool in_code = false;
  for (std::string line : Lines(ReadAll(document))) {
    if (line.starts_with("```")) {
      in_code = !in_code;
      continue;
    }
    if (!in_code) continue;
    if (line.starts_with("$ ")) line.erase(0, 2);
    if (auto command = ToolCommand(line)) commands.push_back(*command);
  }
  return commands;
}

// The .EX blocks of a manual page, its escapes read as man shows them; a
// line ending in '|' goes on on the next.
std::vector<std::string> ManualCommands(const fs::path& page) {
  std::vector<std::string> commands;
  bool in_example = false;
  std::string pending;
  for (std::string line : Lines(ReadAll(page))) {
    if (line.starts_with(".EX")) in_example = true;
    if (line.starts_with(".EE")) in_example = false;
    if (!in_example || line.starts_with(".")) continue;
    Replace(line, "\\(aq", "'");
    Replace(line, "\\-", "-");
    Replace(line, "\\\\", "\\");
    while (!line.empty() && line.front() == ' ') line.erase(0, 1);
    line.insert(0, pending);
    pending.clear();
    if (line.ends_with(" |")) {
      pending = line + " ";
      continue;
    }
    if (auto command = ToolCommand(line)) commands.push_back(*command);
  }
  return commands;
}

// The examples of --help: its indented command lines.
std::vector<std::string> HelpCommands() {
  const std::string command = "'" + std::string(SLOPEWRIGHT_REPLAY_BINARY) + "' --help";
  std::string help;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer{};
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
      help.append(buffer.data(), got);
    pclose(pipe);
  }
  std::vector<std::string> commands;
  for (const std::string& line : Lines(help)) {
    if (!line.starts_with("  ") || line.starts_with("   ")) continue;
    if (auto tool = ToolCommand(line)) commands.push_back(*tool);
  }
  return commands;
}

struct Source {
  std::string name;
  std::vector<std::string> commands;
};

std::vector<Source> DocumentedSources() {
  std::vector<Source> sources;
  sources.push_back({"README.md", MarkdownCommands(SourceRoot() / "README.md")});
  std::vector<fs::path> documents;
  for (const fs::directory_entry& entry : fs::directory_iterator(SourceRoot() / "docs")) {
    if (entry.path().extension() == ".md") documents.push_back(entry.path());
  }
  std::sort(documents.begin(), documents.end());
  for (const fs::path& document : documents) {
    sources.push_back({"docs/" + document.filename().string(), MarkdownCommands(document)});
  }
  sources.push_back({"--help", HelpCommands()});
  for (const char* page : {"slopewright-replay.1", "slopewright.1"}) {
    sources.push_back({page, ManualCommands(SourceRoot() / "packaging" / page)});
  }
  return sources;
}

struct Picture {
  const char* file;
  const char* shows;  // the key script whose screen, where it stops, the picture must be
};

struct Example {
  std::string command;  // as the documents write it, the tool named as installed
  int status;
  std::vector<Picture> pictures;  // what it writes
  int scale;
  const char* out;  // its standard output where the text quotes it, or nullptr
};

std::string PictureOf(std::string_view script, int scale) {
  const std::vector<std::uint8_t> png = EncodeScaledPng(testing::ReplayScript(script).picture, scale);
  return {png.begin(), png.end()};
}

TEST(DocumentedExamples, EachMakesThePicturesAndStatusItPromises) {
  const char* graph = "  c1{Enter}2{Enter}4{Enter}3{Enter}";
  const char* equation_graph = "  e1{Enter}2{Enter}3{Enter}";
  // clang-format off
  const Example examples[] = {
      {"slopewright-replay --points 1,2,4,3 --png graph.png",                             0,   {{"graph.png", graph}},    1, nullptr},
      {"slopewright-replay --points 1,2,4,3 --png graph-3x.png --scale 3",                0,   {{"graph-3x.png", graph}}, 3, nullptr},
      {"slopewright-replay --points 1,2,4,3 --scale 3 --png graph-3x.png",                0,   {{"graph-3x.png", graph}}, 3, nullptr},
      {"slopewright-replay --keys '  c1{Enter}2{Enter}4{Enter}3{Enter}' --png graph.png", 3,   {{"graph.png", graph}},    1, nullptr},
      {"slopewright-replay --keys '  e1{Enter}2{Enter}3{Enter} ' --trace run.jsonl",      0,   {},                        1, ""},
      {"slopewright-replay --keys '  c1{Enter}2{Enter}4{Enter}1,5{Enter}'",               106, {},                        1, "Runtime error 106 at 0001:0143.\r\n"},
      {"slopewright-replay --keys '  c1x{Enter}'",                                        106, {},                        1, "Runtime error 106 at 0001:0143.\r\n"},
      {"slopewright-replay --keys '  {Ctrl+Break}'",                                      255, {},                        1, ""},
      {"printf 'a.png\\t1,2,4,3\\n' | slopewright-replay --batch - --lines points",       0,   {{"a.png", graph}},        1, "0\ta.png\n"},
      {"printf 'a.png\\t1,2,4,3\\nb.png\\t2,1,5,1\\n' | slopewright-replay --batch - --lines points",
       0, {{"a.png", graph}, {"b.png", "  c2{Enter}1{Enter}5{Enter}1{Enter}"}}, 1, "0\ta.png\n0\tb.png\n"},
      {"printf 'a.png\\t1,2,4,3\\nb.png\\t-3,1,2,-2\\n' | slopewright-replay --batch - --lines points",
       0, {{"a.png", graph}, {"b.png", "  c-3{Enter}1{Enter}2{Enter}-2{Enter}"}}, 1, "0\ta.png\n0\tb.png\n"},
      {"printf 'c.png\\t1,2,3\\n' | slopewright-replay --batch - --lines equation",
       0, {{"c.png", equation_graph}}, 1, "0\tc.png\n"},
      {"printf 'a.png\\t  c1{Enter}2{Enter}4{Enter}3{Enter}  \\n' | slopewright-replay --batch - --png-at graph",
       0, {{"a.png", graph}}, 1, "0\ta.png\n"},
      {"slopewright-replay --keys '  e-1{Enter}1{Enter}2{Enter}' --png-at graph --png g.png --words w.txt",
       3, {{"g.png", "  e-1{Enter}1{Enter}2{Enter}"}}, 1, nullptr},
      {"slopewright-replay --equation -1,1,2 --png g.png --words g.txt",
       0, {{"g.png", "  e-1{Enter}1{Enter}2{Enter}"}}, 1, nullptr},
      {"printf 'a.png\\t  c1{Enter}2{Enter}4{Enter}3{Enter}  \\nb.png\\t  e1{Enter}2{Enter}3{Enter} \\n' | "
       "slopewright-replay --batch - --png-at graph",
       0, {{"a.png", graph}, {"b.png", equation_graph}}, 1, "0\ta.png\n0\tb.png\n"},
      {"printf 'a.png\\t1,2,4,3\\nc.png\\t1,2,4,x\\n' | slopewright-replay --batch - --lines points --reasons",
       0, {{"a.png", graph}, {"c.png", "  c1{Enter}2{Enter}4{Enter}x{Enter}"}}, 1,
       "0\ta.png\t\n106\tc.png\tthe second Y coordinate, 'x', is not a number\n"},
  };
  // clang-format on
  std::vector<std::string> commands;
  for (const Source& source : DocumentedSources()) {
    const bool shows_the_tool = source.name == "README.md" || source.name == "docs/replay.md" ||
                                source.name == "--help" || source.name == "slopewright-replay.1";
    if (shows_the_tool) {
      EXPECT_FALSE(source.commands.empty()) << source.name << " shows no replay command";
    }
    commands.insert(commands.end(), source.commands.begin(), source.commands.end());
  }
  EXPECT_FALSE(std::none_of(commands.begin(), commands.end(), [](const std::string& command) {
    return command.find("--batch") != std::string::npos;
  })) << "no document shows a batch";
  for (const Example& example : examples) {
    EXPECT_NE(std::find(commands.begin(), commands.end(), example.command), commands.end())
        << "a row no document shows any more: " << example.command;
  }
  const std::string tool = "'" + std::string(SLOPEWRIGHT_REPLAY_BINARY) + "' ";
  const fs::path folder = fs::path(::testing::TempDir()) / ("documented-examples-" + std::to_string(getpid()));
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const auto example = std::find_if(std::begin(examples), std::end(examples),
                                      [&](const Example& candidate) { return candidate.command == command; });
    ASSERT_NE(example, std::end(examples)) << "an example with no row in this test";
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The command runs whole, the tool's path put in for its name.
    std::string line = command;
    if (line.starts_with(kTool)) line.replace(0, kTool.size(), tool);
    Replace(line, "| " + std::string(kTool), "| " + tool);
    const std::string shell = "cd '" + folder.string() + "' && { " + line + "; } >out 2>/dev/null </dev/null";
    const int raw = std::system(shell.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, example->status);
    if (example->out != nullptr) {
      EXPECT_EQ(ReadAll(folder / "out"), example->out);
    }
    for (const Picture& picture : example->pictures) {
      const std::string written = ReadAll(folder / picture.file);
      EXPECT_FALSE(written.empty()) << "no picture " << picture.file << " written";
      EXPECT_TRUE(written == PictureOf(picture.shows, example->scale))
          << picture.file << " is not the screen of " << picture.shows;
    }
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace slopewright
