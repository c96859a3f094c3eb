// The scripts of --points and --equation answer exactly the waits the
// program has: with all of a session's keys the run ends normally and uses
// every one; one key fewer and it stops at its last wait, after the graph.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/Program.h"
#include "files/StrokeFontFile.h"
#include "keyboard/KeyScript.h"
#include "run/Replay.h"
#include "run/SessionScript.h"

namespace slopewright {
namespace {

std::vector<KeyPress> KeysOf(const std::string& script) {
  auto keys = ParseKeyScript(script);
  if (auto* parsed = std::get_if<std::vector<KeyPress>>(&keys)) return *parsed;
  ADD_FAILURE() << "bad key script: " << std::get<KeyScriptError>(keys).Describe();
  return {};
}

TEST(SessionScript, TypesExactlyTheKeysTheRunWaitsFor) {
  struct Case {
    const char* what;
    SessionScript session;
    std::string script;
  };
  const Case cases[] = {
      {"points", CoordinatesSession("1,2,4,3"), "  c1\n2\n4\n3\n  "},
      {"equation", EquationSession("-1.5,2,3"), "  e-1.5\n2\n3\n "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.session.error, "");
    EXPECT_EQ(c.session.script, c.script);
    std::vector<KeyPress> keys = KeysOf(c.session.script);

    HeadlessHost host(keys, HeadlessHost::Display::kPresent);
    Screen screen;
    EXPECT_EQ(RunProgram(host, screen, nullptr, LoadGothicFont), 0);
    EXPECT_EQ(host.KeysLeft(), 0u);

    keys.pop_back();
    ReplayRequest short_of_one;
    short_of_one.keys = keys;
    short_of_one.keep_trace = false;
    const ReplayResult stopped = Replay(std::move(short_of_one));
    EXPECT_TRUE(stopped.keys_ran_out);
    ASSERT_TRUE(stopped.stopped_at.has_value());
    EXPECT_EQ(stopped.stopped_at->place, WaitPlace::kAfterGraph);
  }
}

}  // namespace
}  // namespace slopewright
