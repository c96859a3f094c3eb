// The slopewright-replay binary as a user runs it: exit statuses, what goes
// to standard output and standard error, and the files it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ReplayProcess.h"
#include "support/TemporaryFolder.h"
#include "support/TraceReader.h"

namespace slopewright {
namespace {

namespace fs = std::filesystem;

using Outcome = testing::ProcessOutcome;
using testing::ReadWholeFile;

// Runs the replay tool as a separate process and compares its exit status, both output streams and
// the files it leaves with what a user should see. Table tests loop over rows that go through
// RunTool or RunRaw, and both end in testing::RunReplayProcess with arguments written as shell
// text. The rows of a test share one folder, and the input files in it are overwritten by each
// run, so runs must follow one another and a row can meet files of an earlier row. Expected
// pictures are made by other runs of the tool, not kept as stored images.
class ReplayTool : public testing::TemporaryFolder {
 protected:
  // Runs the tool with the key script in a file (so no shell quoting touches
  // it) and the other arguments as given.
  Outcome RunTool(const std::string& script, const std::string& arguments) {
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before the tool starts. Binary mode keeps control bytes and line feeds as
    // given.
    std::ofstream(Path("keys.txt"), std::ios::binary) << script;
    // The path stands in single quotes because the shell splits this text; the other arguments
    // follow unquoted, so each case brings its own quoting.
    return RunRaw("--keys-file '" + Path("keys.txt").string() + "' " + arguments);
  }

