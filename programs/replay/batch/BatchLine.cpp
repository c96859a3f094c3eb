#include "replay/batch/BatchLine.h"

#include <algorithm>
#include <string>

namespace slopewright {

namespace {

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

BatchLine ReadBatchLine(std::string_view line, std::string_view holds) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (line.empty() || line.front() == '#') return {};
  BatchLine read;
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos) {
    read.kind = BatchLine::Kind::kMalformed;
    read.output = line;
    read.fault = "no tab between the output file and " + std::string(holds);
    return read;
  }
  read.output = line.substr(0, tab);
  read.script = line.substr(tab + 1);
  // A file name with a control character in it is almost surely a broken
  // line, and a NUL would cut the name the system sees.
  if (read.output.empty()) {
    read.kind = BatchLine::Kind::kMalformed;
    read.fault = "the output file name before the tab is empty";
  } else if (std::any_of(read.output.begin(), read.output.end(), IsControl)) {
    read.kind = BatchLine::Kind::kMalformed;
    read.fault = "the output file name holds a control character";
  } else {
    read.kind = BatchLine::Kind::kRun;
  }
  return read;
}

}  // namespace slopewright
