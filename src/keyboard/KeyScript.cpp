/*
 * Translates between a text script and key presses. NextScriptKey is the only parser: it reads one
 * key through a ScriptReader, which advances the caller's KeyScriptPlace so that the next call
 * resumes there. ParseKeyScript and CountKeyScript both start from a fresh place and call it until
 * it yields an empty optional or an error, so they accept the same scripts. WriteKeyScript goes
 * the other way, from presses to text.
 */
#include "keyboard/KeyScript.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "keyboard/NearestKeyName.h"
#include "text/CodePage437.h"
#include "text/Utf8.h"

namespace slopewright {

namespace {

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kTab = 9;

// Walks the script one UTF-8 character at a time from `place`, which it
// moves along.
class ScriptReader {
 public:
  ScriptReader(std::string_view text, KeyScriptPlace& place) : text_(text), place_(place) {}

  bool AtEnd() const { return place_.at >= text_.size(); }
  // Call only when AtEnd is false. Comparing one byte with an ASCII character is sound in UTF-8,
  // where every byte of a longer sequence is 0x80 or above.
  char PeekByte() const { return text_[place_.at]; }
  int Line() const { return place_.line; }
  int Column() const { return place_.column; }

  // The next character, or nullopt for a malformed UTF-8 sequence, which is
  // left unread.
  std::optional<char32_t> Next() {
    const Utf8Character next = DecodeUtf8(text_.substr(place_.at));
    // Returns before the place moves, so a caller that loops must stop here or it would meet the
    // same byte again.
    if (!next.character) return std::nullopt;
    place_.at += next.length;
    if (*next.character == '\n') {
      ++place_.line;
      place_.column = 1;
    } else {
      // Columns count characters, not bytes, so an accented letter of two bytes moves the column
      // by one.
      ++place_.column;
    }
    return next.character;
  }

 private:
  std::string_view text_;
  KeyScriptPlace& place_;
};

// A character as a message shows it: itself, or U+XXXX for a control code.
void AppendShown(std::string& out, char32_t character) {
  if (character < 0x20 || character == 0x7F || (character >= 0x80 && character < 0xA0)) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    out += code;
  } else {
    AppendUtf8(out, character);
  }
}

struct NamedKeyResult {
  std::optional<KeyPress> key;
  std::string fault;  // why there is no key
};

// `name` is the text looked up; `shown` is the same text with control codes spelled out, used only
// in messages.
NamedKeyResult NamedKey(std::string_view name, const std::string& shown) {
  // The size test keeps "{}" from reading a missing first character, and sends "{#}" to the lookup
  // by name.
  if (name.size() > 1 && name[0] == '#') {
    unsigned value = 0;
    const char* end = name.data() + name.size();
    auto [stop, error] = std::from_chars(name.data() + 1, end, value);
    // On overflow from_chars still moves past all the digits, so {#99999999999} goes on to the
    // range message, while {#12x} stops at the x and is refused here.
    if (stop != end || (error != std::errc{} && error != std::errc::result_out_of_range)) {
      return {std::nullopt, "{" + shown + "} is not a code (write {#N} with N from 0 to 255)"};
    }
    // An overflow leaves value at 0, which would pass the size test alone, so the error is tested
    // too.
    if (error == std::errc::result_out_of_range || value > 255) {
      return {std::nullopt, "the code in {" + shown + "} is out of range (0 to 255)"};
    }
    return {KeyPress{PcKeyKind::kCharacter, static_cast<std::uint8_t>(value)}, {}};
  }
  if (auto key = FindPcKey(name)) return {KeyPress{key->kind, key->code}, {}};
  std::string fault = "unknown key {" + shown + "}";
  if (auto nearest = NearestKeyName(name)) fault += "; did you mean {" + std::string(*nearest) + "}?";
  return {std::nullopt, fault};
}

}  // namespace

std::string KeyScriptError::Describe() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

