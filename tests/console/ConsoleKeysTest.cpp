// The console's keyboard: the queue's order, keys without a character code
// as two reads, upper-casing, the pause that leaves keys queued, and the
// user break acted on at the next key read.
#include <gtest/gtest.h>

#include <vector>

#include "support/EndingOf.h"
#include "support/GoldenPicture.h"
#include "support/TestDevices.h"

namespace slopewright {
namespace {

using testing::CellShows;
using testing::EndingOf;
using testing::ExpectMatchesGolden;
using testing::TestDevices;

constexpr KeyPress kBreak{PcKeyKind::kBreak, 0};

KeyPress Character(char c) { return {PcKeyKind::kCharacter, static_cast<std::uint8_t>(c)}; }
KeyPress Scan(std::uint8_t code) { return {PcKeyKind::kScanCode, code}; }

// The status of a step that ends the program as a break does (no location).
template <typename Step>
int BreakStatus(Step step) {
  const std::optional<ProgramEnd> ending = EndingOf(step);
  if (!ending) return -1;
  EXPECT_FALSE(ending->location.has_value());
  return ending->status;
}

TEST(ConsoleKeys, CodesComeInTheOrderTyped) {
  TestDevices typed({Character('a'), Scan(0x43), Character('b'), Character(3)});
  // Keys queued during a pause come before the ones typed at later waits.
  typed.host.TypeDuringNextPause({Character('x'), Scan(0x48)});
  typed.console.PauseMillis(1);
  const std::vector<int> expected = {'x', 0, 0x48, 'a', 0, 0x43, 'b', 3};
  std::vector<int> read;
  for (std::size_t i = 0; i < expected.size(); ++i) read.push_back(typed.console.NextKey());
  EXPECT_EQ(read, expected);
  EXPECT_EQ(typed.host.KeysLeft(), 0u);
}

// The second code of a two-code key is returned at once: no further key is
// typed for it.
TEST(ConsoleKeys, TwoCodeKeyIsTwoReadsOfOnePress) {
  TestDevices typed({Scan(0x43), Character('z')});
  EXPECT_EQ(typed.console.NextKey(), 0);
  EXPECT_EQ(typed.host.KeysLeft(), 1u);
  EXPECT_EQ(typed.console.NextKey(), 0x43);
  EXPECT_EQ(typed.host.KeysLeft(), 1u);
  EXPECT_EQ(typed.console.NextKey(), 'z');
}

TEST(ConsoleKeys, UpperKeyChangesOnlyLowerCaseAsciiLetters) {
  struct Case {
    int in, out;
  };
  // clang-format off
  const Case cases[] = {
      {'a', 'A'}, {'z', 'Z'}, {'c', 'C'}, {'e', 'E'},
      {'A', 'A'}, {'C', 'C'},
      {'`', '`'}, {'{', '{'}, {'@', '@'}, {'[', '['},  // the neighbours of a-z and A-Z
      {0, 0}, {3, 3}, {0x43, 0x43},
      {0x84, 0x84}, {0x87, 0x87}, {0xA4, 0xA4}, {0xE0, 0xE0}, {0xFF, 0xFF},  // a-umlaut, c-cedilla, n-tilde, alpha
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(Console::UpperKey(static_cast<std::uint8_t>(c.in)), c.out) << c.in;
  }
}

TEST(ConsolePause, KeysTypedMeanwhileStayQueuedAndNoKeyIsRead) {
  TestDevices typed({Character('q')});
  typed.host.TypeDuringNextPause({Character('x'), Scan(0x3B)});
  typed.console.PauseMillis(10000);
  EXPECT_EQ(typed.host.ElapsedMilliseconds(), 10000u);
  EXPECT_EQ(typed.host.KeysLeft(), 1u);
  EXPECT_EQ(typed.console.NextKey(), 'x');
  EXPECT_EQ(typed.console.NextKey(), 0);
  EXPECT_EQ(typed.console.NextKey(), 0x3B);
  EXPECT_EQ(typed.host.KeysLeft(), 1u);  // 'q' is typed only at the next wait
  EXPECT_EQ(typed.console.NextKey(), 'q');
}

TEST(ConsolePause, ZeroReturnsAtOnce) {
  TestDevices typed;
  typed.console.PauseMillis(0);
  EXPECT_EQ(typed.host.ElapsedMilliseconds(), 0u);
}

TEST(ConsoleBreak, PendingBreakWaitsThroughThePauseForTheNextKeyRead) {
  TestDevices typed({Character('q')});
  typed.host.TypeDuringNextPause({kBreak});
  EXPECT_EQ(BreakStatus([&] { typed.console.PauseMillis(500); }), -1);
  // No further key is needed: the read acts on the break straight away.
  EXPECT_EQ(BreakStatus([&] { typed.console.NextKey(); }), 255);
  EXPECT_EQ(typed.host.KeysLeft(), 1u);
}

TEST(ConsoleBreak, QueuedKeysAreDiscardedAndCaretCIsEchoedAtTheCursor) {
  TestDevices typed;
  typed.console.Echo("\r\n\r\nabc");  // cursor at column 4, row 3
  typed.host.TypeDuringNextPause({Character('a'), Scan(0x43), kBreak});
  typed.console.PauseMillis(1);
  EXPECT_EQ(BreakStatus([&] { typed.console.NextKey(); }), 255);
  EXPECT_FALSE(typed.console.KeysQueued());
  EXPECT_EQ(typed.console.CursorPosition().column, 0);
  EXPECT_EQ(typed.console.CursorPosition().row, 3);
  EXPECT_EQ(typed.host.Output(), "");  // the echo is drawn, never written to standard output
  ExpectMatchesGolden(typed.Picture(), {0, 32, 48, 16}, "console-break-echo");
  // The "^" sits in the cell right after "abc".
  EXPECT_TRUE(CellShows(typed.Picture(), 3, 2, '^'));
  EXPECT_TRUE(CellShows(typed.Picture(), 4, 2, 'C'));
}

TEST(ConsoleBreak, BreakTypedDuringAWaitEndsTheRead) {
  TestDevices typed({Character('a'), kBreak, Character('b')});
  EXPECT_EQ(typed.console.NextKey(), 'a');
  EXPECT_EQ(BreakStatus([&] { typed.console.NextKey(); }), 255);
  EXPECT_EQ(typed.host.KeysLeft(), 1u);  // 'b' is never typed
}

// Ctrl+C is the key with code 3, not a break.
TEST(ConsoleBreak, CtrlCIsAnOrdinaryKey) {
  TestDevices typed({Character(3)});
  EXPECT_EQ(typed.console.NextKey(), 3);
}

}  // namespace
}  // namespace slopewright
