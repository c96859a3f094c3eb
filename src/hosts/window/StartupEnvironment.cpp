/*
 * Decides which environment variables to set before the window system starts, then sets them. The
 * work is split in two: ApplyStartupEnvironment gathers facts from the environment and the file
 * system, and StartupSettings turns them into a list without touching either. The list is then
 * applied in order, with a directory made before the variable that names it is set.
 */
#include "hosts/window/StartupEnvironment.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace slopewright {

namespace {

// A variable set to the empty string counts as unset, so an empty DISPLAY means no X11.
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

// Makes the folder and those above it as needed, for this user alone.
bool MakePrivateFolder(const std::string& folder) {
  std::error_code error;
  // True only when something was created, so a folder that was already there keeps its
  // permissions.
  if (std::filesystem::create_directories(folder, error)) {
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
  }
  // Since an existing folder also gives false above, success is judged by what is there now.
  return std::filesystem::is_directory(folder, error);
}

// Whether an input method that is reached over the session bus is asked for.
bool WantsBusInputMethod(const StartupFacts& facts) {
  if (facts.sdl_input_method) return true;
  const std::string& modifiers = facts.input_method_modifiers.value_or("");
  // Searched for anywhere in the value, so "@im=fcitx5" counts as well.
  return modifiers.find("@im=ibus") != std::string::npos || modifiers.find("@im=fcitx") != std::string::npos;
}

// Where the compose table's cache goes, or nothing where the X library's
// own choice stands or it keeps none.
std::optional<std::string> ComposeCacheFolder(const StartupFacts& facts) {
  if (!facts.x11 || facts.root || facts.compose_cache || facts.home_compose_cache_exists) return std::nullopt;
  // Only an absolute XDG_CACHE_HOME counts.
  std::filesystem::path cache_home;
  // A relative value falls through to HOME: with "cache" and a HOME of /home/me the result is
  // /home/me/.cache/slopewright/compose.
  if (facts.cache_home && std::filesystem::path(*facts.cache_home).is_absolute()) {
    cache_home = *facts.cache_home;
  } else if (facts.home) {
    cache_home = std::filesystem::path(*facts.home) / ".cache";
  } else {
    return std::nullopt;
  }
  return (cache_home / "slopewright" / "compose").string();
}

}  // namespace

std::vector<EnvironmentSetting> StartupSettings(const StartupFacts& facts) {
  std::vector<EnvironmentSetting> settings;
  if (!facts.session_bus_address && !facts.runtime_bus_exists && !WantsBusInputMethod(facts)) {
    settings.push_back({"DBUS_SESSION_BUS_ADDRESS", "disabled:"});
  }
  if (const std::optional<std::string> folder = ComposeCacheFolder(facts)) {
    settings.push_back({"XCOMPOSECACHE", *folder, SettingKind::kDirectory});
  }
  return settings;
}

// setenv must not run while another thread reads the environment, so call this before any thread
// is started.
void ApplyStartupEnvironment() {
  StartupFacts facts;
  facts.session_bus_address = Variable("DBUS_SESSION_BUS_ADDRESS");
  if (const std::optional<std::string> runtime = Variable("XDG_RUNTIME_DIR")) {
    std::error_code error;
    // With an error code the check does not throw; a path that cannot be examined counts as no
    // bus.
    facts.runtime_bus_exists = std::filesystem::exists(std::filesystem::path(*runtime) / "bus", error);
  }
  facts.input_method_modifiers = Variable("XMODIFIERS");
  facts.sdl_input_method = Variable("SDL_IM_MODULE");
  facts.x11 = Variable("DISPLAY").has_value();
  facts.root = geteuid() == 0;
  facts.compose_cache = Variable("XCOMPOSECACHE");
  facts.home = Variable("HOME");
  facts.cache_home = Variable("XDG_CACHE_HOME");
  if (facts.home) {
    std::error_code error;
    facts.home_compose_cache_exists =
        std::filesystem::exists(std::filesystem::path(*facts.home) / ".compose-cache", error);
  }
  for (const EnvironmentSetting& setting : StartupSettings(facts)) {
    // Skips only this setting; the others are still made.
    if (setting.kind == SettingKind::kDirectory && !MakePrivateFolder(setting.value)) continue;
    // Overwriting replaces at most an empty value, since StartupSettings leaves out a variable
    // that already holds text.
    setenv(setting.name.c_str(), setting.value.c_str(), 1);
  }
}

}  // namespace slopewright
