// Output files appear under their name complete or not at all: write
// failures at any step are reported with the file and the system's reason,
// and no temporary file stays behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/OutputFile.h"
#include "support/TemporaryFolder.h"

namespace slopewright {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public testing::TemporaryFolder {
 protected:
  // The names in the folder, so a test sees any temporary file left.
  std::vector<std::string> Names() const { return NamesInFolder(Folder()); }
};

TEST_F(OutputFileTest, CompleteFileTakesItsNameOnlyAtCommit) {
  OutputFile file(Path("a.txt"));
  file.Write(std::string_view("hello "));
  file.Write(std::string(100000, 'x'));  // more than the buffer holds
  EXPECT_FALSE(fs::exists(Path("a.txt")));
  EXPECT_EQ(file.Commit(), std::nullopt);
  EXPECT_EQ(Read(Path("a.txt")), "hello " + std::string(100000, 'x'));
  EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
}

TEST_F(OutputFileTest, ReplacingKeepsTheOldFileUntilTheNewOneIsWhole) {
  std::ofstream(Path("a.txt")) << "old";
  {
    OutputFile abandoned(Path("a.txt"));
    abandoned.Write(std::string_view("new"));
  }  // never committed
  EXPECT_EQ(Read(Path("a.txt")), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
  const std::vector<std::uint8_t> bytes{'n', 'e', 'w'};
  EXPECT_EQ(WriteOutputFile(Path("a.txt"), bytes), std::nullopt);
  EXPECT_EQ(Read(Path("a.txt")), "new");
}

TEST_F(OutputFileTest, KeepingRefusesATakenName) {
  std::ofstream(Path("a.png")) << "old";
  const std::vector<std::uint8_t> bytes{'n', 'e', 'w'};
  const auto error = WriteOutputFile(Path("a.png"), bytes, OutputFile::Existing::kKeep);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Describe(), "cannot write " + Path("a.png").string() + ": File exists");
  EXPECT_EQ(Read(Path("a.png")), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"a.png"});
  EXPECT_EQ(WriteOutputFile(Path("b.png"), bytes, OutputFile::Existing::kKeep), std::nullopt);
  EXPECT_EQ(Read(Path("b.png")), "new");
}

struct LinkCase {
  const char* corner;
  std::string link_to;  // what the link "out" holds
  std::string written;  // the file that takes the bytes, relative to the folder
};

// A link is followed to the file it names, which is created if missing,
// as the shell's redirection does; the link itself stays.
TEST_F(OutputFileTest, ALinkIsWrittenAtTheFileItNames) {
  fs::create_directories(Path("sub"));
  // clang-format off
  const LinkCase cases[] = {
      {"ToAFile",          "target.txt",     "target.txt"},
      {"Dangling",         "sub/new.txt",    "sub/new.txt"},
      {"ThroughTwoLinks",  "hop",            "sub/far.txt"},
  };
  // clang-format on
  std::ofstream(Path("target.txt")) << "old";
  fs::create_symlink("sub/far.txt", Path("hop"));
  const std::vector<std::uint8_t> bytes{'n', 'e', 'w'};
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.corner);
    fs::remove(Path("out"));
    fs::create_symlink(c.link_to, Path("out"));
    EXPECT_EQ(WriteOutputFile(Path("out"), bytes), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(Path("out")));
    EXPECT_EQ(Read(Path(c.written)), "new");
  }
}

// A new file gets 0666 less the umask; a replaced file keeps its bits, also
// those the umask would take away.
TEST_F(OutputFileTest, PermissionBitsAreTheNewFilesOrTheReplacedOnes) {
  const mode_t mask = umask(0);
  umask(mask);
  struct Case {
    const char* name;
    int existing;  // -1: no file there
    mode_t expected;
  };
  const Case cases[] = {
      {"new", -1, static_cast<mode_t>(0666 & ~mask)},
      {"world-writable", 0666, 0666},
      {"private", 0600, 0600},
      {"executable", 0755, 0755},
      {"read-only", 0444, 0444},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path(c.name);
    if (c.existing >= 0) {
      std::ofstream(path) << "old";
      fs::permissions(path, static_cast<fs::perms>(c.existing));
    }
    const std::vector<std::uint8_t> bytes{'n', 'e', 'w'};
    ASSERT_EQ(WriteOutputFile(path, bytes), std::nullopt);
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(static_cast<mode_t>(fs::status(path).permissions()), c.expected);
  }
}

// What a signal handler calls before the program ends: every open output's
// temporary file goes, and the names stay as they were.
TEST_F(OutputFileTest, TemporaryFilesOfOpenOutputsCanBeRemovedAtOnce) {
  std::ofstream(Path("a.txt")) << "old";
  OutputFile replacing(Path("a.txt"));
  OutputFile fresh(Path("b.txt"));
  replacing.Write(std::string_view("new"));
  EXPECT_EQ(Names().size(), 3u);  // a.txt and two temporary files
  OutputFile::RemoveTemporaryFiles();
  EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(Read(Path("a.txt")), "old");
}

struct FailureCase {
  const char* corner;
  std::string path;
  std::string reason;
};

TEST_F(OutputFileTest, FailuresNameTheFileAndTheReason) {
  fs::create_directories(Path("folder"));
  // clang-format off
  const FailureCase cases[] = {
      {"FullDevice",     "/dev/full",               "No space left on device"},
      {"MissingFolder",  Path("missing/a.png"),     "No such file or directory"},
      {"Folder",         Path("folder"),            "Is a directory"},
      {"EmptyName",      "",                        "the file name is empty"},
  };
  // clang-format on
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.corner);
    OutputFile file(c.path);
    file.Write(std::string_view("a few bytes"));
    const auto error = file.Commit();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->path, c.path);
    EXPECT_EQ(error->reason, c.reason);
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"folder"});
  EXPECT_TRUE(fs::is_empty(Path("folder")));
}

TEST_F(OutputFileTest, AnUnwritableFolderIsReported) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder, so there is no unwritable one to try";
  fs::create_directories(Path("locked"));
  fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  const std::vector<std::uint8_t> bytes{'x'};
  const auto error = WriteOutputFile(Path("locked/a.png"), bytes);
  fs::permissions(Path("locked"), fs::perms::owner_all);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->reason, "Permission denied");
}

}  // namespace
}  // namespace slopewright
