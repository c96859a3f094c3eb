/*
 * Checks in a real folder that WriteWholeFile either puts the complete file in place or returns a
 * reason. Every test starts from a folder made by SetUp, makes the call, then compares the
 * returned text (empty on success) and usually the names Files finds there. TearDown deletes the
 * folder, so no test sees another's files.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/window/OutputFile.h"

namespace slopewright {
namespace {

class OutputFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("slopewright-output-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename());
    return names;
  }

  std::filesystem::path folder_;
};

const std::vector<std::uint8_t> kBytes(5000, 0x5A);

TEST_F(OutputFileTest, WritesTheWholeFileAndReplacesAnOldOne) {
  std::ofstream(folder_ / "picture.png") << "old";
  EXPECT_EQ(WriteWholeFile(folder_ / "picture.png", kBytes), "");
  std::ifstream file(folder_ / "picture.png", std::ios::binary);
  const std::vector<char> read((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(read.size(), kBytes.size());
  EXPECT_EQ(Files(), std::vector<std::string>{"picture.png"});
}

TEST_F(OutputFileTest, AMissingFolderIsReported) {
  EXPECT_EQ(WriteWholeFile(folder_ / "missing" / "picture.png", kBytes), "No such file or directory");
  EXPECT_TRUE(Files().empty());
}

// A file size limit fails the write part-way, as a full disk does: the
// reason is given and nothing is left, under either name.
TEST_F(OutputFileTest, AWriteThatFailsPartWayLeavesNoFile) {
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process; while it is ignored, a write past the limit fails with
  // EFBIG instead, and that is the text expected below.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit drops, so the process may raise it again afterwards. At 1000 it is below
  // the 5000 bytes of kBytes.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string error = WriteWholeFile(folder_ / "picture.png", kBytes);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(error, "File too large");
  EXPECT_TRUE(Files().empty());
}

}  // namespace
}  // namespace slopewright
