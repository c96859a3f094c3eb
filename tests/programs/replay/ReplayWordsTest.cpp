// The replay tool's words files: what the picture's screen says and the
// drawn line's description, for a single run (--words) and beside each
// picture of a batch (--words-dir), written under --png's rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ReplayProcess.h"
#include "support/TemporaryFolder.h"

namespace slopewright {
namespace {

namespace fs = std::filesystem;

using testing::ReadWholeFile;

// Each test gets its own folder from TemporaryFolder, and names given to Path and Quoted resolve
// inside it, so the files of one test cannot satisfy another.
class ReplayWords : public testing::TemporaryFolder {
 protected:
  // The unnamed stream closes at the end of its statement, so the text is on disk before the tool
  // starts. The file is rewritten on each call, so a run given no text reads an empty input rather
  // than an earlier list.
  testing::ProcessOutcome Run(const std::string& arguments, const std::string& stdin_text = "") {
    std::ofstream(Path("in"), std::ios::binary) << stdin_text;
    return testing::RunReplayProcess(Folder(), arguments, Path("in").string());
  }
  // The arguments pass through a shell, so the path is quoted; a name holding a single quote would
  // end the quoting early.
  std::string Quoted(const std::string& name) { return "'" + Path(name).string() + "'"; }
};

// These keys enter the line Y = -X + 2, the same one as --equation -1,1,2. No key follows the last
// Enter, so a run that should end with 0 needs one more, such as the space the batch test appends.
constexpr const char* kFallingLine = "  e-1{Enter}1{Enter}2{Enter}";

TEST_F(ReplayWords, GraphsWordsSayTheLineAndThePictureStaysTheSame) {
  const auto outcome = Run(std::string("--keys '") + kFallingLine + "' --png-at graph --png " + Quoted("g.png") +
                           " --words " + Quoted("w.txt"));
  EXPECT_EQ(outcome.status, 3);  // the keys run out after the graph
  // With Y = -X + 2, Y reaches 10 at X = -8, and X = 10 gives Y = -8: the plot's edges lie at 10.
  EXPECT_EQ(ReadWholeFile(Path("w.txt")),
            "The line falls from left to right.\n"
            "It crosses the Y axis at 2.\n"
            "It crosses the X axis at 2.\n"
            "It enters the plot at the top edge at X = -8 and leaves it at the right edge at Y = -8.\n");
  // The words change nothing else the run writes.
  ASSERT_EQ(Run(std::string("--keys '") + kFallingLine + "' --png-at graph --png " + Quoted("alone.png")).status, 3);
  EXPECT_EQ(ReadWholeFile(Path("g.png")), ReadWholeFile(Path("alone.png")));
}

TEST_F(ReplayWords, ScreensLinesComeFirstAndTheDescriptionGoesWithTheGraph) {
  ASSERT_EQ(Run("--points 1,2,4,3 --words " + Quoted("graph.txt")).status, 0);
  // The slope is (3 - 2) / (4 - 1) = 1/3 and the intercept 2 - 1/3 = 1.67, so Y is 0 at X = -5.
  // The screen's digits are compared exactly, while the description rounds to two decimals.
  EXPECT_EQ(ReadWholeFile(Path("graph.txt")),
            "Y= 3.33333333333485E-0001 X+( 1.66666666666606E+0000 )\n"
            "\n"
            "The line rises from left to right.\n"
            "It crosses the Y axis at 1.67.\n"
            "It crosses the X axis at -5.\n"
            "It enters the plot at the left edge at Y = -1.67 and leaves it at the right edge at Y = 5.\n"
            "It passes through (1, 2) and (4, 3).\n");
  // The closing credits clear the graph, and its description with it.
  ASSERT_EQ(Run("--points 1,2,4,3 --png-at end --words " + Quoted("end.txt")).status, 0);
  const std::string end = ReadWholeFile(Path("end.txt"));
  // Without this check an empty file would pass the search below.
  EXPECT_FALSE(end.empty());
  EXPECT_EQ(end.find("The line"), std::string::npos) << end;
  // A run stopped before any graph says its screen alone.
  ASSERT_EQ(Run("--keys '  c1' --words " + Quoted("prompt.txt")).status, 3);
  EXPECT_EQ(ReadWholeFile(Path("prompt.txt")), "1\nWhat is the first X coordinate?\n");
}

TEST_F(ReplayWords, AWordsFileThatCannotBeWrittenFailsBeforeTheRun) {
  // The folder "missing" is never created, so opening the words file fails while the picture's own
  // path is writable.
  const auto outcome = Run("--points 1,2,4,3 --png " + Quoted("p.png") + " --words " + Quoted("missing/w.txt"));
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.err.find("cannot write " + Path("missing/w.txt").string()), std::string::npos) << outcome.err;
  EXPECT_FALSE(fs::exists(Path("p.png")));
}

TEST_F(ReplayWords, BatchWritesEachPicturesWordsBesideItInTheWordsFolder) {
  // Two folders let two pictures share the name fall.png. Their paths differ, but their words
  // would meet in the one words folder.
  fs::create_directory(Path("a"));
  fs::create_directory(Path("b"));
  ASSERT_EQ(Run("--equation -1,1,2 --words " + Quoted("alone.txt")).status, 0);
  const std::string list = Path("a/fall.png").string() + "\t" + kFallingLine + " \n" + Path("b/rise.png").string() +
                           "\t  c1{Enter}2{Enter}4{Enter}3{Enter}  \n" + Path("b/fall.png").string() + "\t" +
                           kFallingLine + " \n";
  const auto outcome = Run("--batch - --png-at graph --words-dir " + Quoted("alt"), list);
  EXPECT_EQ(outcome.status, 2);  // the third line's words would replace the first's
  EXPECT_EQ(outcome.out, "0\t" + Path("a/fall.png").string() + "\n0\t" + Path("b/rise.png").string() + "\n2\t" +
                             Path("b/fall.png").string() + "\n");
  EXPECT_NE(outcome.err.find("line 3: its words would go to " + Path("alt").string() +
                             "/fall.png.txt, named on an earlier line too"),
            std::string::npos)
      << outcome.err;
  // Typed keys and --equation must describe the line identically; the refused third line must not
  // have overwritten this file.
  EXPECT_EQ(ReadWholeFile(Path("alt/fall.png.txt")), ReadWholeFile(Path("alone.txt")));
  EXPECT_NE(ReadWholeFile(Path("alt/rise.png.txt")).find("It passes through (1, 2) and (4, 3).\n"), std::string::npos);
  EXPECT_TRUE(fs::exists(Path("b/rise.png")));
  // The refused line leaves no picture either, although its own path was free.
  EXPECT_FALSE(fs::exists(Path("b/fall.png")));
}

}  // namespace
}  // namespace slopewright
