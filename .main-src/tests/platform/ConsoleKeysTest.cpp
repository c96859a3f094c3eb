// The console's keyboard: the queue's order, keys without a character code
// as two reads, upper-casing, the pause that leaves keys queued, and the
// user break acted on at the next key read.
#include <gtest/gtest.h>

#include <vector>

#include "GoldenPicture.h"
#include "ending/Termination.h"
#include "platform/BitmapGlyphs.h"
#include "platform/Console.h"
#include "platform/Palette.h"
#include "platform/headless/HeadlessHost.h"

namespace slopewright {
namespace {

using testing::ExpectMatchesGolden;

constexpr KeyPress kBreak{PcKeyKind::kBreak, 0};

KeyPress Character(char c) { return {PcKeyKind::kCharacter, static_cast<std::uint8_t>(c)}; }
KeyPress Scan(std::uint8_t code) { return {PcKeyKind::kScanCode, code}; }

// A console whose host types `keys`, one press per blocking wait.
struct TypedConsole {
  explicit TypedConsole(std::vector<KeyPress> keys) : host(std::move(keys), HeadlessHost::Display::kPresent) {}

  // Runs `step` and returns the status it ended the program with, or -1.
  template <typename Step>
  int EndingStatus(Step step) {
    try {
      step();
    } catch (const ProgramEnd& end) {
      EXPECT_FALSE(end.location.has_value());
      return end.status;
    }
    return -1;
  }

  Framebuffer picture;
  HeadlessHost host;
  Console console{picture, host, nullptr};
};

TEST(ConsoleKeys, CodesComeInTheOrderTyped) {
  TypedConsole typed({Character('a'), Scan(0x43), Character('b'), Character(3)});
  // Keys already queued come before the ones typed later.
  typed.console.Keys().PushCharacter('x');
  typed.console.Keys().PushScanCode(0x48);
  const std::vector<int> expected = {'x', 0, 0x48, 'a', 0, 0x43, 'b', 3};
  std::vector<int> read;
  for (std::size_t i = 0; i < expected.size(); ++i) read.push_back(typed.console.NextKey());
  EXPECT_EQ(read, expected);
  EXPECT_EQ(typed.host.KeysLeft(), 0u);
}

// The second code of a two-code key is returned at once: no further key is
// typed for it.
TEST(ConsoleKeys, TwoCodeKeyIsTwoReadsOfOnePress) {
  TypedConsole typed({Scan(0x43), Character('z')});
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

TEST(ConsolePause, KeysTypedBeforeStayQueuedAndNoKeyIsRead) {
  TypedConsole typed({Character('q')});
  typed.console.Keys().PushCharacter('x');
  typed.console.Keys().PushScanCode(0x3B);
  typed.console.PauseMillis(10000);
  EXPECT_EQ(typed.host.ElapsedMilliseconds(), 10000u);
  EXPECT_EQ(typed.host.KeysLeft(), 1u);
  EXPECT_EQ(typed.console.NextKey(), 'x');
  EXPECT_EQ(typed.console.NextKey(), 0);
  EXPECT_EQ(typed.console.NextKey(), 0x3B);
  EXPECT_EQ(typed.console.NextKey(), 'q');
}

TEST(ConsolePause, ZeroReturnsAtOnce) {
  TypedConsole typed({});
  typed.console.PauseMillis(0);
  EXPECT_EQ(typed.host.ElapsedMilliseconds(), 0u);
}

TEST(ConsoleBreak, PendingBreakWaitsThroughThePauseForTheNextKeyRead) {
  TypedConsole typed({Character('q')});
  typed.console.Keys().MarkBreak();
  EXPECT_EQ(typed.EndingStatus([&] { typed.console.PauseMillis(500); }), -1);
  // No further key is needed: the read acts on the break straight away.
  EXPECT_EQ(typed.EndingStatus([&] { typed.console.NextKey(); }), 255);
  EXPECT_EQ(typed.host.KeysLeft(), 1u);
}

TEST(ConsoleBreak, QueuedKeysAreDiscardedAndCaretCIsEchoedAtTheCursor) {
  TypedConsole typed({});
  typed.console.Echo("\r\n\r\nabc");  // cursor at column 4, row 3
  typed.console.Keys().PushCharacter('a');
  typed.console.Keys().PushScanCode(0x43);
  typed.console.Keys().MarkBreak();
  EXPECT_EQ(typed.EndingStatus([&] { typed.console.NextKey(); }), 255);
  EXPECT_TRUE(typed.console.Keys().Empty());
  EXPECT_EQ(typed.console.CursorPosition().column, 0);
  EXPECT_EQ(typed.console.CursorPosition().row, 3);
  EXPECT_EQ(typed.host.Output(), "");  // the echo is drawn, never written to standard output
  ExpectMatchesGolden(typed.picture, {0, 32, 48, 16}, "console-break-echo");
  // The "^" sits in the cell right after "abc".
  const Glyph8x16& caret = kGlyphs8x16['^'];
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < 8; ++column) {
      const bool set = caret[static_cast<std::size_t>(row)] & (0x80 >> column);
      ASSERT_EQ(typed.picture.At(24 + column, 32 + row), set ? kLightGrey : kBlack);
    }
  }
}

TEST(ConsoleBreak, BreakTypedDuringAWaitEndsTheRead) {
  TypedConsole typed({Character('a'), kBreak, Character('b')});
  EXPECT_EQ(typed.console.NextKey(), 'a');
  EXPECT_EQ(typed.EndingStatus([&] { typed.console.NextKey(); }), 255);
  EXPECT_EQ(typed.host.KeysLeft(), 1u);  // 'b' is never typed
}

// Ctrl+C is the key with code 3, not a break.
TEST(ConsoleBreak, CtrlCIsAnOrdinaryKey) {
  TypedConsole typed({Character(3)});
  EXPECT_EQ(typed.console.NextKey(), 3);
}

}  // namespace
}  // namespace slopewright
