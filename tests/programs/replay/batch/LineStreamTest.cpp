// Reading a list line by line in pieces: lines that cross the pieces the
// input is read in, lines cut at the limit with the rest skipped however
// far it goes (but not without end), and the last line without its line
// feed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "replay/batch/LineStream.h"

namespace slopewright {
namespace {

struct ReadLine {
  std::string text;
  std::size_t number;
  bool too_long;
  bool operator==(const ReadLine&) const = default;
};

std::vector<ReadLine> ReadLines(const std::string& input, std::size_t limit) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  std::fwrite(input.data(), 1, input.size(), file);
  std::fflush(file);
  std::rewind(file);
  LineStream stream(fileno(file), limit, 1 << 20);
  std::vector<ReadLine> lines;
  while (auto line = stream.Next()) lines.push_back({std::string(line->text), line->number, line->too_long});
  EXPECT_EQ(stream.Error(), "");
  std::fclose(file);
  return lines;
}

struct StreamCase {
  const char* corner;
  std::string input;
  std::size_t limit;
  std::vector<ReadLine> lines;
};

TEST(LineStream, GivesEachLineWhateverThePiecesAre) {
  const std::string piece_and_more(64 * 1024 + 10, 'p');
  const std::string far_past(300 * 1024, 'x');
  // clang-format off
  const StreamCase cases[] = {
      {"Plain",               "a\nbc\n",                         10, {{"a", 1, false}, {"bc", 2, false}}},
      {"EmptyLinesCount",     "\n\nz\n",                         10, {{"", 1, false}, {"", 2, false}, {"z", 3, false}}},
      {"NoFinalLineFeed",     "a\nlast",                         10, {{"a", 1, false}, {"last", 2, false}}},
      {"Empty",               "",                                10, {}},
      {"ExactlyTheLimit",     "0123456789\nn\n",                 10, {{"0123456789", 1, false}, {"n", 2, false}}},
      {"OnePastTheLimit",     "0123456789A\nn\n",                10, {{"0123456789", 1, true}, {"n", 2, false}}},
      {"AcrossPieces",        piece_and_more + "\nn\n",          1 << 20, {{piece_and_more, 1, false}, {"n", 2, false}}},
      {"CutFarPastPieces",    "ab" + far_past + "\nn\n",         10, {{"abxxxxxxxx", 1, true}, {"n", 2, false}}},
      {"CutAtTheEnd",         "ab" + far_past,                   10, {{"abxxxxxxxx", 1, true}}},
  };
  // clang-format on
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.corner);
    EXPECT_EQ(ReadLines(c.input, c.limit), c.lines);
  }
}

// A line whose line feed does not come within the give-up length ends the
// reading with an error, after the lines before it; one that comes just in
// time is a line too long like any other.
TEST(LineStream, AnEndlessLineEndsTheReading) {
  const std::size_t give_up = 3 << 20;
  for (const std::size_t length : {give_up - 100, give_up + (1 << 20)}) {
    SCOPED_TRACE(length);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::string input = "first\n" + std::string(length, 'z') + "\nlast\n";
    std::fwrite(input.data(), 1, input.size(), file);
    std::fflush(file);
    std::rewind(file);
    LineStream stream(fileno(file), 10, give_up);
    std::vector<std::string> lines;
    while (auto line = stream.Next()) lines.emplace_back(line->text);
    if (length < give_up) {
      EXPECT_EQ(lines, (std::vector<std::string>{"first", "zzzzzzzzzz", "last"}));
      EXPECT_EQ(stream.Error(), "");
    } else {
      EXPECT_EQ(lines, std::vector<std::string>{"first"});
      EXPECT_EQ(stream.Error(), "line 2 has no line feed within 3 MiB");
    }
    std::fclose(file);
  }
}

}  // namespace
}  // namespace slopewright
