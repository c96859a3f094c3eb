#include "keyboard/NearestKeyName.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <vector>

#include "keyboard/PcKeys.h"

namespace slopewright {

namespace {

// Longer names are no key's slip; they are not compared at all.
constexpr std::size_t kLongestCompared = 64;

char Folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Levenshtein distance, ignoring case, over one row of the table.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t change = diagonal + (Folded(a[i - 1]) == Folded(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, change});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::optional<std::string_view> NearestKeyName(std::string_view name) {
  if (name.empty() || name.size() > kLongestCompared) return std::nullopt;
  // One slip in a short name, one more for every four characters of a long
  // one: "Entr" is Enter, "Nope" is no key (Home is two edits away).
  const std::size_t allowed = std::max<std::size_t>(1, name.size() / 4);
  std::optional<std::string_view> nearest;
  std::size_t best = allowed + 1;
  for (const PcKey& key : kPcKeys) {
    const std::size_t distance = EditDistance(name, key.name);
    if (distance < best) {
      best = distance;
      nearest = key.name;
    }
  }
  return nearest;
}

}  // namespace slopewright
