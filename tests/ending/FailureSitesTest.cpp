// The table of check sites: a run-time error message tells where the run
// stopped only if no two sites share a location, and a location of 0000:0000
// would look like one that was never set.
#include <gtest/gtest.h>

#include <map>
#include <string_view>
#include <utility>

#include "ending/FailureSites.h"

namespace slopewright {
namespace {

using sites::kAllSites;
using sites::NamedSite;

TEST(FailureSites, EverySiteHasALocationOfItsOwn) {
  std::map<std::pair<unsigned, unsigned>, std::string_view> seen;
  for (const NamedSite& site : kAllSites) {
    const auto [at, inserted] = seen.emplace(std::pair{site.location.segment, site.location.offset}, site.name);
    EXPECT_TRUE(inserted) << site.name << " shares its location with " << at->second;
  }
}

TEST(FailureSites, NoLocationIsLeftAtZero) {
  for (const NamedSite& site : kAllSites) {
    EXPECT_NE(site.location, FailureLocation{}) << site.name;
  }
}

TEST(FailureSites, NamesAreUnique) {
  std::map<std::string_view, int> uses;
  for (const NamedSite& site : kAllSites) EXPECT_EQ(++uses[site.name], 1) << site.name;
}

}  // namespace
}  // namespace slopewright
