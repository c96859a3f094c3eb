// What the text after a batch line's tab holds, as --lines names it: a key
// script ("keys", the default), the numbers of a Coordinates run
// ("points": X1,Y1,X2,Y2) or of an Equation run ("equation":
// RISE,RUN,INTERCEPT). Numbers are typed as --points and --equation type
// them, so a number the program cannot read gets its run-time error, and
// their lines' pictures are the graph unless --png-at says otherwise.
//   KeysOfLine(kPoints, "1,2,4,3") -> the keys of --points 1,2,4,3
//   KeysOfLine(kPoints, "1,2,4")   -> "give 4 numbers separated by commas ..."
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "keyboard/PcKeys.h"
#include "run/PictureMoment.h"

namespace slopewright {

enum class LineContent : std::uint8_t { kKeys, kPoints, kEquation };

// "keys", "points" or "equation".
std::optional<LineContent> LineContentNamed(std::string_view name);

// What a line of this content holds after its tab, for messages: "the key
// script", "the points", "the equation".
std::string_view LineContentNoun(LineContent content);

// The picture a line's run writes when --png-at is not given.
PictureMoment DefaultPictureMoment(LineContent content);

// The keys of the run that `text` (after the tab) describes, or why it
// describes none (a bad key script, the wrong count of numbers).
std::variant<std::vector<KeyPress>, std::string> KeysOfLine(LineContent content, std::string_view text);

}  // namespace slopewright
