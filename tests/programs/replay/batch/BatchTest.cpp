// slopewright-replay --batch as a user runs it: every run of a batch gives
// the picture and the status the same run gives alone, and each kind of bad
// input is reported with its line while the other lines still run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ReplayProcess.h"
#include "support/TemporaryFolder.h"

namespace slopewright {
namespace {

namespace fs = std::filesystem;

using Outcome = testing::ProcessOutcome;
using testing::ReadWholeFile;

class Batch : public testing::TemporaryFolder {
 protected:
  // Runs the tool with `arguments` (shell words); `stdout_to` replaces the
  // redirection of standard output.
  Outcome Run(const std::string& arguments, const std::string& stdout_to = "") {
    return testing::RunReplayProcess(Folder(), arguments, "/dev/null", stdout_to);
  }

  Outcome RunList(const std::string& list, const std::string& options = "") {
    std::ofstream(Path("list"), std::ios::binary) << list;
    return Run("--batch '" + Path("list").string() + "' " + options);
  }
};

struct Session {
  std::string name;
  std::string flags;  // "-" for none
  std::string script;
};

std::vector<Session> CorpusSessions() {
  std::ifstream in(std::string(SLOPEWRIGHT_TEST_DATA_DIR) + "/../corpus/sessions.txt");
  EXPECT_TRUE(in) << "the corpus of sessions is missing";
  std::vector<Session> sessions;
  for (std::string line; std::getline(in, line);) {
    const std::size_t first = line.find('\t');
    const std::size_t second = line.find('\t', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    sessions.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1)});
  }
  return sessions;
}

// Every session of the corpus (graphs, run-time errors, breaks, scripts
// that run out, no display) and a few scripts the tool refuses, once in a
// batch and once alone each: the same bytes, or no file in either, and the
// same status, line for line in the list's order. The options that apply to
// every run of a batch are crossed with them.
TEST_F(Batch, EachRunGivesWhatItGivesAlone) {
  std::vector<Session> sessions = CorpusSessions();
  ASSERT_GT(sessions.size(), 250u);
  for (const char* refused : {"{Entr}", "  c{#300}", "}", "\xc0\xaf"}) {
    sessions.push_back({"refused-" + std::to_string(sessions.size()), "-", refused});
  }
  struct Pass {
    const char* corner;
    std::string options;
    std::size_t sessions;  // how many of them, from the first
  };
  const Pass passes[] = {
      {"AsGiven", "", sessions.size()},
      {"ScaledAtTheGraph", "--scale 2 --png-at graph", 60},
  };
  for (const Pass& pass : passes) {
    SCOPED_TRACE(pass.corner);
    for (const std::string flags : {"-", "--no-display"}) {
      SCOPED_TRACE(flags);
      const std::string folder = std::string(pass.corner) + (flags == "-" ? "-display" : "-no-display");
      fs::create_directories(Path(folder + "/batch"));
      fs::create_directories(Path(folder + "/alone"));
      std::string list;
      std::string expected_out;
      for (std::size_t i = 0; i < pass.sessions; ++i) {
        const Session& session = sessions[i];
        if (session.flags != flags) continue;
        const std::string batch_png = Path(folder + "/batch/" + session.name + ".png").string();
        list += batch_png + "\t" + session.script + "\n";
        std::ofstream(Path("keys"), std::ios::binary) << session.script;
        const std::string alone_png = Path(folder + "/alone/" + session.name + ".png").string();
        const std::string display = flags == "-" ? "" : " " + flags;
        const Outcome alone =
            Run("--keys-file '" + Path("keys").string() + "' --png '" + alone_png + "' " + pass.options + display);
        expected_out += std::to_string(alone.status) + "\t" + batch_png + "\n";
      }
      ASSERT_FALSE(list.empty());
      const std::string display = flags == "-" ? "" : " " + flags;
      const Outcome batch = RunList(list, "--jobs 4 " + pass.options + display);
      EXPECT_EQ(batch.out, expected_out);
      for (std::size_t i = 0; i < pass.sessions; ++i) {
        const Session& session = sessions[i];
        if (session.flags != flags) continue;
        SCOPED_TRACE(session.name);
        const fs::path alone_png = Path(folder + "/alone/" + session.name + ".png");
        const fs::path batch_png = Path(folder + "/batch/" + session.name + ".png");
        ASSERT_EQ(fs::exists(batch_png), fs::exists(alone_png));
        if (fs::exists(alone_png)) {
          EXPECT_TRUE(ReadWholeFile(batch_png) == ReadWholeFile(alone_png));
        }
      }
      // The refused scripts' lines are the errors, one line each.
      const bool has_refused = flags == "-" && pass.sessions == sessions.size();
      EXPECT_EQ(batch.status, has_refused ? 2 : 0) << batch.err;
    }
  }
}

