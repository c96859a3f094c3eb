/*
 * A short linear search turns a name into its moment; the match is exact and case-sensitive, and
 * an unknown name gives nullopt.
 */
#include "run/PictureMoment.h"

#include <utility>

namespace slopewright {

namespace {

constexpr std::pair<std::string_view, PictureMoment> kMomentNames[] = {
    {"end", PictureMoment::kEnd},
    {"graph", PictureMoment::kGraph},
};

}  // namespace

std::optional<PictureMoment> PictureMomentNamed(std::string_view name) {
  for (const auto& [named, moment] : kMomentNames) {
    if (named == name) return moment;
  }
  return std::nullopt;
}

}  // namespace slopewright
