// The operation trace is read by other tools, so its shapes are fixed: one
// JSON object per line, the fields of each operation in one order, text as
// valid JSON strings of the code page 437 characters in UTF-8.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "keyboard/KeyScript.h"
#include "run/Replay.h"
#include "support/ScriptedRun.h"
#include "support/TraceReader.h"
#include "text/CodePage437.h"
#include "text/Utf8.h"
#include "trace/Trace.h"

namespace slopewright {
namespace {

const std::string kInt = R"(-?(0|[1-9][0-9]*))";
const std::string kString = R"("(?:[^"\\\x00-\x1f]|\\["\\/bfnrt]|\\u[0-9a-fA-F]{4})*")";

const std::map<std::string, std::regex>& Shapes() {
  static const std::map<std::string, std::regex> shapes = {
      {"InitGraph",
       std::regex(R"(\{"op":"InitGraph","driver":)" + kInt + R"(,"path":)" + kString + R"(,"ok":(true|false)\})")},
      {"ClearGraph", std::regex(R"(\{"op":"ClearGraph"\})")},
      {"SetDrawColor", std::regex(R"(\{"op":"SetDrawColor","color":)" + kInt + R"(\})")},
      {"SetTextFont", std::regex(R"(\{"op":"SetTextFont","font":)" + kInt + R"(,"direction":)" + kInt + R"(,"size":)" +
                                 kInt + R"(\})")},
      {"DrawText",
       std::regex(R"(\{"op":"DrawText","x":)" + kInt + R"(,"y":)" + kInt + R"(,"text":)" + kString + R"(\})")},
      {"DrawLine", std::regex(R"(\{"op":"DrawLine","x1":)" + kInt + R"(,"y1":)" + kInt + R"(,"x2":)" + kInt +
                              R"(,"y2":)" + kInt + R"(\})")},
      {"SetBarPattern", std::regex(R"(\{"op":"SetBarPattern","rows":\[)" + kInt + R"((,)" + kInt +
                                   R"(){7}\],"color":)" + kInt + R"(\})")},
      {"FillBar", std::regex(R"(\{"op":"FillBar","x1":)" + kInt + R"(,"y1":)" + kInt + R"(,"x2":)" + kInt +
                             R"(,"y2":)" + kInt + R"(\})")},
      {"ClearText", std::regex(R"(\{"op":"ClearText"\})")},
      {"NextKey", std::regex(R"(\{"op":"NextKey","code":)" + kInt + R"(\})")},
      {"PauseMillis", std::regex(R"(\{"op":"PauseMillis","ms":)" + kInt + R"(\})")},
      {"ReadLine", std::regex(R"(\{"op":"ReadLine","text":)" + kString + R"(\})")},
      {"End", std::regex(R"(\{"op":"End","status":)" + kInt + R"(\})")},
  };
  return shapes;
}

// A whole two-point run uses every operation; a typed line with a quote, a
// backslash and a letter beyond ASCII needs the string escapes.
TEST(TraceShapes, EveryLineOfWholeRunsHasItsOperationsShape) {
  std::set<std::string> seen;
  for (std::string_view script : {"        c1\n2\n4\n3\n        ", "        e1\"\\\u00e9\n"}) {
    SCOPED_TRACE(script);
    const ReplayResult run = testing::ReplayScript(script);
    for (const std::string& line : testing::TraceLines(run.trace)) {
      const std::size_t name_end = line.find('"', 7);
      ASSERT_EQ(line.rfind(R"({"op":")", 0), 0u) << line;
      const std::string op = line.substr(7, name_end - 7);
      const auto shape = Shapes().find(op);
      ASSERT_NE(shape, Shapes().end()) << "unknown operation: " << line;
      EXPECT_TRUE(std::regex_match(line, shape->second)) << line;
      seen.insert(op);
    }
  }
  EXPECT_EQ(seen.size(), Shapes().size());
}

TEST(TraceShapes, TypedTextIsEscapedAndReadsBack) {
  const ReplayResult run = testing::ReplayScript("        e1\"\\\u00e9\n");
  const std::vector<std::string> lines = testing::OpsNamed(run.trace, "ReadLine");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "{\"op\":\"ReadLine\",\"text\":\"1\\\"\\\\\u00e9\"}");
  EXPECT_EQ(run.status, 106);
}

// Every code page 437 byte, alone and amid plain text, as the trace writes
// it: the quote and the backslash escaped, control codes as \u00XX, the
// rest as the character's UTF-8; the other fields of a line as written.
TEST(TraceShapes, EveryCodeIsWrittenAsItsCharacter) {
  Trace trace;
  std::string expected;
  for (int code = 0; code < 256; ++code) {
    const char byte = static_cast<char>(code);
    std::string shown;
    if (code == '"' || code == '\\') {
      shown = std::string("\\") + byte;
    } else if (code < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", code);
      shown = escape;
    } else {
      AppendUtf8(shown, kCodePage437[static_cast<std::size_t>(code)]);
    }
    trace.Op("DrawText").Number("x", -code).Text("text", std::string("ab") + byte + "cd" + byte);
    expected +=
        "{\"op\":\"DrawText\",\"x\":" + std::to_string(-code) + ",\"text\":\"ab" + shown + "cd" + shown + "\"}\n";
  }
  EXPECT_EQ(trace.Lines(), expected);

  // A sink takes the same lines, one at a time.
  std::string sunk;
  Trace sinking([&](std::string_view line) { sunk += line; });
  sinking.Op("FillBar").Numbers("pattern", std::vector<std::uint8_t>{0, 255, 7}).Flag("ok", false);
  sinking.Op("End").Number("status", 106);
  EXPECT_EQ(sunk, "{\"op\":\"FillBar\",\"pattern\":[0,255,7],\"ok\":false}\n{\"op\":\"End\",\"status\":106}\n");
}

}  // namespace
}  // namespace slopewright
