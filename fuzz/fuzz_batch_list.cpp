// Fuzzes the batch list's reader: the input is a list, read by LineStream
// (with a small line limit and give-up length, so the cut and skipped lines
// and the endless line are reached) and each line by ReadBatchLine. Reading
// must finish without a crash and hold what the batch relies on: lines
// numbered one after another, none longer than the limit or holding a line
// feed, a line to run split at its first tab with a name that is neither
// empty nor holds a control character, and a fault named for a malformed
// one.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "replay/batch/BatchLine.h"
#include "replay/batch/LineContent.h"
#include "replay/batch/LineStream.h"

using namespace slopewright;

namespace {
constexpr std::size_t kLimit = 64;
constexpr std::size_t kGiveUp = 1024;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int list = memfd_create("list", MFD_CLOEXEC);
  if (list < 0) return 0;
  if (size > 0 && write(list, data, size) != static_cast<ssize_t>(size)) __builtin_trap();
  lseek(list, 0, SEEK_SET);

  const std::size_t line_feeds = static_cast<std::size_t>(std::count(data, data + size, '\n'));
  LineStream lines(list, kLimit, kGiveUp);
  std::size_t expected_number = 1;
  while (const auto line = lines.Next()) {
    if (line->number != expected_number++) __builtin_trap();
    if (line->text.size() > kLimit || line->text.find('\n') != std::string_view::npos) __builtin_trap();
    if (line->number > line_feeds + 1) __builtin_trap();
    const BatchLine read = ReadBatchLine(line->text, LineContentNoun(LineContent::kKeys));
    switch (read.kind) {
      case BatchLine::Kind::kSkipped:
        break;
      case BatchLine::Kind::kMalformed:
        if (read.fault.empty()) __builtin_trap();
        break;
      case BatchLine::Kind::kRun: {
        if (read.output.empty() || read.output.find('\t') != std::string_view::npos) __builtin_trap();
        if (std::any_of(read.output.begin(), read.output.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
          __builtin_trap();
        }
        // The name and the script are the line's two parts either side of its first tab.
        if (read.output.data() != line->text.data() ||
            read.script.data() != read.output.data() + read.output.size() + 1) {
          __builtin_trap();
        }
        break;
      }
    }
  }
  // Only an endless line ends the reading with an error (a memory file reads without fail).
  if (!lines.Error().empty() && lines.Error().find("has no line feed within") == std::string::npos) __builtin_trap();
  close(list);
  return 0;
}