// Three outcomes: a key, an empty optional at the end of the script, or an error. After an error
// the place may already have moved past part of the faulty text.
std::variant<std::optional<KeyPress>, KeyScriptError> NextScriptKey(std::string_view script, KeyScriptPlace& place) {
  ScriptReader reader(script, place);
  if (reader.AtEnd()) return std::nullopt;
  // Taken before anything is read, so a fault in a braced name is reported at its opening brace.
  const int line = reader.Line();
  const int column = reader.Column();
  auto fault = [&](std::string message) { return KeyScriptError{line, column, std::move(message)}; };
  const std::optional<char32_t> c = reader.Next();
  if (!c) return fault("not valid UTF-8");
  if (*c == '\r') {
    // A carriage return and line feed together make one Enter; either alone makes one as well.
    if (!reader.AtEnd() && reader.PeekByte() == '\n') reader.Next();
    return KeyPress{PcKeyKind::kCharacter, kEnter};
  }
  if (*c == '\n') return KeyPress{PcKeyKind::kCharacter, kEnter};
  if (*c == '\t') return KeyPress{PcKeyKind::kCharacter, kTab};
  if (*c == '}') {
    if (reader.AtEnd() || reader.PeekByte() != '}') return fault("a lone '}' (write }} for a brace)");
    reader.Next();
    return KeyPress{PcKeyKind::kCharacter, '}'};
  }
  if (*c == '{') {
    // A doubled brace is tested before a name is collected, so "{{" is a literal brace and never
    // opens a name.
    if (!reader.AtEnd() && reader.PeekByte() == '{') {
      reader.Next();
      return KeyPress{PcKeyKind::kCharacter, '{'};
    }
    std::string name;
    std::string shown;
    bool closed = false;
    while (!reader.AtEnd()) {
      if (reader.PeekByte() == '}') {
        reader.Next();
        closed = true;
        break;
      }
      // Stopping here without consuming keeps a forgotten '}' from swallowing the following lines:
      // the fault names the unclosed brace instead.
      if (reader.PeekByte() == '{' || reader.PeekByte() == '\n') break;
      const int inside_line = reader.Line();
      const int inside_column = reader.Column();
      // A bad byte does not advance the reader, so it must end the parse here.
      const std::optional<char32_t> inside = reader.Next();
      // Reported at the bad byte itself, not at the opening brace as the other faults in a name
      // are.
      if (!inside) return KeyScriptError{inside_line, inside_column, "not valid UTF-8"};
      AppendUtf8(name, *inside);
      AppendShown(shown, *inside);
    }
    if (!closed) return fault("'{' without its '}' (write {{ for a brace)");
    NamedKeyResult key = NamedKey(name, shown);
    if (!key.key) return fault(std::move(key.fault));
    return *key.key;
  }
  const std::optional<std::uint8_t> byte = CodePage437Byte(*c);
  if (!byte) {
    std::string shown;
    AppendShown(shown, *c);
    return fault("'" + shown + "' has no code page 437 code (use {#N} for a raw code)");
  }
  return KeyPress{PcKeyKind::kCharacter, *byte};
}

std::variant<std::vector<KeyPress>, KeyScriptError> ParseKeyScript(std::string_view script) {
  std::vector<KeyPress> keys;
  KeyScriptPlace place;
  while (true) {
    auto next = NextScriptKey(script, place);
    // The keys gathered so far are dropped: a script is accepted whole or not at all.
    if (auto* error = std::get_if<KeyScriptError>(&next)) return std::move(*error);
    const std::optional<KeyPress> key = std::get<std::optional<KeyPress>>(next);
    if (!key) return keys;
    keys.push_back(*key);
  }
}

// Gives the size of the list ParseKeyScript would return, or the same error, without storing the
// keys.
std::variant<std::size_t, KeyScriptError> CountKeyScript(std::string_view script) {
  std::size_t count = 0;
  KeyScriptPlace place;
  while (true) {
    auto next = NextScriptKey(script, place);
    if (auto* error = std::get_if<KeyScriptError>(&next)) return std::move(*error);
    if (!std::get<std::optional<KeyPress>>(next)) return count;
    ++count;
  }
}

std::string WriteKeyScript(std::span<const KeyPress> keys) {
  std::string script;
  for (const KeyPress& key : keys) {
    if (key.kind == PcKeyKind::kCharacter) {
      const std::uint8_t code = key.code;
      if (code == kEnter) {
        script += '\n';
      } else if (code == '{' || code == '}') {
        // Doubled, as NextScriptKey reads a single brace as the start of a name or a fault.
        script.append(2, static_cast<char>(code));
      } else if (code >= 0x20 && code != 0x7F && code != 0xFF) {
        // Printable: ASCII as itself, the rest as its code page 437 character.
        // (0x7F and 0xFF, the house and the no-break space, are easily misread.)
        AppendUtf8(script, kCodePage437[code]);
      } else if (std::optional<PcKey> named = FindPcKey(key.kind, code)) {
        script.append("{").append(named->name).append("}");
      } else {
        // A code with neither a plain character nor a name is written by number, a form
        // NextScriptKey accepts for any value from 0 to 255.
        script.append("{#").append(std::to_string(code)).append("}");
      }
      continue;
    }
    if (std::optional<PcKey> named = FindPcKey(key.kind, key.code)) {
      script.append("{").append(named->name).append("}");
    } else {
      // With no name for the key, this falls back to two codes, which read back as two character
      // presses, 0 and then the code, instead of one press of this kind.
      script.append("{#0}{#").append(std::to_string(key.code)).append("}");
    }
  }
  return script;
}

}  // namespace slopewright
