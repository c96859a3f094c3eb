#include "trace/Trace.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "text/CodePage437.h"

namespace slopewright {

namespace {

// Each code page 437 character as the UTF-8 bytes a trace writes for it
// (one to three: every character of the page is in the first 64 Ki).
struct Utf8Bytes {
  std::array<char, 3> bytes;
  std::uint8_t length;
};

constexpr Utf8Bytes EncodeOne(char32_t c) {
  if (c < 0x80) return {{static_cast<char>(c), 0, 0}, 1};
  if (c < 0x800) return {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0}, 2};
  return {{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
           static_cast<char>(0x80 | (c & 0x3F))},
          3};
}

constexpr std::array<Utf8Bytes, 256> MakeUtf8Table() {
  std::array<Utf8Bytes, 256> table{};
  for (std::size_t code = 0; code < table.size(); ++code) table[code] = EncodeOne(kCodePage437[code]);
  return table;
}

constexpr std::array<Utf8Bytes, 256> kCodePage437Utf8 = MakeUtf8Table();
static_assert(kCodePage437Utf8[0x82].length == 2 && kCodePage437Utf8[0xB0].length == 3);

// A byte that stands for itself in the trace's text.
constexpr bool IsPlainAscii(std::uint8_t code) { return code >= 0x20 && code < 0x7F && code != '"' && code != '\\'; }

void AppendNumber(std::string& line, long long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  line.append(digits, end);
}

}  // namespace

Trace::Record::Record(Trace& trace, std::string_view op)
    : trace_(trace), line_(trace.LineBuffer()), line_start_(line_.size()) {
  line_ += "{\"op\":\"";
  line_ += op;
  line_ += '"';
}

Trace::Record::~Record() {
  line_ += "}\n";
  trace_.Finish(line_start_);
}

void Trace::Finish(std::size_t line_start) {
  if (!sink_) return;
  // The line is cleared even when the sink throws, so the buffer holds one
  // line at most.
  struct ClearLine {
    std::string& line;
    ~ClearLine() { line.clear(); }
  } clear{line_};
  sink_(std::string_view(line_).substr(line_start));
}

Trace::Record& Trace::Record::Key(std::string_view name) {
  // ,"name": in one append: the names are the program's own few words.
  char key[64];
  if (name.size() + 4 <= sizeof key) {
    key[0] = ',';
    key[1] = '"';
    std::memcpy(key + 2, name.data(), name.size());
    key[name.size() + 2] = '"';
    key[name.size() + 3] = ':';
    line_.append(key, name.size() + 4);
  } else {
    line_.append(",\"").append(name).append("\":");
  }
  return *this;
}

Trace::Record& Trace::Record::Number(std::string_view name, long long value) {
  Key(name);
  AppendNumber(line_, value);
  return *this;
}

Trace::Record& Trace::Record::Flag(std::string_view name, bool value) {
  Key(name);
  line_ += value ? "true" : "false";
  return *this;
}

Trace::Record& Trace::Record::Text(std::string_view name, std::string_view code_page_437) {
  Key(name);
  line_ += '"';
  const std::size_t length = code_page_437.size();
  for (std::size_t at = 0; at < length; ++at) {
    // Printable ASCII but the quote and the backslash is itself in UTF-8 and
    // in JSON, and most text is nothing else: a run of it goes in at once.
    std::size_t plain = at;
    while (plain < length && IsPlainAscii(static_cast<std::uint8_t>(code_page_437[plain]))) ++plain;
    line_.append(code_page_437.data() + at, plain - at);
    if (plain == length) break;
    at = plain;
    const auto code = static_cast<std::uint8_t>(code_page_437[at]);
    if (code == '"' || code == '\\') {
      line_ += '\\';
      line_ += static_cast<char>(code);
    } else if (code < 0x20) {
      // Control codes stay control codes in the trace, so a reader sees what was typed.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", code);
      line_ += escape;
    } else {
      const Utf8Bytes& utf8 = kCodePage437Utf8[code];
      line_.append(utf8.bytes.data(), utf8.length);
    }
  }
  line_ += '"';
  return *this;
}

Trace::Record& Trace::Record::Numbers(std::string_view name, std::span<const std::uint8_t> values) {
  Key(name);
  line_ += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) line_ += ',';
    AppendNumber(line_, values[i]);
  }
  line_ += ']';
  return *this;
}

}  // namespace slopewright
