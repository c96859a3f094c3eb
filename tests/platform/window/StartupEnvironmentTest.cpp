/*
 * Feeds a table of startup facts to StartupSettings and compares the whole list it returns with
 * either the one bus setting or an empty list.
 */
#include <gtest/gtest.h>

#include "platform/window/StartupEnvironment.h"

namespace slopewright {

// GoogleTest finds this by argument-dependent lookup, so it stands outside the unnamed namespace;
// a failed comparison then shows NAME=value.
void PrintTo(const EnvironmentSetting& setting, std::ostream* out) { *out << setting.name << '=' << setting.value; }

namespace {

const EnvironmentSetting kNoBus{"DBUS_SESSION_BUS_ADDRESS", "disabled:"};

// The bus is turned off only where there is none to find and nothing that
// reads typed text needs one.
TEST(StartupEnvironment, TheBusIsOffOnlyWhereNoneIsFoundOrWanted) {
  struct Case {
    const char* what;
    // The rows fill this by position: a bus address, whether the user's runtime bus is there, the
    // "@im=" text, and SDL's input method.
    StartupFacts facts;
    bool bus_off;
  };
  // clang-format off
  const Case cases[] = {
      {"nothing named",               {},                                                    true},
      {"a bus named",                 {"unix:path=/run/user/1000/bus", false, {}, {}},       false},
      {"the user's runtime bus",      {{}, true, {}, {}},                                    false},
      {"IBus asked for",              {{}, false, "@im=ibus", {}},                           false},
      {"Fcitx asked for",             {{}, false, "@im=fcitx", {}},                          false},
      {"an X input method",           {{}, false, "@im=xim", {}},                            true},
      {"SDL told of an input method", {{}, false, {}, "ibus"},                               false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Where the bus stays on the list must be empty, so an unexpected extra setting fails the case
    // too.
    const std::vector<EnvironmentSetting> expected =
        c.bus_off ? std::vector<EnvironmentSetting>{kNoBus} : std::vector<EnvironmentSetting>{};
    EXPECT_EQ(StartupSettings(c.facts), expected);
  }
}

}  // namespace
}  // namespace slopewright
