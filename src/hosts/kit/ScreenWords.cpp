/*
 * Keeps a model of the words now on the screen and reads them out as UTF-8 lines from top to
 * bottom. Apply follows the drawing events in order and updates two stores: `texts_`, strings at
 * pixel positions, and `rows_`, the character grid. Lines merges both by pixel position and
 * changes neither.
 */
#include "hosts/kit/ScreenWords.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "text/CodePage437.h"
#include "text/Utf8.h"

namespace slopewright {

namespace {

constexpr int kColumns = TextGrid::kColumns;
constexpr int kRows = TextGrid::kRows;
constexpr int kCellHeight = TextGrid::kCellHeight;
constexpr int kTextGridBottom = TextGrid::kBottom;

std::string Utf8Of(std::string_view bytes) {
  std::string out;
  for (const char byte : bytes) {
    const auto code = static_cast<std::uint8_t>(byte);
    // Byte 0 reads as a blank, so cells holding it count as empty once converted.
    AppendUtf8(out, code == 0 ? U' ' : kCodePage437[code]);
  }
  return out;
}

}  // namespace

void ScreenWords::Apply(const DrawnWords& words) {
  switch (words.kind) {
    case DrawnWords::Kind::kText: {
      // Text drawn again where a text starts takes its place, as a screen
      // redrawn shows it once.
      std::erase_if(texts_, [&](const Text& text) { return text.x == words.x && text.y == words.y; });
      // An empty text only removes what started at that point.
      if (!words.text.empty()) texts_.push_back({words.x, words.y, std::string(words.text)});
      return;
    }
    case DrawnWords::Kind::kCell: {
      // Checked before the casts below, where a negative position would become a huge index.
      if (words.y < 0 || words.y >= kRows || words.x < 0 || words.x >= kColumns || words.text.size() != 1) return;
      std::string& row = rows_[static_cast<std::size_t>(words.y)];
      // Rows grow as needed: a character at column 5 of an empty row is preceded by five blanks.
      if (row.size() <= static_cast<std::size_t>(words.x)) row.resize(static_cast<std::size_t>(words.x) + 1, ' ');
      row[static_cast<std::size_t>(words.x)] = words.text[0];
      return;
    }
    case DrawnWords::Kind::kClearScreen:
      texts_.clear();
      rows_ = {};
      return;
    case DrawnWords::Kind::kClearText:
      std::erase_if(texts_, [](const Text& text) { return text.y < kTextGridBottom; });
      rows_ = {};
      return;
    case DrawnWords::Kind::kScrollText:
      // The top row goes round to the end and is emptied there, becoming the new bottom row.
      std::rotate(rows_.begin(), rows_.begin() + 1, rows_.end());
      rows_.back().clear();
      // The surface's words in the grid's rows move up with them.
      std::erase_if(texts_, [](const Text& text) { return text.y >= 0 && text.y < kCellHeight; });
      // Must follow the removal above, or texts just moved into the top row would be removed too.
      // Texts below the grid stay where they are.
      for (Text& text : texts_) {
        if (text.y >= kCellHeight && text.y < kTextGridBottom) text.y -= kCellHeight;
      }
      return;
  }
}

std::vector<std::string> ScreenWords::Lines() const {
  struct Placed {
    int y;
    int x;
    std::string_view bytes;
  };
  std::vector<Placed> placed;
  for (const Text& text : texts_) placed.push_back({text.y, text.x, text.bytes});
  for (int row = 0; row < kRows; ++row) {
    std::string_view bytes = rows_[static_cast<std::size_t>(row)];
    const std::size_t end = bytes.find_last_not_of(' ');
    if (end == std::string_view::npos) continue;
    // The row number is scaled to pixels so that grid rows sort among the texts.
    placed.push_back({row * kCellHeight, 0, bytes.substr(0, end + 1)});
  }
  // Being stable, the sort keeps a text ahead of a grid row at the same position.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  std::vector<std::string> lines;
  for (const Placed& line : placed) {
    std::string words = Utf8Of(line.bytes);
    const std::size_t first = words.find_first_not_of(' ');
    // Catches lines that turn out blank only after conversion, such as a row of 0 bytes.
    if (first == std::string::npos) continue;
    words.erase(words.find_last_not_of(' ') + 1);
    lines.push_back(words.substr(first));
  }
  return lines;
}

}  // namespace slopewright
