// The replay tool run as a whole process from a test, through the shell, as
// a user runs it: its exit status, standard output and standard error, the
// two streams kept as files in the test's folder.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace slopewright::testing {

struct ProcessOutcome {
  int status = -1;  // -1 when the tool did not exit by itself
  std::string out;
  std::string err;
};

// The whole content of a file; empty when it cannot be read.
inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the replay tool with `arguments` (shell words), standard input from
// `stdin_file`, standard output into `folder`/out unless `stdout_to`
// replaces its redirection (">/dev/full", ">&-" to close it), and standard
// error into `folder`/err.
inline ProcessOutcome RunReplayProcess(const std::filesystem::path& folder, const std::string& arguments,
                                       const std::string& stdin_file, const std::string& stdout_to = "") {
  const std::filesystem::path out = folder / "out";
  const std::filesystem::path err = folder / "err";
  const std::string out_redirection = stdout_to.empty() ? " >'" + out.string() + "'" : " " + stdout_to;
  const std::string command = std::string("'") + SLOPEWRIGHT_REPLAY_BINARY + "' " + arguments + out_redirection +
                              " 2>'" + err.string() + "' <'" + stdin_file + "'";
  std::filesystem::remove(out);
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadWholeFile(out), ReadWholeFile(err)};
}

}  // namespace slopewright::testing