struct BadInputCase {
  const char* corner;
  std::string list;         // "$D" stands for the test's folder
  std::string out;          // the status lines
  std::string err_part;     // in the one line on standard error; "" for none
  std::string written;      // a file of $D that must hold a picture, or ""
  std::string not_written;  // a file of $D that must not exist, or ""
};

std::string WithFolder(std::string text, const fs::path& folder) {
  for (std::size_t at = text.find("$D"); at != std::string::npos; at = text.find("$D", at)) {
    text.replace(at, 2, folder.string());
  }
  return text;
}

// Each bad line is reported with its number and gets status 2, the good
// lines around it still run, and the batch then ends with 2. A batch that
// ran and wrote every line ends with 0 whatever its runs' own statuses.
TEST_F(Batch, BadInputIsReportedByLineAndTheRestRuns) {
  const std::string graph = "  c1{Enter}2{Enter}4{Enter}3{Enter}  ";
  // clang-format off
  const BadInputCase cases[] = {
      {"NoTab",              "bad.png\n$D/ok.png\t" + graph + "\n",           "2\tbad.png\n0\t$D/ok.png\n",   "line 1: no tab between the output file and the key script", "ok.png", ""},
      {"EmptyOutput",        "\t" + graph + "\n",                            "2\t\n",                         "line 1: the output file name before the tab is empty",  "", ""},
      {"ControlInTheName",   "$D/a\x01.png\t" + graph + "\n",                "2\t$D/a\\x01.png\n",            "line 1: the output file name holds a control character", "", "a\x01.png"},
      {"BadKeyScript",       "$D/a.png\t  c{Entr}\n",                        "2\t$D/a.png\n",                 "line 1: bad key script at column 4: unknown key {Entr}; did you mean {Enter}?", "", "a.png"},
      {"NamedTwice",         "$D/a.png\t" + graph + "\n$D/./a.png\t  \n",    "0\t$D/a.png\n2\t$D/./a.png\n",  "line 2: $D/./a.png is named on an earlier line too", "a.png", ""},
      {"NamedTwiceSpeltApart", "$D//a.png\t" + graph + "\n$D/a.png\t \n", "0\t$D//a.png\n2\t$D/a.png\n", "line 2: $D/a.png is named on an earlier line too", "a.png", ""},
      {"MissingFolder",      "$D/none/a.png\t" + graph + "\n",               "2\t$D/none/a.png\n",            "line 1: cannot write $D/none/a.png: No such file or directory", "", ""},
      {"FullDisk",           "/dev/full\t" + graph + "\n",                   "2\t/dev/full\n",                "line 1: cannot write /dev/full: No space left on device", "", ""},
      {"AFolderAsOutput",    "$D\t" + graph + "\n",                          "2\t$D\n",                       "line 1: cannot write $D: Is a directory", "", ""},
      {"SkippedLinesCount",  "# pictures\n\n$D/x.png\n",                     "2\t$D/x.png\n",                 "line 3: no tab", "", "x.png"},
      {"TooLong",            "$D/long.png\t" + std::string(5 << 20, ' ') + "\n$D/ok.png\t" + graph + "\n", "2\t$D/long.png\n0\t$D/ok.png\n", "line 1: longer than 4 MiB", "ok.png", "long.png"},
      {"RunsOfEveryEnding",  "$D/a.png\t  c\n$D/b.png\t  c1,5{Enter}\n$D/c.png\t  {Ctrl+Break}\n", "3\t$D/a.png\n106\t$D/b.png\n255\t$D/c.png\n", "", "c.png", ""},
      {"OverTheList",        "$D/list\t" + graph + "\n",                    "2\t$D/list\n",                 "line 1: $D/list is the batch list being read; a picture there would spoil it", "", ""},
      {"OverTheStatusLines", "/dev/stdout\t" + graph + "\n",                "2\t/dev/stdout\n",             "line 1: /dev/stdout is the standard output the status lines go to; a picture there would spoil it", "", ""},
      {"CommentsOnly",       "# nothing\n\n",                                "",                              "", "", ""},
      {"NoFinalLineFeed",    "$D/a.png\t" + graph,                           "0\t$D/a.png\n",                 "", "a.png", ""},
  };
  // clang-format on
  for (const BadInputCase& c : cases) {
    SCOPED_TRACE(c.corner);
    for (const fs::path& entry : fs::directory_iterator(Path(""))) {
      if (entry.filename() != "list") fs::remove_all(entry);
    }
    const Outcome outcome = RunList(WithFolder(c.list, Path("").parent_path()), "--jobs 3");
    EXPECT_EQ(outcome.out, WithFolder(c.out, Path("").parent_path()));
    if (c.err_part.empty()) {
      EXPECT_EQ(outcome.err, "");
      EXPECT_EQ(outcome.status, 0);
    } else {
      EXPECT_EQ(outcome.status, 2);
      EXPECT_EQ(outcome.err.rfind("slopewright-replay: " + WithFolder(c.err_part, Path("").parent_path()), 0), 0u)
          << outcome.err;
      EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    }
    if (!c.written.empty()) {
      EXPECT_EQ(ReadWholeFile(Path(c.written)).substr(1, 3), "PNG");
    }
    if (!c.not_written.empty()) {
      EXPECT_FALSE(fs::exists(Path(c.not_written)));
    }
    // Nothing half-written is left beside the pictures.
    for (const fs::path& entry : fs::directory_iterator(Path(""))) {
      EXPECT_EQ(entry.filename().string().find(".slopewright-"), std::string::npos) << entry;
    }
  }
}

