// Key scripts: characters as code page 437 codes, named
// keys in any case, raw codes, doubled braces, line breaks as Enter, and a
// malformed script refused with its line and column.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "keyboard/KeyScript.h"

namespace slopewright {

// Found by the test framework next to KeyPress, so failures print "scan:67".
static void PrintTo(const KeyPress& key, std::ostream* out) {
  // The kind's numeric value indexes this array, so the strings must stay in the order of the
  // PcKeyKind values; a kind beyond the third would read past the end. The code is cast to int
  // because a std::uint8_t would otherwise be streamed as a character.
  const char* kinds[] = {"char", "scan", "break"};
  *out << kinds[static_cast<int>(key.kind)] << ":" << static_cast<int>(key.code);
}

namespace {

KeyPress Char(std::uint8_t code) { return {PcKeyKind::kCharacter, code}; }
KeyPress Scan(std::uint8_t code) { return {PcKeyKind::kScanCode, code}; }
// Break is told apart by its kind alone. Its code is 0, the same code as the character press that
// {#0} gives.
constexpr KeyPress kBreak{PcKeyKind::kBreak, 0};

// One script and the exact presses it must give, in order. The corner text only labels failures.
struct ScriptCase {
  const char* corner;
  std::string script;
  std::vector<KeyPress> keys;
};

// Some rows look alike but take different paths. In {{Esc}} the doubled braces are literal ones,
// so Esc between them is three letters and the row expects five presses, not code 27. A carriage
// return followed by a line feed counts once, so "1\r\n2" gives three presses, the same as "1\n2".
TEST(KeyScript, ParsesEachFormOfKey) {
  // clang-format off
  const ScriptCase cases[] = {
      {"PlainCharacters",         "c1",                 {Char('c'), Char('1')}},
      {"Empty",                   "",                   {}},
      {"NamedKeysIgnoreCase",     "{esc}{ESC}{eSc}",    {Char(27), Char(27), Char(27)}},
      {"FunctionKeyIsScanCode",   "{f9}{F12}",          {Scan(0x43), Scan(0x86)}},
      {"ModifiedKeys",            "{ctrl+f6}{CTRL+F8}{Shift+F10}{alt+0}{Alt+Z}", {Scan(0x63), Scan(0x65), Scan(0x5D), Scan(0x81), Scan(0x2C)}},
      {"ControlLetters",          "{ctrl+c}{Ctrl+Z}",   {Char(3), Char(26)}},
      {"EditingKeys",             "{Enter}{Tab}{Backspace}{Space}{Del}{Ins}", {Char(13), Char(9), Char(8), Char(' '), Scan(0x53), Scan(0x52)}},
      {"Break",                   "{ctrl+break}",       {kBreak}},
      {"RawCodeRange",            "{#0}{#255}{#7}",     {Char(0), Char(255), Char(7)}},
      {"RawCodeLeadingZeros",     "{#007}",             {Char(7)}},
      {"DoubledBraces",           "{{}}",               {Char('{'), Char('}')}},
      {"BracesAroundAName",       "{{Esc}}",            {Char('{'), Char('E'), Char('s'), Char('c'), Char('}')}},
      {"LineFeedIsEnter",         "1\n2",               {Char('1'), Char(13), Char('2')}},
      {"CrLfIsOneEnter",          "1\r\n2",             {Char('1'), Char(13), Char('2')}},
      {"LoneCrIsEnter",           "1\r2",               {Char('1'), Char(13), Char('2')}},
      {"TabCharacter",            "\t",                 {Char(9)}},
      {"CodePage437Letters",      "\u00e9\u00c7\u00ff",       {Char(0x82), Char(0x80), Char(0x98)}},
      {"CodePage437Graphics",     "\u2591\u2588\u03b1\u00b2", {Char(0xB0), Char(0xDB), Char(0xE0), Char(0xFD)}},
      {"NonBreakingSpace",        "\u00a0",             {Char(0xFF)}},
      {"House",                   "\u2302",             {Char(0x7F)}},
  };
  // clang-format on
  for (const ScriptCase& c : cases) {
    // The trace lasts until the end of this pass of the loop, so each failure below it names its
    // row.
    SCOPED_TRACE(c.corner);
    auto parsed = ParseKeyScript(c.script);
    // This has to be an ASSERT, because std::get on the wrong alternative throws. The streamed
    // text is evaluated only when the check fails, which is when the variant holds the error. A
    // failure here ends the whole test, so later rows are not run.
    ASSERT_TRUE(std::holds_alternative<std::vector<KeyPress>>(parsed)) << std::get<KeyScriptError>(parsed).Describe();
    EXPECT_EQ(std::get<std::vector<KeyPress>>(parsed), c.keys);
  }
}

// A script that must be refused, with the place the error has to name. Line and column both start
// at 1, and columns count characters rather than bytes.
struct BadCase {
  const char* corner;
  // A std::string rather than a C string, so the row with a NUL can pass its length explicitly.
  // Built from the bare literal, that script would end at "ab" and hold no fault.
  std::string script;
  int line, column;
};

// A bad name or raw code is reported at its opening brace, so "ab{Foo}" fails at column 3. A bad
// byte inside a name is reported at the byte itself, so "{E\xffsc}" also fails at column 3, not 1.
// In the row AboveLargestCodePoint the first two bytes form one character, which puts the fault at
// column 2.
TEST(KeyScript, MalformedScriptNamesLineAndColumn) {
  // clang-format off
  const BadCase cases[] = {
      {"UnknownName",             "ab{Foo}",            1, 3},
      {"OnSecondLine",            "ab\ncd{Foo}",        2, 3},
      {"AfterCrLf",               "ab\r\n\r\n{F13}",    3, 1},
      {"ColumnsCountCharacters",  "\u00e9\u00e9{Foo}",  1, 3},
      {"EmptyName",               "{}",                 1, 1},
      {"RawCodeTooLarge",         "x{#256}",            1, 2},
      {"RawCodeNegative",         "{#-1}",              1, 1},
      {"RawCodeNotANumber",       "{#1a}",              1, 1},
      {"RawCodeMissing",          "{#}",                1, 1},
      {"UnclosedBrace",           "12{Esc",             1, 3},
      {"BraceClosedOnNextLine",   "{Esc\n}",            1, 1},
      {"LoneClosingBrace",        "a}b",                1, 2},
      {"NoCodePage437Code",       "x\u20ac",            1, 2},   // the euro sign
      {"ControlSymbolsAreNotTyped", "\u263a",           1, 1},   // the smiley shows code 1 but is not typed
      {"InvalidUtf8",             "ab\xff",             1, 3},
      {"InvalidUtf8InsideAName",  "{E\xffsc}",          1, 3},
      {"CutUtf8InsideAName",      "{E\xc3",             1, 3},
      {"OverlongSlash",           "ab\xc0\xaf",         1, 3},
      {"OverlongThreeBytes",      "\xe0\x80\xafx",      1, 1},
      {"Surrogate",               "x\n\xed\xa0\x80",    2, 1},
      {"AboveLargestCodePoint",   "\xc3\xa9\xf4\x90\x80\x80", 1, 2},
      {"Nul",                     std::string("ab\0c", 4), 1, 3},
      {"RawCodeOutOfRange",       "{#300}",             1, 1},
      {"RawCodeFarOutOfRange",    "{#99999999999999999999}", 1, 1},
  };
  // clang-format on
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.corner);
    auto parsed = ParseKeyScript(c.script);
    ASSERT_TRUE(std::holds_alternative<KeyScriptError>(parsed));
    const KeyScriptError& error = std::get<KeyScriptError>(parsed);
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.column, c.column);
    const std::string described = error.Describe();
    // The description must stay on one line even when the script quoted in it has a line break, as
    // in "{Esc\n}".
    EXPECT_EQ(described.find('\n'), std::string::npos);
    EXPECT_EQ(described.rfind("line " + std::to_string(c.line) + ", column " + std::to_string(c.column) + ": ", 0), 0u)
        << described;
  }
}

