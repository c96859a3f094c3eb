/*
 * Disables the D-Bus session bus for this process when there is no sign of a bus or of an input
 * method needing one. ApplyStartupEnvironment gathers the facts, StartupSettings decides from them
 * alone, and setenv applies the result, which only later reads of the environment see.
 */
#include "platform/window/StartupEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace slopewright {

namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to the empty string counts as unset.
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

// Whether an input method that is reached over the session bus is asked for.
bool WantsBusInputMethod(const StartupFacts& facts) {
  if (facts.sdl_input_method) return true;
  const std::string& modifiers = facts.input_method_modifiers.value_or("");
  return modifiers.find("@im=ibus") != std::string::npos || modifiers.find("@im=fcitx") != std::string::npos;
}

}  // namespace

std::vector<EnvironmentSetting> StartupSettings(const StartupFacts& facts) {
  std::vector<EnvironmentSetting> settings;
  if (!facts.session_bus_address && !facts.runtime_bus_exists && !WantsBusInputMethod(facts)) {
    settings.push_back({"DBUS_SESSION_BUS_ADDRESS", "disabled:"});
  }
  return settings;
}

void ApplyStartupEnvironment() {
  StartupFacts facts;
  facts.session_bus_address = Variable("DBUS_SESSION_BUS_ADDRESS");
  if (const std::optional<std::string> runtime = Variable("XDG_RUNTIME_DIR")) {
    std::error_code error;
    // With the error code, a failed check yields false instead of throwing.
    facts.runtime_bus_exists = std::filesystem::exists(std::filesystem::path(*runtime) / "bus", error);
  }
  facts.input_method_modifiers = Variable("XMODIFIERS");
  facts.sdl_input_method = Variable("SDL_IM_MODULE");
  for (const EnvironmentSetting& setting : StartupSettings(facts)) {
    // Overwriting matters: an address that is set but empty was taken as absent and must still be
    // replaced.
    setenv(setting.name.c_str(), setting.value.c_str(), 1);
  }
}

}  // namespace slopewright
