// The names a batch has written: every spelling of one file is one name,
// through the table's growth, and no two files are taken for one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "replay/batch/OutputNames.h"

namespace slopewright {
namespace {

TEST(OutputNames, OneFileUnderEverySpellingAndManyFilesApart) {
  OutputNames names;
  const std::string here = std::filesystem::current_path().string();
  // Far more names than the table starts with, so it grows several times.
  for (int i = 0; i < 20000; ++i) {
    ASSERT_FALSE(names.NamedBefore("g-" + std::to_string(i) + ".png")) << i;
  }
  for (int i = 0; i < 20000; i += 997) {
    SCOPED_TRACE(i);
    const std::string name = "g-" + std::to_string(i) + ".png";
    EXPECT_TRUE(names.NamedBefore(name));
    EXPECT_TRUE(names.NamedBefore("./" + name));
    EXPECT_TRUE(names.NamedBefore(here + "/" + name));
  }
  EXPECT_FALSE(names.NamedBefore("/no/such/folder/g-1.png"));
  EXPECT_TRUE(names.NamedBefore("/no/such/folder/../folder/g-1.png"));
}

}  // namespace
}  // namespace slopewright