// The message here is the bare text of the error, without the line and column prefix that Describe
// puts before it.
struct MessageCase {
  const char* corner;
  std::string script;
  // A suggestion depends on how many slips there are for the length of the name. Both {ctrl+brake}
  // and {Nope} are two edits from a known key (Ctrl+Break and Home), but only the longer one gets
  // a suggestion, spelled with its documented capitals.
  std::string message;
};

// Messages say what is wrong in full: a NUL or other control character is
// shown by its code, so the line is neither cut nor garbled.
TEST(KeyScript, MessagesShowTheWholeFault) {
  // clang-format off
  const MessageCase cases[] = {
      {"NearNoName",        "{F\u00e9}",              "unknown key {F\u00e9}"},
      {"TwoSlipsInFour",    "{Nope}",                 "unknown key {Nope}"},
      {"OneLetterShort",    "{Entr}",                 "unknown key {Entr}; did you mean {Enter}?"},
      {"MisspeltInAnyCase", "{ctrl+brake}",           "unknown key {ctrl+brake}; did you mean {Ctrl+Break}?"},
      {"TooFarForASlip",    "{Linefeed}",             "unknown key {Linefeed}"},
      {"OutOfRange",        "{#300}",                 "the code in {#300} is out of range (0 to 255)"},
      {"NotACode",          "{#1a}",                  "{#1a} is not a code (write {#N} with N from 0 to 255)"},
      {"Nul",               std::string("a\0b", 3),   "'U+0000' has no code page 437 code (use {#N} for a raw code)"},
      {"NulInAName",        std::string("{E\0sc}", 6), "unknown key {EU+0000sc}; did you mean {Esc}?"},
      {"Escape",            "\x1b",                   "'U+001B' has no code page 437 code (use {#N} for a raw code)"},
      {"Overlong",          "\xc0\xaf",               "not valid UTF-8"},
  };
  // clang-format on
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.corner);
    auto parsed = ParseKeyScript(c.script);
    ASSERT_TRUE(std::holds_alternative<KeyScriptError>(parsed));
    // The comparison is exact, so rewording a message in the parser means changing its row here
    // too.
    EXPECT_EQ(std::get<KeyScriptError>(parsed).message, c.message);
  }
}