  // `stdin_text` is the tool's standard input; `stdout_to` replaces the
  // redirection of its standard output (">/dev/full", ">&-" to close it).
  Outcome RunRaw(const std::string& arguments, const std::string& stdin_text = "", const std::string& stdout_to = "") {
    // Written on every call, even for empty text, so a run cannot read the standard input left by
    // the run before; empty text means end of file at the first read.
    std::ofstream(Path("in"), std::ios::binary) << stdin_text;
    return testing::RunReplayProcess(Folder(), arguments, Path("in").string(), stdout_to);
  }
};

// The keys that take a run through the screens before the menu, counted
// from the trace of a run that answers every wait with a blank.
std::string BlanksToTheMenu(const std::string& trace) {
  // With one wait at the title and one at the credits, this gives two blanks, the same two that
  // open scripts such as "  c1".
  int waits = 0;
  for (const std::string& line : testing::TraceLines(trace)) {
    // The count has to stop at the first menu: blanks only redraw it, so a run fed with spare
    // blanks goes on waiting there, and those waits would lengthen the prefix.
    if (testing::IsOp(line, "DrawText") && testing::TextField(line, "text") == "What do you know") break;
    if (testing::IsOp(line, "NextKey")) ++waits;
  }
  // Parentheses choose the constructor that repeats a character; braces would make a string of the
  // two values instead.
  return std::string(static_cast<std::size_t>(waits), ' ');
}

TEST_F(ReplayTool, HelpExplainsTheOptionsAndExitsZero) {
  const Outcome outcome = RunRaw("--help");
  EXPECT_EQ(outcome.status, 0);
  // Besides option names, the list holds phrases a user relies on: the key notations, the status
  // for a script that runs out, and the notice about frame files of an earlier run.
  for (const char* option : {"--keys", "--keys-file", "--points", "--equation", "--png", "--png-at", "--scale",
                             "--frames", "--trace", "--batch", "--jobs", "--no-display", "Ctrl+Break", "{#N}",
                             "status is 3", "frame-NNNN.png files of an earlier run"}) {
    EXPECT_NE(outcome.out.find(option), std::string::npos) << option;
  }
  // Help that was asked for is ordinary output, so standard error stays empty; a run without
  // arguments prints its usage to standard error instead.
  EXPECT_EQ(outcome.err, "");
}

// The message is matched by a part only, so its wording may change around that part; the status
// and the single line are the same for every row and are checked in the loop.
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
      {"ScriptAndPoints",  "--keys a --points 1,2,4,3",     "one key script"},
  };
  // clang-format on
  for (const MisuseCase& c : cases) {
    // Names the row in any failure reported until the end of this pass of the loop.
    SCOPED_TRACE(c.corner);
    const Outcome outcome = RunRaw(c.arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    // Must stop the test here: for an empty text find gives npos and size() - 1 wraps round to the
    // same value, so the one-line check below would pass.
    ASSERT_FALSE(outcome.err.empty());
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;  // exactly one line
    EXPECT_NE(outcome.err.find(c.message_part), std::string::npos) << outcome.err;
  }
}

// Here both streams are compared whole, byte for byte, so a row has to give the program's \r\n and
// the tool's \n exactly. The runtime error row types rise 5, run 0 and intercept 1, which makes
// the slope a division by zero.
struct EndingCase {
  const char* corner;
  std::string script;
  std::string arguments;
  int status;
  std::string out;
  std::string err;
  bool draws_text;  // whether the trace holds a DrawText
};

// Each way a run ends: the program's own status and output, the tool's
// status 3 when the script runs out, and what goes to standard error.
TEST_F(ReplayTool, EachEndingHasItsStatusAndOutput) {
  // Spare blanks before the mode key only redraw the menu.
  // clang-format off
  const EndingCase cases[] = {
      {"NoDisplay",      "  c",             "--no-display", 1,   "VDR Error: Graphics not initialized (use InitGraph)\r\n", "", false},
      {"Break",          "{Ctrl+Break}",    "",             255, "", "", true},
      {"KeysRanOut",     "",                "",             3,   "", "slopewright-replay: keys ran out at the title\n", true},
      {"RuntimeError",   "    e5\n0\n1\n", "",            200, "Runtime error 200 at 0000:0652.\r\n",
       "slopewright: the run is zero, so the line has no slope\n", true},
  };
  // clang-format on
  for (const EndingCase& c : cases) {
    SCOPED_TRACE(c.corner);
    // The trace goes to a file of its own, which leaves standard output to the program's text
    // alone. Each row writes the same name again.
    const Outcome outcome = RunTool(c.script, c.arguments + " --trace '" + Path("t.jsonl").string() + "'");
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
    // Tells a run that ended before any screen was drawn, as with --no-display, from one that
    // reached at least the title.
    EXPECT_EQ(!testing::OpsNamed(ReadWholeFile(Path("t.jsonl")), "DrawText").empty(), c.draws_text);
  }
}

// The run of the menu: five draws, left by the F9's second code; the files
// asked for are written although the run stops at the next prompt.
TEST_F(ReplayTool, MenuRunWritesTraceFramesAndPicture) {
  // A first run only to learn how many keys lead to the menu. Twenty blanks are more than needed,
  // and the status is not checked because only the trace matters.
  RunTool(std::string(20, ' '), "--trace '" + Path("probe.jsonl").string() + "'");
  const std::string prefix = BlanksToTheMenu(ReadWholeFile(Path("probe.jsonl")));
  // Four keys but five codes, as F9 sends two. The menu is drawn once on arrival and again after
  // x, Esc, 1 and F9's first code, which makes five; the second code, 67, is the letter C in ASCII
  // and leads to the same prompt as the c of other scripts.
  const Outcome outcome =
      RunTool(prefix + "x{Esc}1{F9}", "--trace '" + Path("t.jsonl").string() + "' --png '" + Path("p.png").string() +
                                          "' --frames '" + Path("frames").string() + "'");
  EXPECT_EQ(outcome.status, 3);
  EXPECT_EQ(outcome.err, "slopewright-replay: keys ran out at the prompt 'What is the first X coordinate?'\n");

  const std::string trace = ReadWholeFile(Path("t.jsonl"));
  int menu_draws = 0;
  bool chosen_by_67 = false;
  for (const std::string& line : testing::TraceLines(trace)) {
    if (testing::IsOp(line, "DrawText") && testing::TextField(line, "text") == "What do you know") ++menu_draws;
    // Compares the whole trace line, so the field order and spacing of the trace are part of the
    // check. The count of draws guards against a 67 read before the menu, and leaving the loop
    // keeps later draws out of the count.
    if (menu_draws > 0 && line == R"({"op":"NextKey","code":67})") {
      chosen_by_67 = true;
      break;
    }
  }
  EXPECT_EQ(menu_draws, 5);
  EXPECT_TRUE(chosen_by_67);
  EXPECT_EQ(testing::TraceLines(trace).front(), R"({"op":"InitGraph","driver":0,"path":" ","ok":true})");

  // A 640 x 480 PNG: the signature, then the IHDR chunk's width and height.
  const std::string png = ReadWholeFile(Path("p.png"));
  // The header fields read below end at byte 24: 8 of signature, 4 of chunk length, 4 of chunk
  // type, 4 of width and 4 of height. On a shorter text substr could throw.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  // The length 8 is given because the literal holds zero bytes, where a plain C string would end.
  // PNG numbers are big-endian: 0x0280 is 640 and 0x01e0 is 480.
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\xe0", 8));

  // Blocking waits: one per blank, the five menu reads less the F9's second
  // code, and the prompt the run stopped at.
  const std::size_t expected_frames = prefix.size() + 4 + 1;
  for (std::size_t i = 1; i <= expected_frames; ++i) {
    char name[32];
    // Pads to at least four digits, so frame 7 is frame-0007.png.
    std::snprintf(name, sizeof name, "frame-%04zu.png", i);
    EXPECT_TRUE(fs::exists(Path("frames") / name)) << name;
  }
  char after[32];
  std::snprintf(after, sizeof after, "frame-%04zu.png", expected_frames + 1);
  // The frame after the last must be missing; otherwise a read that did not block, such as the one
  // of F9's second code, was given a picture too.
  EXPECT_FALSE(fs::exists(Path("frames") / after));
}

// "$D" in a case's arguments stands for the test's own folder.
std::string WithFolder(std::string text, const fs::path& folder) {
  // Replaces every occurrence, as some rows name two paths. This has to happen before the shell
  // sees the text: within single quotes $D would stay as it is, and outside them the shell would
  // put in its own variable.
  for (std::size_t at = text.find("$D"); at != std::string::npos; at = text.find("$D", at)) {
    text.replace(at, 2, folder.string());
  }
  return text;
}

// Standard error holds a line with `part` (nothing at all for an empty
// one); the tool's own failure (status 2) is that one line alone, while a
// program's ending may add its explanation after it.
void ExpectLineAbout(const std::string& err, const std::string& part, int status) {
  // An empty part needs its own branch, since find reports an empty string at position 0 of any
  // text and an unexpected message would go unnoticed.
  if (part.empty()) {
    EXPECT_EQ(err, "");
    return;
  }
  const std::size_t at = err.find(part);
  // A failed ASSERT returns from this helper only, so the calling test goes on with its next check
  // or row.
  ASSERT_NE(at, std::string::npos) << err;
  EXPECT_EQ(err.find('\n', at), err.find('\n', err.rfind('\n', at) + 1)) << err;
  if (status == 2) {
    // The first line feed must be the last byte. The text cannot be empty here, because a part
    // that is not empty was found in it.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  }
}

// Standard output is compared whole, standard error by a part. Only the arguments may hold $D in
// this table; err_part is used as it stands.
struct OptionCase {
  const char* corner;
  std::string arguments;
  std::string stdin_text;
  int status;
  std::string out;
  std::string err_part;  // "" for an empty standard error
};

// Where a script runs out, the prompt in the message shows how far its keys reached: "  c1\n"
// passes title and credits, chooses c and enters the first X, so the run stops at the first Y. In
// 5,1,5,2 both points have X 5, so the run is zero and the program ends with 200.
TEST_F(ReplayTool, OptionsAndMessagesAsAScriptingUserExpects) {
  // clang-format off
  const OptionCase cases[] = {
      {"KeysWithEquals",        "--keys='  c'",                "",                   3, "", "keys ran out at the prompt 'What is the first X coordinate?'"},
      {"PngWithEquals",         "--points=1,2,4,3 --png='$D/p.png'", "",             0, "", ""},
      {"KeysFromStandardInput", "--keys-file -",               "  c1\n",             3, "", "keys ran out at the prompt 'What is the first Y coordinate?'"},
      {"EmptyStandardInput",    "--keys-file=-",               "",                   3, "", "keys ran out at the title"},
      {"RanOutAtTheCredits",    "--keys ' '",                  "",                   3, "", "keys ran out at the end of the opening credits"},
      {"RanOutAtTheMenu",       "--keys '  x'",                "",                   3, "", "keys ran out at the menu"},
      {"RanOutAtAnEquationScreen", "--keys '  e'",               "",                   3, "", "keys ran out at the screen showing 'Enter the rise.'"},
      {"RanOutAfterTheGraph",   "--keys-file -",               "  c1\n2\n4\n3\n",    3, "", "keys ran out after the graph"},
      {"RanOutAfterEquation",   "--keys-file -",               "  e1\n2\n3\n",       3, "", "keys ran out after the graph"},
      {"PointsRunEndsWithZero", "--points 1,2,4,3",            "",                   0, "", ""},
      {"EquationRunEndsWithZero", "--equation -1.5,2,3",       "",                   0, "", ""},
      {"PointsOfAVerticalLine", "--points 5,1,5,2",            "",                   200, "Runtime error 200 at 0000:0652.\r\n", "slopewright: the two points have the same X"},
      {"PointsTooFew",          "--points 1,2",                "",                   2, "", "--points: give 4 numbers separated by commas (X1,Y1,X2,Y2), not 2"},
      {"PointsWithAKeyName",    "--points '1,2,{Esc},3'",      "",                   2, "", "number 3 holds a character that cannot be typed here"},
      {"EquationEmptyNumber",   "--equation 1,,3",             "",                   2, "", "--equation: give 3 numbers separated by commas (RISE,RUN,INTERCEPT); one of them is empty"},
      {"RawCodeOutOfRange",     "--keys '{#300}'",             "",                   2, "", "line 1, column 1: the code in {#300} is out of range (0 to 255)"},
      {"FlagWithAValue",        "--no-display=yes",            "",                   2, "", "--no-display takes no value"},
      {"UnknownWithEquals",     "--colour=red",                "",                   2, "", "unknown option --colour=red"},
      {"ScaleZero",             "--scale 0",                   "",                   2, "", "--scale needs a whole number from 1 to 8, not '0'"},
      {"ScaleTooLarge",         "--scale=9",                   "",                   2, "", "--scale needs a whole number from 1 to 8, not '9'"},
      {"ScaleNotANumber",       "--scale 2x",                  "",                   2, "", "--scale needs a whole number from 1 to 8, not '2x'"},
      {"ScaleTwice",            "--scale 2 --scale 3",         "",                   2, "", "give --scale once"},
      {"ScaleWithNothingToWrite", "--points 1,2,4,3 --scale 2",  "",                   2, "", "--scale needs --png, --frames or --batch to enlarge"},
      {"PngAtWithoutPng",       "--points 1,2,4,3 --png-at graph", "",               2, "", "--png-at needs --png, --words or --batch, the pictures it chooses"},
      {"PngAtUnknownMoment",    "--points 1,2,4,3 --png-at=last --png '$D/p.png'", "", 2, "", "--png-at needs 'graph' or 'end', not 'last'"},
      {"ScaleOfATrace",         "--points 1,2,4,3 --scale 2 --trace '$D/t'", "",     2, "", "--scale needs --png, --frames or --batch to enlarge"},
      {"WordsAtTheirMoment",    "--points 1,2,4,3 --png-at end --words '$D/w.txt'", "", 0, "", ""},
      {"WordsAndPngOneFile",    "--points 1,2,4,3 --png '$D/p' --words '$D/./p'", "", 2, "", "--png and --words name the same file"},
      {"WordsWithABatch",       "--batch - --words '$D/w.txt'", "",                  2, "", "--batch writes each line's words with --words-dir; give no --words"},
      {"WordsDirWithoutABatch", "--points 1,2,4,3 --words-dir '$D/w'", "",           2, "", "--words-dir needs --batch; a single run's words go to --words"},
      {"WordsTwice",            "--points 1,2,4,3 --words '$D/a' --words '$D/b'", "", 2, "", "give --words once"},
  };
  // clang-format on
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.corner);
    const Outcome outcome = RunRaw(WithFolder(c.arguments, Folder()), c.stdin_text);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.out, c.out);
    ExpectLineAbout(outcome.err, c.err_part, c.status);
  }
}

