// The README's table of exit statuses promises that each example key script
// ends the replay tool with its row's status; every example is run here as
// the reader would run it, so the table cannot drift from the program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace slopewright {
namespace {

struct StatusRow {
  int status = 0;
  std::vector<std::string> scripts;  // the key scripts of the example column
  std::string options;               // any `--option` spans written beside them
};

// The rows of the table under "### Exit statuses": | status | cause | examples |.
std::vector<StatusRow> ReadmeRows() {
  std::ifstream in(std::string(SLOPEWRIGHT_TEST_DATA_DIR) + "/../../README.md");
  EXPECT_TRUE(in) << "README.md not found";
  std::vector<StatusRow> rows;
  bool in_section = false;
  const std::regex row(R"(^\| (\d+) \|.*\|([^|]*)\|$)");
  const std::regex span("`([^`]*)`");
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("#")) in_section = line == "### Exit statuses";
    std::smatch match;
    if (!in_section || !std::regex_match(line, match, row)) continue;
    StatusRow parsed;
    parsed.status = std::stoi(match[1]);
    const std::string examples = match[2];
    for (auto it = std::sregex_iterator(examples.begin(), examples.end(), span); it != std::sregex_iterator(); ++it) {
      const std::string text = (*it)[1];
      if (text.starts_with("--")) {
        parsed.options += " " + text;
      } else {
        parsed.scripts.push_back(text);
      }
    }
    rows.push_back(parsed);
  }
  return rows;
}

int RunReplay(const std::string& script, const std::string& options) {
  const std::string command = std::string("'") + SLOPEWRIGHT_REPLAY_BINARY + "'" + options + " --keys '" + script +
                              "' >/dev/null 2>&1 </dev/null";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(ReadmeExitStatuses, EveryExampleEndsWithItsRowsStatus) {
  const std::vector<StatusRow> rows = ReadmeRows();
  std::vector<int> statuses;
  for (const StatusRow& row : rows) {
    statuses.push_back(row.status);
    EXPECT_FALSE(row.scripts.empty()) << "status " << row.status << " has no example";
    for (const std::string& script : row.scripts) {
      SCOPED_TRACE(std::to_string(row.status) + ": " + script + row.options);
      ASSERT_EQ(script.find('\''), std::string::npos);
      EXPECT_EQ(RunReplay(script, row.options), row.status);
    }
  }
  EXPECT_EQ(statuses, (std::vector<int>{0, 1, 2, 3, 106, 200, 201, 205, 207, 255}));
}

}  // namespace
}  // namespace slopewright