struct NumbersCase {
  const char* corner;
  const char* lines;    // --lines's value
  const char* numbers;  // after the line's tab
  const char* alone;    // the single run's option, given the numbers
  const char* png_at;   // --png-at for both, or "" for none
};

// A line of numbers is the run --points or --equation makes of them: the
// same status and, by default as with --png-at, the same picture.
TEST_F(Batch, NumberLinesRunAsTheirSingleRunsDo) {
  // clang-format off
  const NumbersCase cases[] = {
      {"PointsGraph",         "points",   "1,2,4,3",  "--points",   ""},
      {"EquationGraph",       "equation", "1,2,3",    "--equation", ""},
      {"PointsAtTheEnd",      "points",   "1,2,4,3",  "--points",   "end"},
      {"NotANumber",          "points",   "1,2,4,x",  "--points",   ""},
      {"VerticalLine",        "points",   "5,1,5,3",  "--points",   ""},
      {"RunOfZero",           "equation", "1,0,3",    "--equation", ""},
      {"NegativeAndFraction", "equation", "-0.5,2,1e1", "--equation", "graph"},
  };
  // clang-format on
  for (const NumbersCase& c : cases) {
    SCOPED_TRACE(c.corner);
    const std::string png_at = *c.png_at == '\0' ? "" : std::string(" --png-at ") + c.png_at;
    const Outcome alone =
        Run(std::string(c.alone) + " " + c.numbers + " --png '" + Path("alone.png").string() + "'" + png_at);
    const Outcome batch =
        RunList(Path("batch.png").string() + "\t" + c.numbers + "\n", std::string("--lines ") + c.lines + png_at);
    EXPECT_EQ(batch.out, std::to_string(alone.status) + "\t" + Path("batch.png").string() + "\n");
    EXPECT_EQ(batch.status, 0);
    EXPECT_EQ(batch.err, "");
    EXPECT_FALSE(ReadWholeFile(Path("alone.png")).empty());
    EXPECT_TRUE(ReadWholeFile(Path("batch.png")) == ReadWholeFile(Path("alone.png")));
  }
}

