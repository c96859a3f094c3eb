// The names a batch has written: every spelling of one file is one name
// (links, hard links, names not made yet), through the table's growth, and
// no two files are taken for one; the null device may come back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/OutputTarget.h"
#include "replay/batch/OutputNames.h"
#include "support/TemporaryFolder.h"

namespace slopewright {
namespace {

class OutputNamesTest : public testing::TemporaryFolder {
 protected:
  bool NamedBefore(const std::string& path) { return names_.NamedBefore(SameFileKeys(FindOutputTarget(path))); }

  OutputNames names_;
};

TEST_F(OutputNamesTest, OneFileUnderEverySpellingAndManyFilesApart) {
  const std::string here = Folder().string();
  // Far more names than the table starts with, so it grows several times.
  for (int i = 0; i < 20000; ++i) {
    ASSERT_FALSE(NamedBefore(here + "/g-" + std::to_string(i) + ".png")) << i;
  }
  for (int i = 0; i < 20000; i += 997) {
    SCOPED_TRACE(i);
    const std::string name = "g-" + std::to_string(i) + ".png";
    EXPECT_TRUE(NamedBefore(here + "/" + name));
    EXPECT_TRUE(NamedBefore(here + "/./" + name));
    EXPECT_TRUE(NamedBefore(here + "//" + name));
  }
  EXPECT_FALSE(NamedBefore("/no/such/folder/g-1.png"));
  EXPECT_TRUE(NamedBefore("/no/such/folder/../folder/g-1.png"));
}

TEST_F(OutputNamesTest, LinksAndFilesMadeSinceAreTheSameName) {
  namespace fs = std::filesystem;
  std::ofstream(Path("old.png")) << "old";
  fs::create_hard_link(Path("old.png"), Path("hard.png"));
  fs::create_symlink("new.png", Path("dangling.png"));
  fs::create_symlink("old.png", Path("soft.png"));
  EXPECT_FALSE(NamedBefore(Path("old.png")));
  EXPECT_TRUE(NamedBefore(Path("hard.png")));
  EXPECT_TRUE(NamedBefore(Path("soft.png")));
  EXPECT_FALSE(NamedBefore(Path("new.png")));
  // The first run has made it by the time the next line is read.
  std::ofstream(Path("new.png")) << "made";
  EXPECT_TRUE(NamedBefore(Path("dangling.png")));
  EXPECT_TRUE(NamedBefore(Path("./new.png")));
  EXPECT_FALSE(NamedBefore("/dev/null"));
  EXPECT_FALSE(NamedBefore("/dev/null"));
}

}  // namespace
}  // namespace slopewright