TEST_F(ReplayTool, NoArgumentsPrintsTheUsageAndExitsTwo) {
  const Outcome outcome = RunRaw("");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // text begins with the usage line.
  EXPECT_EQ(outcome.err.rfind("Usage: slopewright-replay", 0), 0u) << outcome.err;
  EXPECT_NE(outcome.err.find("--help"), std::string::npos);
}

// The expected picture is described by keys rather than by an image: the same_as script is run
// first and the screen it stops on is the reference.
struct MomentCase {
  const char* corner;
  std::string arguments;
  int status;
  std::string same_as;  // a key script whose picture, where it stops, is the one written
};

// A run given as numbers goes on to the end, but its picture is the graph;
// a key script's is its last screen; --png-at chooses either way.
TEST_F(ReplayTool, PngAtChoosesWhichScreenIsWritten) {
  // Ends with the last Enter, so a script of just these keys runs out while the graph is on the
  // screen. Two more blanks carry the run past it to its normal end with status 0.
  const std::string graph = "  c1{Enter}2{Enter}4{Enter}3{Enter}";
  // clang-format off
  const MomentCase cases[] = {
      {"PointsWriteTheGraph",       "--points 1,2,4,3",                          0,   graph},
      {"PointsAtTheEnd",            "--points 1,2,4,3 --png-at end",             0,   graph + "  "},
      {"KeysWriteTheirLastScreen",  "--keys '" + graph + "  '",                  0,   graph + "  "},
      {"KeysAtTheGraph",            "--keys '" + graph + "  ' --png-at graph",   0,   graph},
      {"EquationWritesTheGraph",    "--equation 1,2,3",                          0,   "  e1{Enter}2{Enter}3{Enter}"},
      {"NoGraphWritesTheEnd",       "--points 1,2,1,3",                          200, "  c1{Enter}2{Enter}1{Enter}3{Enter}"},
      {"BreakBeforeTheGraph",       "--keys '  c1{Ctrl+Break}' --png-at graph", 255, "  c1{Ctrl+Break}"},
  };
  // clang-format on
  for (const MomentCase& c : cases) {
    SCOPED_TRACE(c.corner);
    // The reference run may end with 0, 3, 200 or 255, depending on where its script stops. Only
    // 2, the tool's own failure, is ruled out, and it must end the test, or the expected picture
    // of the row before would be compared.
    ASSERT_NE(RunRaw("--keys '" + c.same_as + "' --png '" + Path("expected.png").string() + "'").status, 2);
    // Two rows never draw a graph: 1,2,1,3 has the same X twice and ends with 200, and the other
    // breaks off with 255. In both the picture is the last screen, even when --png-at graph asked
    // for the graph.
    EXPECT_EQ(RunRaw(c.arguments + " --png '" + Path("written.png").string() + "'").status, c.status);
    // Compared inside EXPECT_TRUE, so a failure does not print two whole binary pictures.
    EXPECT_TRUE(ReadWholeFile(Path("written.png")) == ReadWholeFile(Path("expected.png")));
  }
  // The two screens do differ, so the comparisons above tell them apart.
  RunRaw("--points 1,2,4,3 --png '" + Path("graph.png").string() + "'");
  RunRaw("--points 1,2,4,3 --png-at end --png '" + Path("end.png").string() + "'");
  EXPECT_NE(ReadWholeFile(Path("graph.png")), ReadWholeFile(Path("end.png")));
}

