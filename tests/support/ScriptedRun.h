// Whole runs in tests: a replay request typing the keys of a script.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <variant>
#include <vector>

#include "keyboard/KeyScript.h"
#include "run/Replay.h"

namespace slopewright::testing {

// The request for a run typing `script`; a malformed script fails the test
// and types nothing. Set the request's other fields before replaying it.
inline ReplayRequest ScriptedRequest(std::string_view script) {
  auto keys = ParseKeyScript(script);
  ReplayRequest request;
  if (auto* parsed = std::get_if<std::vector<KeyPress>>(&keys)) {
    request.keys = std::move(*parsed);
  } else {
    ADD_FAILURE() << "bad key script: " << std::get<KeyScriptError>(keys).Describe();
  }
  return request;
}

inline ReplayResult ReplayScript(std::string_view script) { return Replay(ScriptedRequest(script)); }

}  // namespace slopewright::testing
