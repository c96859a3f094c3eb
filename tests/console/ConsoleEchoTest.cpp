// The console's echo at the text cursor: wrapping after column 80, backspace
// stopping at column 1, carriage return, line feed, and scrolling at row 25.
#include <gtest/gtest.h>

#include <string>

#include "support/TestDevices.h"

namespace slopewright {
namespace {

// A console over a blank picture; `CellShows` looks at one of its cells.
struct EchoConsole : testing::TestDevices {
  bool CellShows(int column, int row, std::uint8_t code) { return testing::CellShows(Picture(), column, row, code); }
};

std::string Times(int count, std::string_view piece) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

struct CursorCase {
  const char* corner;
  std::string bytes;
  int column, row;  // 0-based, where the cursor ends
};

TEST(ConsoleEcho, CursorFollowsTheEchoRules) {
  // clang-format off
  const CursorCase cases[] = {
      {"PrintableMovesRight",        "abc",                           3, 0},
      {"Column80StaysOnTheRow",      std::string(79, 'x'),            79, 0},
      {"PastColumn80WrapsToColumn1", std::string(80, 'x'),            0, 1},
      {"WrappedTextGoesOn",          std::string(81, 'x'),            1, 1},
      {"BackspaceStopsAtColumn1",    "ab\b\b\b\b",                    0, 0},
      {"BackspaceDoesNotUnwrap",     std::string(80, 'x') + "\b",     0, 1},
      {"CarriageReturnToColumn1",    "abc\r",                         0, 0},
      {"LineFeedKeepsTheColumn",     "abc\n",                         3, 1},
      {"LineFeedStopsOnRow25",       Times(30, "\n"),                 0, 24},
      {"WrapOnRow25Scrolls",         Times(24, "\n") + std::string(81, 'y'), 1, 24},
  };
  // clang-format on
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(c.corner);
    EchoConsole echo;
    echo.console.Echo(c.bytes);
    EXPECT_EQ(echo.console.CursorPosition().column, c.column);
    EXPECT_EQ(echo.console.CursorPosition().row, c.row);
  }
}

// A cell is drawn whole in the text attribute, so a character echoed over
// another replaces it; backspace itself erases nothing.
TEST(ConsoleEcho, EchoOverwritesTheCellAndBackspaceErasesNothing) {
  EchoConsole echo;
  echo.console.Echo("a\b");
  EXPECT_TRUE(echo.CellShows(0, 0, 'a'));
  echo.console.Echo("b");
  EXPECT_TRUE(echo.CellShows(0, 0, 'b'));
}

TEST(ConsoleEcho, TheEightyFirstCharacterStartsTheNextRow) {
  EchoConsole echo;
  echo.console.Echo(std::string(79, '.') + "XY");
  EXPECT_TRUE(echo.CellShows(79, 0, 'X'));
  EXPECT_TRUE(echo.CellShows(0, 1, 'Y'));
}

// A line feed on row 25 moves every text row up one and blanks the bottom
// one; the picture below the 25 rows is not part of the text grid.
TEST(ConsoleEcho, LineFeedOnRow25ScrollsTheGridUp) {
  EchoConsole echo;
  echo.screen.Fill(5, 450, 5, 450, 5);
  echo.console.Echo("\r\nQ\r\n");            // Q on row 2
  echo.console.Echo(Times(22, "\n") + "Z");  // cursor to row 25, Z there
  ASSERT_EQ(echo.console.CursorPosition().row, 24);
  ASSERT_TRUE(echo.CellShows(0, 1, 'Q'));
  ASSERT_TRUE(echo.CellShows(0, 24, 'Z'));
  echo.console.Echo("\n");
  EXPECT_TRUE(echo.CellShows(0, 0, 'Q'));
  EXPECT_TRUE(echo.CellShows(0, 23, 'Z'));
  EXPECT_TRUE(echo.CellShows(0, 24, ' '));
  EXPECT_EQ(echo.Picture().At(5, 450), 5);
  EXPECT_EQ(echo.console.CursorPosition().row, 24);
  EXPECT_EQ(echo.console.CursorPosition().column, 1);
}

TEST(ConsoleEcho, ClearTextBlanksTheGridAndHomesTheCursor) {
  EchoConsole echo;
  echo.console.Echo("\r\n\r\nabc");
  echo.console.ClearText();
  EXPECT_EQ(echo.console.CursorPosition().column, 0);
  EXPECT_EQ(echo.console.CursorPosition().row, 0);
  EXPECT_TRUE(echo.CellShows(0, 2, ' '));
  echo.console.Echo("d");
  EXPECT_TRUE(echo.CellShows(0, 0, 'd'));
}

}  // namespace
}  // namespace slopewright