TEST_F(ReplayTool, ScaleEnlargesThePngAndOneIsTheUsualPicture) {
  // The blank at the end separates these numbers from the option appended in each run.
  const std::string keys = "--points 1,2,4,3 ";
  ASSERT_EQ(RunRaw(keys + "--png '" + Path("plain.png").string() + "'").status, 0);
  ASSERT_EQ(RunRaw(keys + "--scale 1 --png '" + Path("one.png").string() + "'").status, 0);
  ASSERT_EQ(RunRaw(keys + "--scale 3 --png '" + Path("three.png").string() + "'").status, 0);
  // Equal bytes, not just equal size: scale 1 has to be the same as giving no scale.
  EXPECT_EQ(ReadWholeFile(Path("one.png")), ReadWholeFile(Path("plain.png")));
  const std::string three = ReadWholeFile(Path("three.png"));
  ASSERT_GT(three.size(), 24u);
  // Three times 640 x 480: 0x0780 is 1920 and 0x05a0 is 1440, at the same place in the header as
  // in the picture of the menu run.
  EXPECT_EQ(three.substr(16, 8), std::string("\0\0\x07\x80\0\0\x05\xa0", 8));  // 1920 x 1440
}

// The frames folder: created one level deep, its old frames removed and
// nothing else, one frame per blocking wait.
TEST_F(ReplayTool, FramesFolderIsMadeReadyBeforeTheRun) {
  fs::create_directories(Path("old"));
  // Names that count as old frames: four digits or, as in frame-12345.png, more. None of them may
  // survive unless the new run writes it again.
  for (const char* name : {"frame-0001.png", "frame-0099.png", "frame-12345.png"})
    std::ofstream(Path("old") / name) << "x";
  // Near misses that must stay: an unrelated file, a number with too few digits, and a frame name
  // with something after .png.
  for (const char* name : {"notes.txt", "frame-1.png", "frame-0002.png.bak"}) std::ofstream(Path("old") / name) << "x";
  const Outcome outcome = RunRaw("--keys '  x' --frames '" + Path("old").string() + "'");
  EXPECT_EQ(outcome.status, 3);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Path("old"))) names.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before they are compared. In
  // byte order frame-0002.png comes before its .bak, and frame-1.png after all names starting with
  // frame-0.
  std::sort(names.begin(), names.end());
  // The title, the credits, the menu twice.
  const std::vector<std::string> expected = {"frame-0001.png", "frame-0002.png", "frame-0002.png.bak", "frame-0003.png",
                                             "frame-0004.png", "frame-1.png",    "notes.txt"};
  EXPECT_EQ(names, expected);
  // This name was there before the run with the content x, so only its content shows that the
  // frame was written anew.
  EXPECT_NE(ReadWholeFile(Path("old") / "frame-0001.png"), "x");

  // The same keys with a folder that does not exist yet; the fourth frame shows that it was
  // created and that the run filled it to the end.
  EXPECT_EQ(RunRaw("--keys '  x' --frames '" + Path("new").string() + "'").status, 3);
  EXPECT_TRUE(fs::exists(Path("new") / "frame-0004.png"));
}

