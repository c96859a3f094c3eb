// Every check site has a FailureLocation of its own, so a run-time error
// message tells where the run stopped. The sites are collected from the
// table's header text as well as from its constants, so a site added to the
// header without being listed here is still checked, and noticed.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ending/FailureSites.h"

namespace slopewright {
namespace {

// Checks the failure-site table from two sides: a list of its constants kept by hand, and the
// hexadecimal pairs found by scanning the header's text. The first test catches two names that
// share a location; the second catches a pair written twice or one that the list lacks.
// ListedSites builds the list afresh for each test, so the tests share no state.
struct NamedSite {
  std::string name;
  FailureLocation location;
};

std::vector<NamedSite> ListedSites() {
  std::vector<NamedSite> listed = {
      {"kStoreTypedNumber", sites::kStoreTypedNumber},
      {"kMalformedNumber", sites::kMalformedNumber},
      {"kStoreRise", sites::kStoreRise},
      {"kStoreRun", sites::kStoreRun},
      {"kSlopeDivision", sites::kSlopeDivision},
      {"kStoreSlope", sites::kStoreSlope},
      {"kStoreCoordinatesAx", sites::kStoreCoordinatesAx},
      {"kStoreCoordinatesBx", sites::kStoreCoordinatesBx},
      {"kStoreCoordinatesAy", sites::kStoreCoordinatesAy},
      {"kStoreCoordinatesBy", sites::kStoreCoordinatesBy},
      {"kStoreIntercept", sites::kStoreIntercept},
      {"kStoreEquationAx", sites::kStoreEquationAx},
      {"kStoreEquationBx", sites::kStoreEquationBx},
      {"kStoreEquationAy", sites::kStoreEquationAy},
      {"kStoreEquationBy", sites::kStoreEquationBy},
      {"kStoreSweepBx", sites::kStoreSweepBx},
      {"kStoreSweepBy", sites::kStoreSweepBy},
      {"kStoreSweepAx", sites::kStoreSweepAx},
      {"kStoreSweepAy", sites::kStoreSweepAy},
  };
  const char* coordinate[] = {"ax", "ay", "bx", "by"};
  // Each pass adds four entries, a conversion and a range site for both lines, so four passes add
  // 16. Index i must mean the same coordinate here as in the tables, or a failure would name the
  // wrong one.
  for (std::size_t i = 0; i < 4; ++i) {
    listed.push_back({std::string("kSeedLine conversion ") + coordinate[i], sites::kSeedLine[i].conversion});
    listed.push_back({std::string("kSeedLine range ") + coordinate[i], sites::kSeedLine[i].range});
    listed.push_back({std::string("kSweepLine conversion ") + coordinate[i], sites::kSweepLine[i].conversion});
    listed.push_back({std::string("kSweepLine range ") + coordinate[i], sites::kSweepLine[i].range});
  }
  return listed;
}

// Every "{0x...., 0x....}" pair written in the header.
std::vector<std::pair<unsigned, unsigned>> PairsInHeader() {
  const std::string path = std::string(SLOPEWRIGHT_TEST_DATA_DIR) + "/../../src/ending/FailureSites.h";
  std::ifstream in(path);
  // A failed open does not stop here: the text stays empty, no pair is found, and the caller's
  // check for an empty result ends the test.
  EXPECT_TRUE(in) << path;
  std::stringstream text;
  text << in.rdbuf();
  const std::string source = text.str();
  // Blanks and line breaks are allowed around the numbers, and the groups leave out the 0x:
  // {0x0001, 0x0143} gives "0001" and "0143", read below in base 16 as 1 and 323.
  const std::regex pair(R"(\{\s*0x([0-9A-Fa-f]+)\s*,\s*0x([0-9A-Fa-f]+)\s*\})");
  std::vector<std::pair<unsigned, unsigned>> pairs;
  // The iterator refers to both the text and the pattern without copying them, so both are named
  // variables that outlive the loop.
  for (auto it = std::sregex_iterator(source.begin(), source.end(), pair); it != std::sregex_iterator(); ++it) {
    pairs.push_back({static_cast<unsigned>(std::stoul((*it)[1], nullptr, 16)),
                     static_cast<unsigned>(std::stoul((*it)[2], nullptr, 16))});
  }
  return pairs;
}

TEST(FailureSites, EverySiteHasItsOwnLocation) {
  std::map<std::pair<unsigned, unsigned>, std::string> seen;
  for (const NamedSite& site : ListedSites()) {
    const std::pair<unsigned, unsigned> key{site.location.segment, site.location.offset};
    // When the key is taken, emplace keeps the earlier entry and returns it, so the message can
    // name both sites.
    const auto [at, inserted] = seen.emplace(key, site.name);
    EXPECT_TRUE(inserted) << site.name << " shares its location with " << at->second;
  }
}

TEST(FailureSites, EveryLocationWrittenInTheTableIsUniqueAndListedHere) {
  std::set<std::pair<unsigned, unsigned>> listed;
  for (const NamedSite& site : ListedSites()) listed.insert({site.location.segment, site.location.offset});
  const std::vector<std::pair<unsigned, unsigned>> written = PairsInHeader();
  // With no pairs the loop below would check nothing and the test would pass.
  ASSERT_FALSE(written.empty());
  std::set<std::pair<unsigned, unsigned>> once;
  for (const auto& [segment, offset] : written) {
    EXPECT_TRUE(once.insert({segment, offset}).second)
        << std::hex << segment << ":" << offset << " is written twice in FailureSites.h";
    EXPECT_TRUE(listed.contains({segment, offset}))
        << std::hex << segment << ":" << offset << " is in FailureSites.h but not in this test's list";
  }
}

}  // namespace
}  // namespace slopewright