// With --reasons each status line says why its run did not end well, the
// program's own sentence for a run-time error or the line's fault, and
// nothing for the endings that are no failure; standard error keeps the
// faults, in the list's order however the runs finish.
TEST_F(Batch, ReasonsStandBesideTheirStatuses) {
  const std::string graph = "1,2,4,3";
  // clang-format off
  const std::string list =
      "$D/a.png\t" + graph + "\n"
      "$D/b.png\t1,2,4,x\n"
      "$D/c.png\t1,2,4\n"
      "$D/d.png\n"
      "$D/e.png\t5,1,5,3\n"
      "$D/a.png\t" + graph + "\n"
      "$D/none/f.png\t" + graph + "\n"
      "$D/g.png\t1,{,4,3\n";
  const std::string out =
      "0\t$D/a.png\t\n"
      "106\t$D/b.png\tthe second Y coordinate, 'x', is not a number\n"
      "2\t$D/c.png\tgive 4 numbers separated by commas (X1,Y1,X2,Y2), not 3\n"
      "2\t$D/d.png\tno tab between the output file and the points\n"
      "200\t$D/e.png\tthe two points have the same X, so the line is vertical and has no slope\n"
      "2\t$D/a.png\t$D/a.png is named on an earlier line too\n"
      "2\t$D/none/f.png\tcannot write $D/none/f.png: No such file or directory\n"
      "2\t$D/g.png\tgive 4 numbers separated by commas (X1,Y1,X2,Y2); number 2 holds a character that cannot be typed here (a brace, a control code or a non-ASCII one)\n";
  const std::string err =
      "slopewright-replay: line 3: give 4 numbers separated by commas (X1,Y1,X2,Y2), not 3\n"
      "slopewright-replay: line 4: no tab between the output file and the points\n"
      "slopewright-replay: line 6: $D/a.png is named on an earlier line too\n"
      "slopewright-replay: line 7: cannot write $D/none/f.png: No such file or directory\n"
      "slopewright-replay: line 8: give 4 numbers separated by commas (X1,Y1,X2,Y2); number 2 holds a character that cannot be typed here (a brace, a control code or a non-ASCII one)\n";
  // clang-format on
  const fs::path d = Path("").parent_path();
  for (const char* jobs : {"1", "8"}) {
    SCOPED_TRACE(jobs);
    const Outcome outcome = RunList(WithFolder(list, d), std::string("--lines points --reasons --jobs ") + jobs);
    EXPECT_EQ(outcome.out, WithFolder(out, d));
    EXPECT_EQ(outcome.err, WithFolder(err, d));
    EXPECT_EQ(outcome.status, 2);
  }
  // Key scripts' lines take reasons too; a break and keys that ran out give none.
  const Outcome keys =
      RunList(WithFolder("$D/a.png\t  c\n$D/b.png\t  {Ctrl+Break}\n$D/c.png\t  c{Entr}\n", d), "--reasons");
  EXPECT_EQ(keys.out, WithFolder("3\t$D/a.png\t\n255\t$D/b.png\t\n2\t$D/c.png\tbad key script at column 4: unknown key "
                                 "{Entr}; did you mean {Enter}?\n",
                                 d));
}

// However the runs are shared out, the errors on standard error come in
// the order of their lines.
TEST_F(Batch, ErrorsComeInTheListsOrder) {
  std::string list;
  std::string err;
  for (int line = 1; line <= 40; ++line) {
    const std::string name = Path("p" + std::to_string(line) + ".png").string();
    if (line % 3 == 0) {
      list += name + "\t  c{Entr}\n";
      err += "slopewright-replay: line " + std::to_string(line) +
             ": bad key script at column 4: unknown key {Entr}; did you mean {Enter}?\n";
    } else if (line % 5 == 0) {
      list += name + "\n";
      err +=
          "slopewright-replay: line " + std::to_string(line) + ": no tab between the output file and the key script\n";
    } else {
      list += name + "\t  c1{Enter}2{Enter}4{Enter}3{Enter}  \n";
    }
  }
  const Outcome outcome = RunList(list, "--jobs 8");
  EXPECT_EQ(outcome.err, err);
}

struct MisuseCase {
  const char* corner;
  std::string arguments;
  std::string message;
};

// The list itself, and options that cannot go with a batch: status 2 and
// one line, before any run.
TEST_F(Batch, MisuseEndsBeforeAnyRun) {
  std::ofstream(Path("list")) << "$D/a.png\t  \n";
  // clang-format off
  const MisuseCase cases[] = {
      {"MissingList",      "--batch '$D/none'",                "cannot read the batch list $D/none: No such file or directory"},
      {"ListIsAFolder",    "--batch '$D'",                     "cannot read the batch list $D: it is a folder"},
      {"EmptyListName",    "--batch ''",                       "--batch needs a file name (or - for standard input), not an empty one"},
      {"WithAPng",         "--batch '$D/list' --png x.png",    "--batch writes each line's picture to the file the line names"},
      {"WithKeys",         "--batch '$D/list' --keys ' '",     "--batch takes each run's keys from its lines"},
      {"JobsAlone",        "--points 1,2,4,3 --jobs 2",        "--jobs needs --batch, the runs it shares out"},
      {"NoJobs",           "--batch '$D/list' --jobs 0",       "--jobs needs a whole number from 1 to 256, not '0'"},
      {"TooManyJobs",      "--batch '$D/list' --jobs=257",     "--jobs needs a whole number from 1 to 256, not '257'"},
      {"TwoLists",         "--batch '$D/list' --batch '$D/list'", "give --batch once"},
      {"LinesAlone",       "--points 1,2,4,3 --lines points",  "--lines needs --batch, whose lines it describes"},
      {"UnknownLines",     "--batch '$D/list' --lines xy",     "--lines needs 'keys', 'points' or 'equation', not 'xy'"},
      {"LinesTwice",       "--batch '$D/list' --lines keys --lines=keys", "give --lines once"},
      {"ReasonsAlone",     "--keys ' ' --reasons",             "--reasons needs --batch, whose status lines it extends"},
      {"ReasonsWithValue", "--batch '$D/list' --reasons=yes",  "--reasons takes no value"},
  };
  // clang-format on
  for (const MisuseCase& c : cases) {
    SCOPED_TRACE(c.corner);
    const Outcome outcome = Run(WithFolder(c.arguments, Path("").parent_path()));
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err.rfind("slopewright-replay: " + WithFolder(c.message, Path("").parent_path()), 0), 0u)
        << outcome.err;
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    EXPECT_FALSE(fs::exists(Path("a.png")));
  }
}

