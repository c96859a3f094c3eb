// A folder held open takes a series of whole files: each under its name in
// the folder the path named when it was opened, an entry already there
// replaced (a link, not the file it names), nothing else left behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/OutputFolder.h"
#include "support/TemporaryFolder.h"

namespace slopewright {
namespace {

namespace fs = std::filesystem;

class OutputFolderTest : public testing::TemporaryFolder {
 protected:
  static std::vector<std::string> Names(const std::string& folder) { return NamesInFolder(folder); }
  static std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }
};

TEST_F(OutputFolderTest, FilesTakeTheirNamesAndReplaceEntriesThere) {
  const std::string frames = Path("frames");
  fs::create_directory(frames);
  std::ofstream(frames + "/b.png") << "old";
  std::ofstream(Path("elsewhere.png")) << "someone else's";
  fs::create_symlink(Path("elsewhere.png"), frames + "/c.png");

  const OutputFolder folder(frames);
  EXPECT_EQ(folder.Write("a.png", Bytes("first")), std::nullopt);
  EXPECT_EQ(folder.Write("b.png", Bytes("second")), std::nullopt);
  EXPECT_EQ(folder.Write("c.png", Bytes("third")), std::nullopt);

  EXPECT_EQ(Names(frames), (std::vector<std::string>{"a.png", "b.png", "c.png"}));
  EXPECT_EQ(Read(frames + "/a.png"), "first");
  EXPECT_EQ(Read(frames + "/b.png"), "second");
  EXPECT_FALSE(fs::is_symlink(frames + "/c.png"));
  EXPECT_EQ(Read(frames + "/c.png"), "third");
  EXPECT_EQ(Read(Path("elsewhere.png")), "someone else's");
}

// The folder opened is the one written into, whatever its path names later.
TEST_F(OutputFolderTest, TheFolderOpenedIsTheOneWrittenInto) {
  fs::create_directory(Path("frames"));
  const OutputFolder folder(Path("frames"));
  fs::rename(Path("frames"), Path("moved"));
  fs::create_directory(Path("frames"));
  EXPECT_EQ(folder.Write("a.png", Bytes("picture")), std::nullopt);
  EXPECT_EQ(Read(Path("moved/a.png")), "picture");
  EXPECT_TRUE(Names(Path("frames")).empty());
}

TEST_F(OutputFolderTest, AFolderThatCannotBeOpenedIsReportedAtEachFile) {
  std::ofstream(Path("plain")) << "a file";
  struct Case {
    std::string folder;
    std::string reason;
  };
  for (const Case& c : {Case{Path("missing"), "No such file or directory"}, Case{Path("plain"), "Not a directory"}}) {
    SCOPED_TRACE(c.folder);
    const OutputFolder folder(c.folder);
    const std::optional<OutputFileError> error = folder.Write("a.png", Bytes("picture"));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Describe(), "cannot write " + c.folder + "/a.png: " + c.reason);
  }
}

}  // namespace
}  // namespace slopewright
