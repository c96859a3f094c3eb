#include <gtest/gtest.h>

#include "hosts/window/StartupEnvironment.h"

namespace slopewright {

void PrintTo(const EnvironmentSetting& setting, std::ostream* out) {
  *out << setting.name << '=' << setting.value << (setting.kind == SettingKind::kDirectory ? " (a folder)" : "");
}

namespace {

const EnvironmentSetting kNoBus{"DBUS_SESSION_BUS_ADDRESS", "disabled:"};

// Nothing known (no variables set, no files), then `change`.
template <typename Change>
StartupFacts With(Change change) {
  StartupFacts facts;
  change(facts);
  return facts;
}

// The bus is turned off only where there is none to find and nothing that
// reads typed text needs one.
TEST(StartupEnvironment, TheBusIsOffOnlyWhereNoneIsFoundOrWanted) {
  struct Case {
    const char* what;
    StartupFacts facts;
    bool bus_off;
  };
  // clang-format off
  const Case cases[] = {
      {"nothing named",               {},                                                                           true},
      {"a bus named",                 With([](StartupFacts& f) { f.session_bus_address = "unix:path=/run/bus"; }), false},
      {"the user's runtime bus",      With([](StartupFacts& f) { f.runtime_bus_exists = true; }),                   false},
      {"IBus asked for",              With([](StartupFacts& f) { f.input_method_modifiers = "@im=ibus"; }),         false},
      {"Fcitx asked for",             With([](StartupFacts& f) { f.input_method_modifiers = "@im=fcitx"; }),        false},
      {"an X input method",           With([](StartupFacts& f) { f.input_method_modifiers = "@im=xim"; }),          true},
      {"SDL told of an input method", With([](StartupFacts& f) { f.sdl_input_method = "ibus"; }),                   false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<EnvironmentSetting> expected =
        c.bus_off ? std::vector<EnvironmentSetting>{kNoBus} : std::vector<EnvironmentSetting>{};
    EXPECT_EQ(StartupSettings(c.facts), expected);
  }
}

// The compose table's cache goes under the user's cache folder, unless the
// X library already has a cache of its own or would not use one.
TEST(StartupEnvironment, TheComposeCacheGoesWhereTheUserKeepsCaches) {
  struct Case {
    const char* what;
    StartupFacts facts;
    std::optional<std::string> folder;
  };
  // A user's X session with a bus, home in /home/ada.
  const auto session = [](auto change) {
    return With([&change](StartupFacts& f) {
      f.session_bus_address = "unix:path=/run/bus";
      f.x11 = true;
      f.home = "/home/ada";
      change(f);
    });
  };
  const std::string in_home = "/home/ada/.cache/slopewright/compose";
  // clang-format off
  const Case cases[] = {
      {"under HOME",                session([](StartupFacts&) {}),                                         in_home},
      {"under XDG_CACHE_HOME",      session([](StartupFacts& f) { f.cache_home = "/var/tmp/ada"; }),       "/var/tmp/ada/slopewright/compose"},
      {"a relative XDG_CACHE_HOME", session([](StartupFacts& f) { f.cache_home = "cache"; }),              in_home},
      {"XCOMPOSECACHE chosen",      session([](StartupFacts& f) { f.compose_cache = "/c"; }),              std::nullopt},
      {"~/.compose-cache there",    session([](StartupFacts& f) { f.home_compose_cache_exists = true; }),  std::nullopt},
      {"root",                      session([](StartupFacts& f) { f.root = true; }),                       std::nullopt},
      {"no X11",                    session([](StartupFacts& f) { f.x11 = false; }),                       std::nullopt},
      {"no HOME",                   session([](StartupFacts& f) { f.home.reset(); }),                      std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<EnvironmentSetting> expected;
    if (c.folder) expected.push_back({"XCOMPOSECACHE", *c.folder, SettingKind::kDirectory});
    EXPECT_EQ(StartupSettings(c.facts), expected);
  }
}

}  // namespace
}  // namespace slopewright