// Both arguments and err_part may hold $D, since many messages name the path. The last field has a
// default, so only rows that depend on folder permissions need to give it.
struct FailureCase {
  const char* corner;
  std::string arguments;
  // A std::string because a row may feed bytes that a C string cannot hold: "ab\0c" is built with
  // its length, 4, so the zero byte reaches the tool and is reported at column 3.
  std::string stdin_text;
  std::string stdout_to;  // "" for a file
  int status;
  std::string err_part;
  bool needs_permissions = false;  // root writes anywhere, so these need another user
};

// Every way an input or an output can fail: the tool's status, one line
// that names the file and the reason, and no file left behind, neither
// under its name nor as a temporary file.
TEST_F(ReplayTool, FailedInputsAndOutputsAreReportedAndLeaveNothing) {
  fs::create_directories(Path("folder"));
  fs::create_directories(Path("locked"));
  // Without the write permission no file can be created inside, while read and execute still let
  // the leftover scan below list the folder.
  fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  // A second path to the same folder, so folder/p.png and link/p.png are one file although their
  // texts differ and neither exists yet.
  fs::create_directory_symlink(Path("folder"), Path("link"));
  const bool root = geteuid() == 0;
  // clang-format off
  const FailureCase cases[] = {
      {"PngOnAFullDevice",      "--keys '  c' --png /dev/full",       "", "", 2, "cannot write /dev/full: No space left on device"},
      {"TraceOnAFullDevice",    "--keys '  c' --trace /dev/full",     "", "", 2, "cannot write /dev/full: No space left on device"},
      {"FramesOnADevice",       "--keys '  c' --frames /dev/full",    "", "", 2, "cannot write frames into /dev/full: it is not a folder"},
      {"EmptyPngPath",          "--png '' --keys ' '",                "", "", 2, "--png needs a file name, not an empty one"},
      {"EmptyTracePath",        "--trace=",                           "", "", 2, "--trace needs a file name, not an empty one"},
      {"EmptyFramesPath",       "--frames ''",                        "", "", 2, "--frames needs a folder name, not an empty one"},
      {"EmptyScriptPath",       "--keys-file ''",                     "", "", 2, "--keys-file needs a file name (or - for standard input), not an empty one"},
      {"PngInAMissingFolder",   "--keys ' ' --png $D/missing/p.png",  "", "", 2, "cannot write $D/missing/p.png: No such file or directory"},
      {"TraceInAMissingFolder", "--trace $D/missing/t.jsonl",         "", "", 2, "cannot write $D/missing/t.jsonl: No such file or directory"},
      {"FramesTwoLevelsDown",   "--frames $D/missing/frames",         "", "", 2, "cannot write frames into $D/missing/frames: No such file or directory"},
      {"PngIsAFolder",          "--png $D/folder",                    "", "", 2, "cannot write $D/folder: Is a directory"},
      {"PngInALockedFolder",    "--png $D/locked/p.png",              "", "", 2, "cannot write $D/locked/p.png: Permission denied", true},
      {"FramesInALockedFolder", "--frames $D/locked",                 "", "", 2, "cannot write frames into $D/locked: Permission denied", true},
      {"FolderAsScript",        "--keys-file $D/folder",              "", "", 2, "cannot read key script $D/folder: it is a folder"},
      {"EndlessScript",         "--keys-file /dev/zero --png $D/p.png", "", "", 2, "cannot read key script /dev/zero: longer than 4 MiB"},
      {"MissingScript",         "--keys-file $D/none --png $D/p.png", "", "", 2, "cannot read key script $D/none: No such file or directory"},
      {"NulInTheScript",        "--keys-file - --png $D/p.png",       std::string("ab\0c", 4), "", 2, "line 1, column 3: 'U+0000' has no code page 437 code (use {#N} for a raw code)"},
      {"OverlongInTheScript",   "--keys-file - --png $D/p.png",       "  \xC0\xAF", "", 2, "line 1, column 3: not valid UTF-8"},
      {"SurrogateInTheScript",  "--keys-file - --png $D/p.png",       "\xED\xA0\x80", "", 2, "line 1, column 1: not valid UTF-8"},
      {"RepeatedPng",           "--png $D/p.png --png $D/q.png",      "", "", 2, "give --png once"},
      {"RepeatedTrace",         "--trace $D/t.jsonl --trace $D/u",    "", "", 2, "give --trace once"},
      {"RepeatedFrames",        "--frames $D/f --frames $D/g",        "", "", 2, "give --frames once"},
      {"SameFileTwice",         "--png $D/p.png --trace $D/./p.png",  "", "", 2, "--png and --trace name the same file $D/./p.png"},
      {"SameFileThroughALink",  "--png $D/folder/p.png --trace $D/link/p.png", "", "", 2, "--png and --trace name the same file"},
      {"FramesFolderAsPng",     "--png $D/folder --frames $D/folder", "", "", 2, "--png and --frames name the same file"},
      {"PngAmongTheFrames",     "--frames $D/folder --png $D/folder/frame-0001.png", "", "", 2, "--png $D/folder/frame-0001.png is one of the frames"},
      {"OutputToAFullDevice",   "--points 5,1,5,2",                   "", ">/dev/full", 200, "cannot write the program's output to standard output (No space left on device); it was: Runtime error 200 at 0000:0652."},
      {"OutputClosed",          "--points 5,1,5,2 --trace $D/t.jsonl", "", ">&-",      200, "cannot write the program's output to standard output (Bad file descriptor); it was: Runtime error 200 at 0000:0652."},
      {"NothingToLose",         "--points 1,2,4,3",                   "", ">/dev/full", 0, ""},
  };
  // clang-format on
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.corner);
    // Passes over the single row and says so; GTEST_SKIP would return from the test and drop all
    // the rows after it.
    if (c.needs_permissions && root) {
      std::printf("skipping %s: running as root, which may write into any folder\n", c.corner);
      continue;
    }
    const Outcome outcome = RunRaw(WithFolder(c.arguments, Folder()), c.stdin_text, c.stdout_to);
    EXPECT_EQ(outcome.status, c.status);
    ExpectLineAbout(outcome.err, WithFolder(c.err_part, Folder()), c.status);
    // Scans the whole tree after every row, subfolders included, so a leftover is reported under
    // the row that made it. The iterator does not follow links to folders by default, so the
    // linked folder is visited once.
    for (const auto& entry : fs::recursive_directory_iterator(Folder())) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(name.find(".slopewright-"), std::string::npos) << entry.path();
      // Only the tool's own failure must leave no output. The row with standard output closed ends
      // with the program's status 200 and may keep its trace.
      if (c.status == 2) {
        EXPECT_TRUE(name != "p.png" && name != "t.jsonl") << entry.path();
      }
    }
    // Clears the trace a row may have written, so that a later row with status 2 is not blamed for
    // it. Removing a missing file is no error.
    fs::remove(Path("t.jsonl"));
  }
  // Gives the owner the write permission back, without which nothing inside the folder could be
  // deleted.
  fs::permissions(Path("locked"), fs::perms::owner_all);
}

