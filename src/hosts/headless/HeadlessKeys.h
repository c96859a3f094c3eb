// The keys a headless run types, one at each key wait that blocks: a list
// of presses, or the text of a key script checked whole beforehand and read
// a press at a time as they are typed. A long script is so held once, as
// its text (a byte or so a press), not as its text and a list of presses
// besides (two bytes each).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "keyboard/KeyScript.h"
#include "keyboard/PcKeys.h"

namespace slopewright {

class HeadlessKeys {
 public:
  HeadlessKeys() = default;
  // A list is the common case, so a list converts.
  HeadlessKeys(std::vector<KeyPress> keys) : list_(std::move(keys)) {}  // NOLINT(google-explicit-constructor)

  // The `count` presses of `script`, which CountKeyScript found well formed
  // with that count.
  static HeadlessKeys OfCheckedScript(std::string script, std::size_t count);

  // The next press, taken; nothing when none is left.
  std::optional<KeyPress> Take();
  std::size_t Left() const { return script_.empty() ? list_.size() - next_ : script_left_; }

 private:
  std::vector<KeyPress> list_;
  std::size_t next_ = 0;
  // A checked script, where its reading has got to, and its presses left.
  std::string script_;
  KeyScriptPlace place_;
  std::size_t script_left_ = 0;
};

}  // namespace slopewright
