/*
 * Turns the text of a key script into the list of key presses to feed a run. The parser takes one
 * decoded character at a time from a reader that tracks line and column, and maps it to a key
 * directly, through the code page, or through the name between braces. The first fault ends the
 * parse and discards the keys gathered so far.
 */
#include "replay/KeyScript.h"

#include <charconv>
#include <optional>

#include "platform/CodePage437.h"

namespace slopewright {

namespace {

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kTab = 9;

// Walks the script one UTF-8 character at a time, keeping the position.
class ScriptReader {
 public:
  explicit ScriptReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ >= text_.size(); }
  // Call only when AtEnd() is false; the same holds for Next().
  char PeekByte() const { return text_[at_]; }
  int Line() const { return line_; }
  int Column() const { return column_; }

  // The next character, or nullopt for a malformed UTF-8 sequence.
  std::optional<char32_t> Next() {
    const auto lead = static_cast<unsigned char>(text_[at_]);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at_ + static_cast<std::size_t>(length) > text_.size()) return std::nullopt;
    // The mask keeps the lead byte's payload bits. For C3 A9 it is 0x1F, leaving 3; then (3 << 6)
    // | 0x29 gives 0xE9, an e with an acute accent.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
      const auto byte = static_cast<unsigned char>(text_[at_ + static_cast<std::size_t>(i)]);
      if ((byte & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (byte & 0x3F);
    }
    // Reached only once the whole sequence has been checked, so a malformed one leaves the
    // position where it was.
    at_ += static_cast<std::size_t>(length);
    if (c == '\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
    return c;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
  int column_ = 1;
};

std::optional<KeyPress> NamedKey(std::string_view name) {
  if (name.size() > 1 && name[0] == '#') {
    unsigned value = 0;
    const char* end = name.data() + name.size();
    auto [stop, error] = std::from_chars(name.data() + 1, end, value);
    // Digits must fill the rest of the name, so {#67} gives code 67 while {#6x} is refused; above
    // 255 the value would not fit the key's single byte.
    if (error != std::errc{} || stop != end || value > 255) return std::nullopt;
    return KeyPress{PcKeyKind::kCharacter, static_cast<std::uint8_t>(value)};
  }
  if (auto key = FindPcKey(name)) return KeyPress{key->kind, key->code};
  return std::nullopt;
}

}  // namespace

std::string KeyScriptError::Describe() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

std::variant<std::vector<KeyPress>, KeyScriptError> ParseKeyScript(std::string_view script) {
  std::vector<KeyPress> keys;
  ScriptReader reader(script);
  while (!reader.AtEnd()) {
    // Taken before the character is read, so a fault found further on, such as a missing '}',
    // still points to where the item began.
    const int line = reader.Line();
    const int column = reader.Column();
    auto fault = [&](std::string message) { return KeyScriptError{line, column, std::move(message)}; };
    const std::optional<char32_t> c = reader.Next();
    if (!c) return fault("not valid UTF-8");
    if (*c == '\r') {
      // A carriage return and line feed together are one Enter, not two.
      if (!reader.AtEnd() && reader.PeekByte() == '\n') reader.Next();
      keys.push_back({PcKeyKind::kCharacter, kEnter});
    } else if (*c == '\n') {
      keys.push_back({PcKeyKind::kCharacter, kEnter});
    } else if (*c == '\t') {
      keys.push_back({PcKeyKind::kCharacter, kTab});
    } else if (*c == '}') {
      if (reader.AtEnd() || reader.PeekByte() != '}') return fault("a lone '}' (write }} for a brace)");
      reader.Next();
      keys.push_back({PcKeyKind::kCharacter, '}'});
    } else if (*c == '{') {
      if (!reader.AtEnd() && reader.PeekByte() == '{') {
        reader.Next();
        keys.push_back({PcKeyKind::kCharacter, '{'});
        continue;
      }
      std::string name;
      bool closed = false;
      while (!reader.AtEnd()) {
        if (reader.PeekByte() == '}') {
          reader.Next();
          closed = true;
          break;
        }
        // A new brace or a line break means the name was never closed; stopping here keeps it from
        // swallowing the rest of the script.
        if (reader.PeekByte() == '{' || reader.PeekByte() == '\n') break;
        const int inside_line = reader.Line();
        const int inside_column = reader.Column();
        // A bad byte does not advance the reader, so it must end the parse here.
        const std::optional<char32_t> inside = reader.Next();
        if (!inside) return KeyScriptError{inside_line, inside_column, "not valid UTF-8"};
        AppendUtf8(name, *inside);
      }
      if (!closed) return fault("'{' without its '}' (write {{ for a brace)");
      const std::optional<KeyPress> key = NamedKey(name);
      if (!key) return fault("unknown key {" + name + "}");
      keys.push_back(*key);
    } else {
      const std::optional<std::uint8_t> byte = CodePage437Byte(*c);
      if (!byte) {
        std::string shown;
        AppendUtf8(shown, *c);
        return fault("'" + shown + "' has no code page 437 code (use {#N} for a raw code)");
      }
      keys.push_back({PcKeyKind::kCharacter, *byte});
    }
  }
  return keys;
}

}  // namespace slopewright
