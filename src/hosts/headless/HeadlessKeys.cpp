#include "hosts/headless/HeadlessKeys.h"

#include <utility>
#include <variant>

namespace slopewright {

HeadlessKeys HeadlessKeys::OfCheckedScript(std::string script, std::size_t count) {
  HeadlessKeys keys;
  keys.script_ = std::move(script);
  keys.script_left_ = count;
  return keys;
}

std::optional<KeyPress> HeadlessKeys::Take() {
  if (script_.empty()) {
    if (next_ == list_.size()) return std::nullopt;
    return list_[next_++];
  }
  if (script_left_ == 0) return std::nullopt;
  auto next = NextScriptKey(script_, place_);
  // The script was checked whole: a fault cannot come, but if it did, the
  // keys would simply have run out there.
  const std::optional<KeyPress>* key = std::get_if<std::optional<KeyPress>>(&next);
  if (!key || !*key) {
    script_left_ = 0;
    return std::nullopt;
  }
  --script_left_;
  return **key;
}

}  // namespace slopewright
