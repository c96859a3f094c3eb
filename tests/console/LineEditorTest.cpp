// The console's line editor driven by scripted keys: what each editing key
// leaves in the line, how the template carries over from line to line, and
// what the echo draws at the text cursor.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/EndingOf.h"
#include "support/TestDevices.h"

namespace slopewright {
namespace {

using namespace std::string_literals;
using testing::KeysTyping;

// A console over a blank picture, typed at by a headless host.
class TypedConsole {
 public:
  explicit TypedConsole(std::vector<KeyPress> keys) : devices_(std::move(keys)) {}

  // The next typed line, without its CR LF.
  std::string ReadLine() {
    devices_.console.ReadLine();
    std::string text(devices_.console.TypedLine().Text());
    return text.substr(0, text.size() - 2);
  }

  Console& Device() { return devices_.console; }
  const Framebuffer& Picture() { return devices_.Picture(); }
  std::size_t KeysLeft() const { return devices_.host.KeysLeft(); }

 private:
  testing::TestDevices devices_;
};

struct EditCase {
  const char* corner;
  std::string keys;
  std::vector<std::string> lines;  // what successive lines read, CR LF removed
};

// clang-format off
const EditCase kEditCases[] = {
    {"PlainDigits",                 "12.5\r",                         {"12.5"}},
    {"EmptyLine",                   "\r",                             {""}},
    {"BackspaceRemovesLast",        "12\b3\r",                        {"13"}},
    {"CtrlHAndCtrlSRemoveLast",     "123\x08\x13" "4\r",              {"14"}},
    {"BackspaceAtEmptyLine",        "\b\b7\b\b8\r",                   {"8"}},
    {"EscRemovesAll",               "345\x1b" "6\r",                  {"6"}},
    {"CtrlARemovesAll",             "345\x01" "6\r",                  {"6"}},
    {"EscThenCtrlDBringsOneBack",   "345\x1b\x04\r",                  {"3"}},
    {"EscThenCtrlFBringsAllBack",   "345\x1b\x06\r",                  {"345"}},
    {"CtrlDThenCtrlFAfterEsc",      "345\x1b\x04\x04\x06\r",          {"345"}},
    {"BackspaceThenCtrlF",          "345\b\b\x06\r",                  {"345"}},
    {"TypingOverwritesTemplate",    "345\x1b" "9\x06\r",              {"945"}},
    {"TemplateEmptyBeforeFirstLine","\x06\x04" "1\r",                 {"1"}},
    {"CtrlFRepeatsPreviousLine",    "12.5\r\x06\r",                   {"12.5", "12.5"}},
    {"CtrlDCopiesFromPreviousLine", "12.5\r\x04\x04\r",               {"12.5", "12"}},
    {"CtrlFStopsAtCarriageReturn",  "12\r\x06" "3\r",                 {"12", "123"}},
    // "123456" then "ab": the buffer holds "ab" CR LF "56" CR LF, and the
    // third line's template ends at "ab" CR LF, so "56" is out of reach.
    {"LimitIsPreviousLineEnd",      "123456\rab\rxyzw\x06\x04\r",     {"123456", "ab", "xyzw"}},
    // Typing past the limit moves it along; "6" beyond it stays out of reach.
    {"LimitGrowsWithTheLine",       "123456\rab\rxyzwv\b\b\x06\r",    {"123456", "ab", "xyzwv"}},
    {"TabCtrlZAndOtherControls",    "1\t\x1a\x03\n\x02\x07\x7f" "2\r", {"1\x7f" "2"}},
    {"HighCodesArePrintable",       "\x80\xff\r",                     {"\x80\xff"}},
    // Left, Right, Home and Ctrl+Left have the scan codes of K, M, G and s.
    {"TwoCodeKeysIgnored",          "1\0K2\0M\0G3\0s\0;\r"s,           {"123"}},
    {"ScanCodesOfEditingCodes",     "1\0\r2\0\b\0\x06\r"s,            {"12"}},
};
// clang-format on

TEST(LineEditor, EditingKeys) {
  for (const EditCase& edit : kEditCases) {
    SCOPED_TRACE(edit.corner);
    TypedConsole console(KeysTyping(edit.keys));
    for (const std::string& expected : edit.lines) EXPECT_EQ(console.ReadLine(), expected);
    EXPECT_EQ(console.KeysLeft(), 0u);
  }
}

TEST(LineEditor, LineStopsGrowingAt126Characters) {
  const std::string a126(126, 'a');
  struct Case {
    const char* corner;
    std::string keys;
    std::vector<std::string> lines;
  };
  // clang-format off
  const Case cases[] = {
      {"ExtraKeysIgnored",          std::string(130, 'a') + "\r",                          {a126}},
      {"RoomAgainAfterBackspace",   std::string(130, 'a') + "\bbc\r",                      {a126.substr(1) + "b"}},
      {"CtrlFFillsUpTo126",         a126 + "\r\x06x\r",                                   {a126, a126}},
      {"CtrlFIntoAFullLine",        a126 + "\r" + std::string(126, 'b') + "\x06\x04\r",    {a126, std::string(126, 'b')}},
  };
  // clang-format on
  for (const Case& test : cases) {
    SCOPED_TRACE(test.corner);
    TypedConsole console(KeysTyping(test.keys));
    for (const std::string& expected : test.lines) EXPECT_EQ(console.ReadLine(), expected);
  }
}

// Seeded random typing, heavy on the editing and template keys: every line
// stays within 126 printable characters and ends in CR LF inside the buffer
// (run under AddressSanitizer, an overrun would also stop it).
TEST(LineEditor, RandomTypingKeepsEveryLineInBounds) {
  std::mt19937 generator(20261223);
  const std::uint8_t editing[] = {1, 4, 6, 6, 6, 8, 13, 19, 27, 9, 26};
  std::vector<KeyPress> keys;
  for (int i = 0; i < 50000; ++i) {
    const unsigned pick = generator() % 10;
    if (pick < 5) {
      keys.push_back({PcKeyKind::kCharacter, static_cast<std::uint8_t>(32 + generator() % 224)});
    } else if (pick < 9) {
      keys.push_back({PcKeyKind::kCharacter, editing[generator() % std::size(editing)]});
    } else {
      keys.push_back({PcKeyKind::kScanCode, static_cast<std::uint8_t>(generator() % 256)});
    }
  }
  TypedConsole console(std::move(keys));
  int lines = 0;
  try {
    for (;; ++lines) {
      const std::string text = console.ReadLine();
      const LineBuffer& line = console.Device().TypedLine();
      ASSERT_LE(text.size(), LineBuffer::kMaxCharacters);
      ASSERT_EQ(line.end, text.size() + 2);
      ASSERT_EQ(line.bytes[line.end - 2], 13);
      ASSERT_EQ(line.bytes[line.end - 1], 10);
      for (char code : text) ASSERT_GE(static_cast<std::uint8_t>(code), 32);
    }
  } catch (const KeysRanOut&) {
  }
  EXPECT_GT(lines, 1000);
}

TEST(LineEditor, EnterAppendsCarriageReturnAndLineFeed) {
  TypedConsole console(KeysTyping(std::string(126, '9') + "\r"));
  console.ReadLine();
  const LineBuffer& line = console.Device().TypedLine();
  EXPECT_EQ(line.end, 128u);
  EXPECT_EQ(line.position, 0u);
  EXPECT_EQ(line.bytes[126], 13);
  EXPECT_EQ(line.bytes[127], 10);
}

// A removed character leaves the buffer untouched beyond the line's new end.
TEST(LineEditor, RemovedCharactersStayInTheBuffer) {
  TypedConsole console(KeysTyping("345\x1b\r"));
  console.ReadLine();
  const LineBuffer& line = console.Device().TypedLine();
  EXPECT_EQ(line.end, 2u);
  EXPECT_EQ(line.bytes[2], '5');
}

// The picture left by echoing `bytes` on a fresh console.
Framebuffer EchoedPicture(std::string_view bytes) {
  testing::TestDevices fresh;
  fresh.console.Echo(bytes);
  return fresh.Picture();
}

int InkInCell(const Framebuffer& picture, int column, int row) {
  int ink = 0;
  for (int y = 0; y < Console::kCellHeight; ++y) {
    for (int x = 0; x < Console::kCellWidth; ++x) {
      ink += picture.At(column * Console::kCellWidth + x, row * Console::kCellHeight + y) != kBlack;
    }
  }
  return ink;
}

struct EchoCase {
  const char* corner;
  std::string keys;
  std::string shown;  // echoing this on a fresh console draws the same picture
  Console::Cursor cursor;
};

// clang-format off
const EchoCase kEchoCases[] = {
    {"Typed",                "12.5",              "12.5",         {4, 0}},
    {"BackspaceBlanksCell",  "123\b",             "12",           {2, 0}},
    {"EscBlanksEveryCell",   "123\x1b",           "",             {0, 0}},
    {"CtrlFEchoesCopies",    "345\x1b\x06",       "345",          {3, 0}},
    {"IgnoredKeysEchoNothing","1\t\x1a\0K"s,      "1",            {1, 0}},
    {"EnterGoesToNextRow",   "12\r",              "12",           {0, 1}},
    {"EnterThenCtrlF",       "12\r\x06",          "12\r\n12",     {2, 1}},
};
// clang-format on

TEST(LineEditor, EchoAtTheTextCursor) {
  for (const EchoCase& echo : kEchoCases) {
    SCOPED_TRACE(echo.corner);
    TypedConsole console(KeysTyping(echo.keys));
    try {
      for (;;) console.ReadLine();
    } catch (const KeysRanOut&) {
    }
    EXPECT_TRUE(console.Picture().Pixels() == EchoedPicture(echo.shown).Pixels());
    EXPECT_EQ(console.Device().CursorPosition().column, echo.cursor.column);
    EXPECT_EQ(console.Device().CursorPosition().row, echo.cursor.row);
  }
}

TEST(LineEditor, EchoDrawsInkAndBackspaceErasesIt) {
  TypedConsole console(KeysTyping("78\b"));
  try {
    console.ReadLine();
  } catch (const KeysRanOut&) {
  }
  EXPECT_GT(InkInCell(console.Picture(), 0, 0), 10);
  EXPECT_EQ(InkInCell(console.Picture(), 1, 0), 0);
}

TEST(LineEditor, CtrlBreakWhileTypingEndsWithUserBreak) {
  std::vector<KeyPress> keys = KeysTyping("12");
  keys.push_back({PcKeyKind::kBreak, 0});
  keys.push_back({PcKeyKind::kCharacter, '3'});
  TypedConsole console(std::move(keys));
  const std::optional<ProgramEnd> ending = testing::EndingOf([&] { console.ReadLine(); });
  ASSERT_TRUE(ending.has_value());
  EXPECT_EQ(ending->status, 255);
  EXPECT_FALSE(ending->location.has_value());
  EXPECT_TRUE(console.Picture().Pixels() == EchoedPicture("12^C\r\n").Pixels());
  EXPECT_EQ(console.Device().CursorPosition().row, 1);
  EXPECT_EQ(console.Device().CursorPosition().column, 0);
}

}  // namespace
}  // namespace slopewright
