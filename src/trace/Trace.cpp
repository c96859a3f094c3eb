#include "trace/Trace.h"

#include <cstdio>

#include "text/CodePage437.h"
#include "text/Utf8.h"

namespace slopewright {

Trace::Record::Record(Trace& trace, std::string_view op) : trace_(trace) {
  line_ = "{\"op\":\"";
  line_ += op;
  line_ += '"';
}

Trace::Record::~Record() {
  line_ += "}\n";
  trace_.Append(line_);
}

void Trace::Append(std::string_view line) {
  if (sink_) {
    sink_(line);
  } else {
    lines_ += line;
  }
}

Trace::Record& Trace::Record::Key(std::string_view name) {
  line_ += ",\"";
  line_ += name;
  line_ += "\":";
  return *this;
}

Trace::Record& Trace::Record::Number(std::string_view name, long long value) {
  Key(name);
  line_ += std::to_string(value);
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
  for (char byte : code_page_437) {
    auto code = static_cast<std::uint8_t>(byte);
    if (code == '"' || code == '\\') {
      line_ += '\\';
      line_ += static_cast<char>(code);
    } else if (code < 0x20) {
      // Control codes stay control codes in the trace, so a reader sees what was typed.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", code);
      line_ += escape;
    } else {
      AppendUtf8(line_, kCodePage437[code]);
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
    line_ += std::to_string(values[i]);
  }
  line_ += ']';
  return *this;
}

}  // namespace slopewright
