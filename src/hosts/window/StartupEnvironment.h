// Settings the window program makes in its own environment before the
// window system starts, each one only where it leaves the keys, the typed
// text and the pictures as they would be without it, so that starting does
// less.
//
// No session message bus: with none named (DBUS_SESSION_BUS_ADDRESS unset)
// and none at $XDG_RUNTIME_DIR/bus, the bus library would start a helper
// process to find or launch one tied to the display, which costs a process
// at every start and, where it succeeds, leaves a bus daemon running for a
// bus that holds nothing the window uses. The window then says there is no
// bus ("disabled:"). Left alone when XMODIFIERS asks for an input method
// that is reached over the bus (IBus, Fcitx) or SDL_IM_MODULE names one.
//
// A cache of the compose table: on X11 the input method reads the locale's
// compose table (dead keys, the Compose key), half a megabyte of text, at
// every start. The X library keeps the table it has read in a cache
// directory named by XCOMPOSECACHE (see Compose(5)) and checks it against
// the table's file; the window names $XDG_CACHE_HOME/slopewright/compose
// (~/.cache/slopewright/compose), made if missing. Left alone when
// XCOMPOSECACHE is set, when ~/.compose-cache (the library's own choice)
// exists, without X11, and for root, for whom the library keeps no cache of
// its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace slopewright {

// What the settings depend on; unset variables are nothing.
struct StartupFacts {
  std::optional<std::string> session_bus_address;     // DBUS_SESSION_BUS_ADDRESS
  bool runtime_bus_exists = false;                    // $XDG_RUNTIME_DIR/bus
  std::optional<std::string> input_method_modifiers;  // XMODIFIERS
  std::optional<std::string> sdl_input_method;        // SDL_IM_MODULE
  bool x11 = false;                                   // DISPLAY
  bool root = false;                                  // the effective user
  std::optional<std::string> compose_cache;           // XCOMPOSECACHE
  std::optional<std::string> home;                    // HOME
  std::optional<std::string> cache_home;              // XDG_CACHE_HOME
  bool home_compose_cache_exists = false;             // ~/.compose-cache
};

// A variable to set; a kDirectory value is a directory, made first, and the
// variable is set only if that succeeds.
enum class SettingKind : std::uint8_t { kText, kDirectory };

struct EnvironmentSetting {
  std::string name;
  std::string value;
  SettingKind kind = SettingKind::kText;
  friend bool operator==(const EnvironmentSetting&, const EnvironmentSetting&) = default;
};

// The settings these facts call for, in the order they are made.
std::vector<EnvironmentSetting> StartupSettings(const StartupFacts& facts);

// Reads the facts from this process's environment and files and makes the
// settings; call before SDL starts.
void ApplyStartupEnvironment();

}  // namespace slopewright