// A folder nobody may write into, even root: a filesystem mounted read-only.
// Both outputs fail before the run, naming the path and the reason.
TEST_F(ReplayTool, ReadOnlyFolderIsReported) {
  const fs::path mount = Path("read-only");
  fs::create_directories(mount);
  // The ro option refuses writes even to root, which folder permissions do not. A failed mount is
  // expected for ordinary users, so its message is dropped and the test is skipped.
  if (std::system(("mount -t tmpfs -o size=16k,ro tmpfs '" + mount.string() + "' 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "cannot mount a read-only filesystem here (needs root and mount rights)";
  }
  const Outcome png = RunRaw("--points 1,2,4,3 --png '" + (mount / "p.png").string() + "'");
  // Names the mounted folder itself, which exists, so the failure comes from writing into it and
  // not from creating it.
  const Outcome frames = RunRaw("--points 1,2,4,3 --frames '" + mount.string() + "'");
  // Unmounted before the results are checked, because a folder with a filesystem mounted on it
  // cannot be removed. Nothing between mount and unmount may leave the test early.
  std::system(("umount '" + mount.string() + "'").c_str());

  EXPECT_EQ(png.status, 2);
  ExpectLineAbout(png.err, "cannot write " + (mount / "p.png").string() + ": Read-only file system", 2);
  EXPECT_EQ(frames.status, 2);
  ExpectLineAbout(frames.err, "cannot write frames into " + mount.string() + ": Read-only file system", 2);
}

// A small filesystem that is already full: the picture cannot be written,
// and neither it nor a temporary file is left there.
TEST_F(ReplayTool, FullFilesystemIsReported) {
  const fs::path mount = Path("small");
  fs::create_directories(mount);
  if (std::system(("mount -t tmpfs -o size=16k tmpfs '" + mount.string() + "' 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "cannot mount a small filesystem here (needs root and mount rights)";
  }
  {
    std::ofstream filler(mount / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    // Offers 64 blocks of 4,096 bytes, 256 KiB for a filesystem of 16 KiB. Flushing each block
    // makes a full disk show at once, and the failed stream then ends the loop. The enclosing
    // braces close the file before the tool runs.
    for (int i = 0; i < 64 && filler; ++i) filler << block << std::flush;
  }
  const Outcome png = RunRaw("--points 1,2,4,3 --png '" + (mount / "p.png").string() + "'");
  const Outcome trace = RunRaw("--points 1,2,4,3 --trace '" + (mount / "t.jsonl").string() + "'");
  std::vector<std::string> names;
  // The names must be collected while the filesystem is mounted; after the unmount this path shows
  // the empty folder beneath it.
  for (const auto& entry : fs::directory_iterator(mount)) names.push_back(entry.path().filename().string());
  std::system(("umount '" + mount.string() + "'").c_str());

  EXPECT_EQ(png.status, 2);
  ExpectLineAbout(png.err, "cannot write " + (mount / "p.png").string() + ": No space left on device", 2);
  EXPECT_EQ(trace.status, 2);
  ExpectLineAbout(trace.err, "cannot write " + (mount / "t.jsonl").string() + ": No space left on device", 2);
  // One comparison covers all leftovers: the picture, the trace and any temporary file would each
  // add a name beside the filler.
  EXPECT_EQ(names, std::vector<std::string>{"filler"});
}

}  // namespace
}  // namespace slopewright