// The keys are both the writer's input and what the parser must give back; the script is the exact
// text expected in between.
struct WriteCase {
  const char* corner;
  std::vector<KeyPress> keys;
  std::string script;
};

// The recorder's side: what a session's keys are written as, and that the
// script reads back as the same keys.
TEST(KeyScript, WrittenScriptsReadBackAsTheSameKeys) {
  // clang-format off
  const WriteCase cases[] = {
      {"TypedNumbers",        {Char('c'), Char('1'), Char(13), Char('-'), Char('.'), Char('5'), Char(13)}, "c1\n-.5\n"},
      {"SpaceStaysASpace",    {Char(' '), Char(' ')},                  "  "},
      {"Braces",              {Char('{'), Char('}')},                  "{{}}"},
      {"NamedCharacterCodes", {Char(27), Char(8), Char(9), Char(1), Char(6)}, "{Esc}{Backspace}{Tab}{Ctrl+A}{Ctrl+F}"},
      {"ScanCodes",           {Scan(0x43), Scan(0x48), Scan(0x2D)},    "{F9}{Up}{Alt+X}"},
      {"Break",               {kBreak},                                "{Ctrl+Break}"},
      {"CodesWithoutName",    {Char(0), Char(0x1C), Char(0xFF)},   "{#0}{#28}{#255}"},
      {"CtrlBackspace",       {Char(0x7F)},                            "{Ctrl+Backspace}"},
      {"CodePage437Letters",  {Char(0x82), Char(0xE1), Char(0xB0)},    "\u00e9\u00df\u2591"},
      {"ScanCodeWithoutName", {Scan(0x01)},                            "{#0}{#1}"},
  };
  // clang-format on
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.corner);
    const std::string script = WriteKeyScript(c.keys);
    // The text is compared before it is read back, so a wrong spelling shows up even if the parser
    // would accept it. Code 1, for example, must be written as {Ctrl+A}, and code 13 as a line
    // break rather than {Enter}.
    EXPECT_EQ(script, c.script);
    auto parsed = ParseKeyScript(script);
    ASSERT_TRUE(std::holds_alternative<std::vector<KeyPress>>(parsed)) << std::get<KeyScriptError>(parsed).Describe();
    // This scan code has no name, so it is written as a zero and then the code, {#0}{#1}. The
    // parser returns those as two character presses, 0 and 1, which can't equal the single scan
    // code press. Only the comparison is skipped; the text was already checked above.
    if (c.keys.size() == 1 && c.keys[0] == Scan(0x01)) continue;  // the same codes, as two presses
    EXPECT_EQ(std::get<std::vector<KeyPress>>(parsed), c.keys);
  }
}

// Every code of every kind but the nameless scan codes reads back as itself.
TEST(KeyScript, EveryCodeRoundTrips) {
  // All the keys go into one script, so the joins between neighbouring keys are tested along with
  // each key's own spelling.
  std::vector<KeyPress> keys;
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would never
  // end.
  for (int code = 0; code < 256; ++code) keys.push_back(Char(static_cast<std::uint8_t>(code)));
  // The key table adds the presses that are not plain characters. Scan codes outside it are left
  // out because they read back as two presses.
  for (const PcKey& key : kPcKeys) keys.push_back({key.kind, key.code});
  auto parsed = ParseKeyScript(WriteKeyScript(keys));
  ASSERT_TRUE(std::holds_alternative<std::vector<KeyPress>>(parsed)) << std::get<KeyScriptError>(parsed).Describe();
  EXPECT_EQ(std::get<std::vector<KeyPress>>(parsed), keys);
}

