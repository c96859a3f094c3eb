// The known key name nearest to a misspelt one, for the key script's
// "unknown key {Entr}; did you mean {Enter}?": the name of kPcKeys fewest
// single-character edits away (inserts, removals, changes; case does not
// count), the first in the table on a tie. Names too far off to be a slip
// get none: more than one edit, or for names of eight characters or more,
// more than one edit for every four characters.
//   NearestKeyName("entr") -> "Enter", NearestKeyName("Ctrl+Brake") -> "Ctrl+Break",
//   NearestKeyName("Nope") -> none (Home is two edits away)
#pragma once

#include <optional>
#include <string_view>

namespace slopewright {

std::optional<std::string_view> NearestKeyName(std::string_view name);

}  // namespace slopewright
