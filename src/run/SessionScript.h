// The key script of a whole run for the common cases, so a user gives the
// numbers and not the keys: a blank for each key the program waits for
// before its menu (the title, the opening credits), the mode's key, each
// number followed by Enter, and a blank for each key the graph stays for
// (two in the Coordinates mode, one in the Equation mode), after which the
// run ends with status 0. The program itself says how many keys those are.
//   CoordinatesSession("1,2,4,3") -> "  c1\n2\n4\n3\n  "
#pragma once

#include <string>
#include <string_view>

namespace slopewright {

struct SessionScript {
  std::string script;
  std::string error;  // why the numbers give no script; empty when they do
};

// For "X1,Y1,X2,Y2"; each number is typed as written.
SessionScript CoordinatesSession(std::string_view numbers);

// For "RISE,RUN,INTERCEPT".
SessionScript EquationSession(std::string_view numbers);

}  // namespace slopewright