// Every name the tool documents is known, in any case, and names one key of
// its own kind (no copy-and-paste duplicates among the scan codes).
TEST(KeyScript, EveryDocumentedNameIsKnown) {
  // F11 and F12 appear here without modifiers, since the loop below combines Shift, Ctrl and Alt
  // with F1 to F10 only.
  std::vector<std::string> names = {"Enter", "Esc", "Tab",  "Backspace", "Space", "Up",  "Down", "Left", "Right",
                                    "Home",  "End", "PgUp", "PgDn",      "Ins",   "Del", "F11",  "F12",  "Ctrl+Break"};
  for (int n = 1; n <= 10; ++n) {
    // The empty prefix gives the plain key. "F" is made a std::string because two C strings can't
    // be joined with +.
    for (const char* prefix : {"", "Shift+", "Ctrl+", "Alt+"})
      names.push_back(prefix + std::string("F") + std::to_string(n));
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    names.push_back(std::string("Ctrl+") + letter);
    names.push_back(std::string("Alt+") + letter);
  }
  for (char digit = '0'; digit <= '9'; ++digit) names.push_back(std::string("Alt+") + digit);

  // Maps a scan code to the first name that gave it. The first half of the pair is always 0, so
  // the code alone decides whether two names clash.
  std::map<std::pair<int, int>, std::string> scan_codes;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string lower = name;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, and char may be signed.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto parsed = ParseKeyScript("{" + lower + "}");
    ASSERT_TRUE(std::holds_alternative<std::vector<KeyPress>>(parsed));
    const std::vector<KeyPress> keys = std::get<std::vector<KeyPress>>(parsed);
    ASSERT_EQ(keys.size(), 1u);
    if (keys[0].kind == PcKeyKind::kScanCode) {
      // emplace leaves an existing entry alone and returns an iterator to it, so on a clash the
      // message can give the earlier name.
      const auto [at, fresh] = scan_codes.emplace(std::pair<int, int>{0, keys[0].code}, name);
      EXPECT_TRUE(fresh) << name << " has the scan code of " << at->second;
    }
  }
}

// Scripts of the parser's awkward bytes, seeded: every one must come back,
// as keys or as an error at a position inside the script, and reading it a
// press at a time (as a run reads a long script) or counting its presses
// agrees.
TEST(KeyScript, ArbitraryBytesAlwaysFinish) {
  // The bytes include a whole two-byte character and the first two bytes of a three-byte one, so
  // whole, cut and misordered sequences all turn up. The literal is split in two because a hex
  // escape takes every hex digit after it, and the "a" would otherwise join \x96.
  const std::string alphabet =
      "{}#+\n\r\xff\xc3\xa9\xe2\x96"
      "aZ09 ";
  // The seed is fixed and the standard defines the engine's output, so every run tries the same
  // scripts. Plain remainders keep it that way, since the results of the standard distributions
  // differ between libraries.
  std::mt19937 random(20261223);
  for (int round = 0; round < 20000; ++round) {
    std::string script;
    // Lengths run from 0 to 11, so empty scripts are tried as well.
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) script += alphabet[random() % alphabet.size()];
    auto parsed = ParseKeyScript(script);
    // Read a press at a time, and counted, the script gives the same
    // presses, or the same fault at the same place.
    std::vector<KeyPress> read;
    std::optional<KeyScriptError> read_fault;
    // Carries the reading position from one NextScriptKey call to the next. It is declared inside
    // the round so that each script is read from its start.
    KeyScriptPlace place;
    while (true) {
      // Each call gives a fault, a press, or an empty optional at the end of the script. The first
      // and last leave the loop; a call that returned presses without moving on would hang here.
      auto next = NextScriptKey(script, place);
      if (auto* fault = std::get_if<KeyScriptError>(&next)) {
        read_fault = *fault;
        break;
      }
      if (!std::get<std::optional<KeyPress>>(next)) break;
      read.push_back(*std::get<std::optional<KeyPress>>(next));
    }
    const auto counted = CountKeyScript(script);
    if (auto* error = std::get_if<KeyScriptError>(&parsed)) {
      ASSERT_GE(error->line, 1) << script;
      ASSERT_GE(error->column, 1) << script;
      // A fault may lie just past the last character, hence the extra 1: an 11-byte script allows
      // columns up to 12. Characters never outnumber bytes, so the byte length is a valid bound.
      ASSERT_LE(error->column, length + 1) << script;
      ASSERT_TRUE(read_fault) << script;
      // Comparing the descriptions covers line, column and message at once. Presses read before
      // the fault are not compared, because the parsed result then holds only the error.
      ASSERT_EQ(read_fault->Describe(), error->Describe()) << script;
      ASSERT_EQ(std::get<KeyScriptError>(counted).Describe(), error->Describe()) << script;
    } else {
      const auto& keys = std::get<std::vector<KeyPress>>(parsed);
      // A press uses up at least one byte of script, and doubled braces or a carriage return with
      // its line feed use two for one press.
      ASSERT_LE(keys.size(), script.size());
      ASSERT_FALSE(read_fault) << script;
      ASSERT_EQ(read, keys) << script;
      ASSERT_EQ(std::get<std::size_t>(counted), keys.size()) << script;
    }
  }
}

}  // namespace
}  // namespace slopewright
