// A test fixture with a folder of its own: made fresh under the system's
// temporary folder (TMPDIR, else /tmp) before each test, with a name no
// other test or build running at the same time can have, and removed with
// everything in it afterwards, folders a test left unwritable included.
// Derive a fixture from it; one that needs a SetUp or TearDown of its own
// calls this one's first.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace slopewright::testing {

class TemporaryFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name in the folder's, so a folder left behind tells whose it was.
    std::string name = std::string("slopewright-") + test->test_suite_name() + "-" + test->name() + "-";
    for (char& c : name) {
      if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '-';
    }
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / (name + "XXXXXX")).string();
    if (error) pattern = "/tmp/" + name + "XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "cannot make a folder like " << pattern;
    folder_ = pattern;
  }

  void TearDown() override {
    if (folder_.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
    if (!error) return;
    // A folder the test made unwritable or unreadable keeps what is in it.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, error);
    for (auto it = std::filesystem::recursive_directory_iterator(folder_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (it->is_directory(error)) std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, error);
    }
    std::filesystem::remove_all(folder_, error);
    EXPECT_FALSE(error) << "cannot remove " << folder_ << ": " << error.message();
  }

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path Path(std::string_view name) const { return folder_ / name; }

  // The whole of a file, as bytes.
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The names in a folder, sorted, so a test sees any file left behind.
  static std::vector<std::string> NamesInFolder(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Writes `text` to the file `name` in the folder and gives its path.
  std::filesystem::path Write(std::string_view name, std::string_view text) const {
    const std::filesystem::path path = Path(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

 private:
  std::filesystem::path folder_;
};

}  // namespace slopewright::testing
