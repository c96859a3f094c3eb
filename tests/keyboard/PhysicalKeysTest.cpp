#include <gtest/gtest.h>

#include <set>
#include <string>

#include "keyboard/PcKeys.h"
#include "keyboard/PhysicalKeys.h"

namespace slopewright {
namespace {

// Each host finds a key by one of the two columns, so a repeated usage or
// browser code would make one key shadow another.
TEST(PhysicalKeys, UsagesAndBrowserCodesAreEachListedOnce) {
  std::set<std::uint16_t> usages;
  std::set<std::string_view> codes;
  for (const PhysicalKey& key : kPhysicalKeys) {
    SCOPED_TRACE(std::string(key.dom_code));
    EXPECT_TRUE(usages.insert(key.usage).second);
    EXPECT_TRUE(codes.insert(key.dom_code).second);
    EXPECT_EQ(UsageOfDomCode(key.dom_code), key.usage);
  }
  EXPECT_EQ(UsageOfDomCode("Space"), 0);
  EXPECT_EQ(UsageOfDomCode("keya"), 0);
}

// A misspelt name would make its key silently type nothing.
TEST(PhysicalKeys, NamesAreKeysThePcHas) {
  for (const PhysicalKey& key : kPhysicalKeys) {
    SCOPED_TRACE(std::string(key.dom_code));
    switch (key.role) {
      case KeyRole::kNamed:
        EXPECT_TRUE(FindPcKey(key.name));
        break;
      case KeyRole::kKeypad:
        EXPECT_TRUE(key.name.empty() || FindPcKey(key.name));
        break;
      case KeyRole::kLetter:
        EXPECT_TRUE(FindPcKey("Alt+" + std::string(key.name)));
        EXPECT_TRUE(FindPcKey("Ctrl+" + std::string(key.name)));
        break;
      case KeyRole::kDigit:
        EXPECT_TRUE(FindPcKey("Alt+" + std::string(key.name)));
        break;
      case KeyRole::kSymbol:
        EXPECT_TRUE(FindPcKey("Ctrl+" + std::string(key.name)));
        break;
      case KeyRole::kBreak:
      case KeyRole::kPrintScreen:
        EXPECT_TRUE(key.name.empty());
        break;
    }
  }
}

}  // namespace
}  // namespace slopewright
