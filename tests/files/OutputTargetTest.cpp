// Where an output name leads, before anything is opened: descriptor names
// (and links to them) are their descriptors, the tool's own descriptors
// are not the user's to name, links are followed to a file or a new name,
// and what is neither a file nor a folder is a stream. Same-file keys tie
// every name of one file together, and leave the null device out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/OutputTarget.h"
#include "support/TemporaryFolder.h"

namespace slopewright {
namespace {

namespace fs = std::filesystem;
using Kind = OutputTarget::Kind;

class OutputTargetTest : public testing::TemporaryFolder {};

struct TargetCase {
  const char* corner;
  std::string name;  // "$D/" stands for the test's folder
  Kind kind;
  int descriptor;        // kDescriptor
  std::string path_end;  // kFile, kStream: how the name after links ends
  int error;             // kFailed
};

TEST_F(OutputTargetTest, EachNameLeadsWhereItNames) {
  const std::string d = Folder().string();
  std::ofstream(Path("old.png")) << "old";
  fs::create_symlink("old.png", Path("soft.png"));
  fs::create_symlink("sub/new.png", Path("dangling.png"));
  fs::create_symlink("/dev/stdout", Path("out.link"));
  fs::create_symlink(Path("out.link"), Path("link-to-link"));
  fs::create_symlink("b", Path("a"));
  fs::create_symlink("a", Path("b"));
  fs::create_directories(Path("folder"));
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
  // A descriptor the process opened for itself, close-on-exec as all of the
  // tool's are, and one inherited the way a shell's 3>file gives it.
  const int own = open(Path("old.png").c_str(), O_RDONLY | O_CLOEXEC);
  const int given = open(Path("old.png").c_str(), O_RDONLY);
  ASSERT_GE(own, 0);
  ASSERT_GE(given, 0);
  // clang-format off
  const TargetCase cases[] = {
      {"StandardOutput",        "/dev/stdout",                        Kind::kDescriptor, 1, "", 0},
      {"StandardError",         "/dev/stderr",                        Kind::kDescriptor, 2, "", 0},
      {"ProcSelf",              "/proc/self/fd/1",                    Kind::kDescriptor, 1, "", 0},
      {"DevFd",                 "/dev/fd/" + std::to_string(given),   Kind::kDescriptor, given, "", 0},
      {"ThreadSelf",            "/proc/thread-self/fd/1",             Kind::kDescriptor, 1, "", 0},
      {"LinkToOne",             "$D/out.link",                        Kind::kDescriptor, 1, "", 0},
      {"LinkToALinkToOne",      "$D/link-to-link",                    Kind::kDescriptor, 1, "", 0},
      {"TheToolsOwn",           "/dev/fd/" + std::to_string(own),     Kind::kFailed, -1, "", EBADF},
      {"NotOpen",               "/dev/fd/987654",                     Kind::kFailed, -1, "", EBADF},
      {"TooManyDigits",         "/dev/fd/12345678901",                Kind::kFile, -1, "/dev/fd/12345678901", 0},
      {"AFileNamedLikeAStream", "$D/stdout",                          Kind::kFile, -1, "/stdout", 0},
      {"RegularFile",           "$D/old.png",                         Kind::kFile, -1, "/old.png", 0},
      {"LinkToAFile",           "$D/soft.png",                        Kind::kFile, -1, "/old.png", 0},
      {"DanglingLink",          "$D/dangling.png",                    Kind::kFile, -1, "/sub/new.png", 0},
      {"NewName",               "$D/new.png",                         Kind::kFile, -1, "/new.png", 0},
      {"Fifo",                  "$D/fifo",                            Kind::kStream, -1, "/fifo", 0},
      {"Device",                "/dev/full",                          Kind::kStream, -1, "/dev/full", 0},
      {"Folder",                "$D/folder",                          Kind::kFolder, -1, "/folder", 0},
      {"LoopOfLinks",           "$D/a",                               Kind::kFailed, -1, "", ELOOP},
      {"Empty",                 "",                                   Kind::kFailed, -1, "", ENOENT},
  };
  // clang-format on
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.corner);
    std::string name = c.name;
    if (name.starts_with("$D")) name.replace(0, 2, d);
    const OutputTarget target = FindOutputTarget(name);
    EXPECT_EQ(target.kind, c.kind);
    if (c.kind == Kind::kDescriptor) {
      EXPECT_EQ(target.descriptor, c.descriptor);
    }
    if (c.kind == Kind::kFailed) {
      EXPECT_EQ(target.error, c.error);
    }
    if (!c.path_end.empty()) {
      EXPECT_TRUE(target.path.ends_with(c.path_end)) << target.path;
    }
  }
  close(own);
  close(given);
}

TEST_F(OutputTargetTest, EveryNameOfOneFileSharesAKey) {
  const auto keys = [](const fs::path& path) { return SameFileKeys(FindOutputTarget(path.string())); };
  std::ofstream(Path("a.png")) << "a";
  fs::create_hard_link(Path("a.png"), Path("hard.png"));
  fs::create_symlink("a.png", Path("soft.png"));
  fs::create_symlink("new.png", Path("to-new.png"));
  EXPECT_TRUE(ShareAKey(keys(Path("a.png")), keys(Path("hard.png"))));
  EXPECT_TRUE(ShareAKey(keys(Path("a.png")), keys(Path("soft.png"))));
  EXPECT_TRUE(ShareAKey(keys(Path("a.png")), keys(Folder() / "." / "a.png")));
  EXPECT_TRUE(ShareAKey(keys(Path("new.png")), keys(Path("to-new.png"))));
  EXPECT_FALSE(ShareAKey(keys(Path("a.png")), keys(Path("new.png"))));
  // A file made since it was looked up is still the same name.
  const auto before = keys(Path("new.png"));
  std::ofstream(Path("new.png")) << "made";
  EXPECT_TRUE(ShareAKey(before, keys(Path("new.png"))));
  // The null device may be named any number of times.
  EXPECT_TRUE(keys("/dev/null").empty());
  EXPECT_FALSE(SameFileKeyOfDescriptor(-1).has_value());
}

}  // namespace
}  // namespace slopewright
