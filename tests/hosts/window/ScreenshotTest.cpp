/*
 * Checks how the pictures folder is chosen and how a screenshot's file name is built from a time.
 * The folder tests share a fixture that points the environment at an empty temporary home before
 * each test and puts the old values back afterwards. Each test then sets up a single source for
 * the folder and compares the answer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hosts/window/Screenshot.h"
#include "support/TemporaryFolder.h"

namespace slopewright {
namespace {

// Runs with a home folder of its own, so the user's configuration plays no part.
class PicturesFolderTest : public testing::TemporaryFolder {
 protected:
  void SetUp() override {
    TemporaryFolder::SetUp();
    // An ASSERT in the base SetUp only returns from that function, so its failure has to be looked
    // for here.
    if (HasFatalFailure()) return;
    home_ = Folder();
    std::filesystem::create_directories(home_ / ".config");
    Keep("HOME", home_.c_str());
    Keep("XDG_CONFIG_HOME", (home_ / ".config").c_str());
    Keep("XDG_PICTURES_DIR", nullptr);
  }
  void TearDown() override {
    // Restores in saving order, so a name should be kept once per test: a second Keep would save
    // the test's own value, and that would win here.
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    TemporaryFolder::TearDown();
  }
  void Keep(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // Copies the old value before setenv can invalidate getenv's pointer; nullopt records that the
    // variable was unset, which differs from empty.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }

  std::filesystem::path home_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(PicturesFolderTest, NothingConfiguredMeansPicturesInTheHomeFolder) {
  EXPECT_EQ(PicturesFolder(), home_ / "Pictures");
}

TEST_F(PicturesFolderTest, TheEnvironmentNamesTheFolder) {
  // Plain setenv is enough, because SetUp has already saved this variable for TearDown.
  setenv("XDG_PICTURES_DIR", "/tmp/elsewhere", 1);
  EXPECT_EQ(PicturesFolder(), "/tmp/elsewhere");
}

TEST_F(PicturesFolderTest, TheUserDirsFileNamesTheFolder) {
  if (std::system("command -v xdg-user-dir >/dev/null") != 0) GTEST_SKIP() << "xdg-user-dir is not installed";
  // The temporary stream closes at the end of the statement, so the file is complete before
  // PicturesFolder runs.
  std::ofstream(home_ / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EXPECT_EQ(PicturesFolder(), home_ / "Bilder");
}

TEST(ScreenshotName, SortsByTimeAndAvoidsColons) {
  std::tm time{};
  // std::tm counts years from 1900 and months from 0, so 126 and 0 mean January 2026.
  time.tm_year = 2026 - 1900;
  time.tm_mon = 0;
  time.tm_mday = 5;
  time.tm_hour = 9;
  time.tm_min = 3;
  time.tm_sec = 7;
  EXPECT_EQ(ScreenshotName(time), "Slopewright 2026-01-05 09.03.07.png");
}

}  // namespace
}  // namespace slopewright
