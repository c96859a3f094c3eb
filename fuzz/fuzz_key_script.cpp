// Fuzzes the key-script parser with arbitrary bytes. A script
// that parses is written back in the plainest form ({#N} for every code,
// {Name} for the rest) and must parse to the same keys; an error must name
// a position inside the script. WriteKeyScript's form must read back too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "keyboard/KeyScript.h"

using namespace slopewright;

namespace {

std::string Rewrite(const std::vector<KeyPress>& keys) {
  std::string script;
  for (const KeyPress& key : keys) {
    if (key.kind == PcKeyKind::kCharacter) {
      script += "{#" + std::to_string(key.code) + "}";
      continue;
    }
    const std::optional<PcKey> named = FindPcKey(key.kind, key.code);
    if (!named) __builtin_trap();  // the parser makes no key without a name
    script += "{" + std::string(named->name) + "}";
  }
  return script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  const auto parsed = ParseKeyScript(script);
  if (const auto* error = std::get_if<KeyScriptError>(&parsed)) {
    if (error->line < 1 || error->column < 1 || error->message.empty()) __builtin_trap();
    if (static_cast<std::size_t>(error->line) > size + 1 || static_cast<std::size_t>(error->column) > size + 1) {
      __builtin_trap();
    }
    (void)error->Describe();
    return 0;
  }
  const auto& keys = std::get<std::vector<KeyPress>>(parsed);
  if (keys.size() > size) __builtin_trap();  // every key takes at least one byte
  const auto again = ParseKeyScript(Rewrite(keys));
  const auto* keys_again = std::get_if<std::vector<KeyPress>>(&again);
  if (keys_again == nullptr || *keys_again != keys) __builtin_trap();
  // The recorder's writing reads back as the same keys too.
  const auto written = ParseKeyScript(WriteKeyScript(keys));
  const auto* keys_written = std::get_if<std::vector<KeyPress>>(&written);
  if (keys_written == nullptr || *keys_written != keys) __builtin_trap();
  return 0;
}