// A list from standard input, and status lines that cannot be written: the
// batch says so and fails rather than pass for done.
TEST_F(Batch, StandardStreams) {
  std::ofstream(Path("in")) << Path("a.png").string() << "\t  \n";
  const std::string tool = std::string("'") + SLOPEWRIGHT_REPLAY_BINARY + "'";
  const int piped =
      std::system((tool + " --batch - <'" + Path("in").string() + "' >'" + Path("out").string() + "'").c_str());
  EXPECT_EQ(WEXITSTATUS(piped), 0);
  EXPECT_EQ(ReadWholeFile(Path("out")), "3\t" + Path("a.png").string() + "\n");

  std::ofstream(Path("list")) << Path("b.png").string() << "\t  \n";
  const Outcome full = Run("--batch '" + Path("list").string() + "'", ">/dev/full");
  EXPECT_EQ(full.status, 2);
  EXPECT_NE(full.err.find("cannot write the status lines to standard output (No space left on device)"),
            std::string::npos)
      << full.err;
}

// An interrupt while the batch waits for more of its list ends it with the
// status of a break, after the lines of the runs done, leaving no
// temporary file behind.
TEST_F(Batch, AnInterruptEndsItAsABreak) {
  const std::string d = Path("").parent_path().string();
  const std::string command = "cd '" + d + "' && mkfifo list && exec 3<>list && printf '" + d +
                              "/a.png\\t  \\n' >&3 && { '" + SLOPEWRIGHT_REPLAY_BINARY +
                              "' --batch list >out 2>err & pid=$!; i=0; "
                              "while [ ! -s out ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done; "
                              "kill -INT $pid; wait $pid; echo $? >status; }";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadWholeFile(Path("status")), "255\n");
  EXPECT_EQ(ReadWholeFile(Path("out")), "3\t" + Path("a.png").string() + "\n");
  EXPECT_EQ(ReadWholeFile(Path("err")), "");
  for (const fs::path& entry : fs::directory_iterator(Path(""))) {
    EXPECT_EQ(entry.filename().string().find(".slopewright-"), std::string::npos) << entry;
  }
}

// On a terminal the progress is drawn on standard error; off one, nothing
// but the errors is (the tests above check that).
TEST_F(Batch, ProgressOnATerminal) {
  if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) to make a terminal";
  std::ofstream(Path("list")) << Path("a.png").string() << "\t  c1{Enter}2{Enter}4{Enter}3{Enter}  \n"
                              << Path("b.png").string() << "\t  c1{Enter}2{Enter}4{Enter}x{Enter}\n"
                              << Path("c.png").string() << "\n";
  const std::string inner = std::string("'") + SLOPEWRIGHT_REPLAY_BINARY + "' --batch '" + Path("list").string() +
                            "' >'" + Path("out").string() + "'";
  const std::string command = "script -qec \"" + inner + "\" /dev/null >'" + Path("terminal").string() + "' </dev/null";
  ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
  EXPECT_EQ(ReadWholeFile(Path("out")), "0\t" + Path("a.png").string() + "\n106\t" + Path("b.png").string() + "\n2\t" +
                                            Path("c.png").string() + "\n");
  // The final summary counts the run-time errors apart from the pictures written.
  const std::string terminal = ReadWholeFile(Path("terminal"));
  EXPECT_NE(terminal.find("slopewright-replay: 3 of 3 done"), std::string::npos) << terminal;
  EXPECT_NE(terminal.find(": 1 written, 1 ended with a run-time error, 1 failed\r\n"), std::string::npos) << terminal;
}

}  // namespace
}  // namespace slopewright
