// Text a one-line message quotes (a command-line argument, a file name):
// control bytes as \xNN, so a message stays one printable line; every other
// byte as it is.
//   ShownText("a\nb") -> "a\x0Ab"
#pragma once

#include <string>
#include <string_view>

namespace slopewright {

std::string ShownText(std::string_view text);

}  // namespace slopewright
