// The replay tool writes into what the user named: a descriptor name
// (/dev/stdout, /dev/fd/N, a link to one) through the descriptor, as the
// shell redirected it (>> appends, a pipe gets the bytes), a FIFO or device
// in place, a regular file replaced whole; standard error is kept for the
// explanations; two names of one file are misuse, /dev/null is not; limits
// (ulimit -f, the longest path, an endless batch line) are errors with
// their message. Each case is a shell command line, as a user types it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/ReplayProcess.h"
#include "support/TemporaryFolder.h"

namespace slopewright {
namespace {

namespace fs = std::filesystem;

using testing::ReadWholeFile;

constexpr const char* kPngStart = "\x89PNG\r\n\x1a\n";
const std::string kGraph = "  c1{Enter}2{Enter}4{Enter}3{Enter}  ";

struct ShellCase {
  const char* corner;
  std::string command;  // bash, run in the case's folder; `tool` runs the tool and keeps its status
  int status;
  std::function<void(const fs::path&)> check;  // what must hold of the folder afterwards
};

bool NoTemporaryFileIn(const fs::path& folder) {
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(".slopewright-")) return false;
  }
  return true;
}

void ExpectHolds(const std::string& text, const std::string& part) {
  EXPECT_NE(text.find(part), std::string::npos) << text;
}

class ReplayStreams : public testing::TemporaryFolder {
 protected:
  // Runs `command` in a fresh folder `corner`; the tool's status.
  int RunShell(const fs::path& folder, const std::string& command) {
    fs::create_directories(folder);
    std::ofstream(folder / "case.sh") << "cd '" << folder.string() << "' || exit 99\n"
                                      << "tool() { '" << SLOPEWRIGHT_REPLAY_BINARY << "' \"$@\"; echo $? >status; }\n"
                                      << command << "\n";
    const std::string run = "bash '" + (folder / "case.sh").string() + "' </dev/null";
    EXPECT_EQ(std::system(run.c_str()), 0) << command;
    return std::stoi("0" + ReadWholeFile(folder / "status"));
  }
};

TEST_F(ReplayStreams, EveryNameIsWrittenIntoWhatItNames) {
  // The picture of --points 1,2,4,3, as a file.
  ASSERT_EQ(RunShell(Path("reference"), "tool --points 1,2,4,3 --png p.png"), 0);
  const std::string picture = ReadWholeFile(Path("reference") / "p.png");
  ASSERT_TRUE(picture.starts_with(kPngStart));
  // The batch's lines run kGraph, whose picture is another.
  ASSERT_EQ(RunShell(Path("reference"), "tool --keys '" + kGraph + "' --png g.png"), 0);
  const std::string graph_picture = ReadWholeFile(Path("reference") / "g.png");
  // A path of 4,095 bytes, the longest the system takes, in folders of
  // names of 250 bytes.
  std::string deep = Path("longest").string();
  while (deep.size() + 251 < 4095 - 20) deep += "/" + std::string(250, 'd');
  fs::create_directories(deep);
  const std::string longest = deep + "/" + std::string(4095 - deep.size() - 1, 'p');
  ASSERT_EQ(longest.size(), 4095u);

  const auto file_is = [](const char* name, const std::string& bytes) {
    return [name, bytes](const fs::path& d) { EXPECT_TRUE(ReadWholeFile(d / name) == bytes) << name; };
  };
  const auto err_holds = [](const std::string& part) {
    return [part](const fs::path& d) {
      const std::string err = ReadWholeFile(d / "err");
      ExpectHolds(err, part);
      EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    };
  };
  // clang-format off
  const ShellCase cases[] = {
      // Descriptor names, written through the descriptor.
      {"AppendedToWhatWasThere", "printf 'important\\n' >log.txt; tool --points 1,2,4,3 --png /dev/stdout >>log.txt", 0,
       file_is("log.txt", "important\n" + picture)},
      {"IntoAPipe",              "tool --points 1,2,4,3 --png /dev/stdout | wc -c >count", 0,
       file_is("count", std::to_string(picture.size()) + "\n")},
      {"TraceIntoAnotherDescriptor", "tool --points 1,2,4,3 --trace /dev/fd/3 3>&1 >/dev/null | tail -c 24 >end", 0,
       file_is("end", "{\"op\":\"End\",\"status\":0}\n")},
      {"ThroughProcSelf",        "printf 'a' >log.txt; tool --points 1,2,4,3 --png /proc/self/fd/1 >>log.txt", 0,
       file_is("log.txt", "a" + picture)},
      {"ThroughALinkToIt",       "ln -s /dev/stdout out.link; tool --points 1,2,4,3 --png out.link >p.png", 0,
       [&](const fs::path& d) { EXPECT_TRUE(fs::is_symlink(d / "out.link")); EXPECT_TRUE(ReadWholeFile(d / "p.png") == picture); }},
      {"ErrorLineLeavesThePicture", "tool --keys '  c1,5{Enter}' --png /dev/stdout >out.png 2>err", 106,
       [](const fs::path& d) {
         EXPECT_TRUE(ReadWholeFile(d / "out.png").starts_with(kPngStart));
         EXPECT_EQ(ReadWholeFile(d / "out.png").find("Runtime error"), std::string::npos);
         EXPECT_EQ(ReadWholeFile(d / "err"), "Runtime error 106 at 0001:0143.\r\n"
                                             "slopewright: the first X coordinate, '1,5', is not a number\n"); }},
      {"NotOpen",                "tool --points 1,2,4,3 --png /dev/fd/7 2>err", 2, err_holds("cannot write /dev/fd/7: Bad file descriptor")},
      // Standard error carries the explanations.
      {"StandardErrorRefused",   "tool --points 1,2,4,3 --png /dev/stderr 2>err", 2,
       err_holds("--png /dev/stderr is the standard error the explanations go to")},
      {"StandardErrorsFileRefused", "tool --points 1,2,4,3 --trace err.log 2>err.log; cp err.log err", 2,
       err_holds("--trace err.log is the standard error the explanations go to")},
      // One file under two names; the null device any number of times.
      {"PictureAndTraceThroughALink", "ln -s a.png l.png; tool --points 1,2,4,3 --png a.png --trace l.png 2>err", 2,
       err_holds("--png and --trace name the same file l.png")},
      {"PictureAndTraceAsHardLinks", "echo old >a.png; ln a.png h.png; tool --points 1,2,4,3 --png a.png --trace h.png 2>err", 2,
       err_holds("--png and --trace name the same file h.png")},
      {"NullTwice",              "tool --points 1,2,4,3 --png /dev/null --trace /dev/null 2>err", 0,
       file_is("err", "")},
      // Streams written in place.
      {"FifoWithAReader",        "mkfifo f; cat f >got & tool --points 1,2,4,3 --png f; wait", 0,
       [&](const fs::path& d) { EXPECT_TRUE(ReadWholeFile(d / "got") == picture); EXPECT_TRUE(fs::is_fifo(d / "f")); }},
      // Limits are errors.
      {"FileSizeLimit",          "(ulimit -f 1; tool --points 1,2,4,3 --png big.png --scale 3 2>err)", 2,
       [](const fs::path& d) { EXPECT_EQ(ReadWholeFile(d / "err"), "slopewright-replay: cannot write big.png: File too large\n");
                               EXPECT_FALSE(fs::exists(d / "big.png")); }},
      {"LongestPath",            "tool --points 1,2,4,3 --png '" + longest + "' 2>err", 0,
       [&](const fs::path&) { EXPECT_TRUE(ReadWholeFile(longest) == picture); }},
      // The batch, likewise.
      {"BatchOverStandardError", "printf '/dev/stderr\\t" + kGraph + "\\nok.png\\t" + kGraph + "\\n' | tool --batch - >out 2>err", 2,
       [](const fs::path& d) { EXPECT_EQ(ReadWholeFile(d / "out"), "2\t/dev/stderr\n0\tok.png\n");
                               EXPECT_EQ(ReadWholeFile(d / "err"), "slopewright-replay: line 1: /dev/stderr is the standard error the explanations go to; a picture there would spoil it\n"); }},
      {"BatchThroughALink",      "ln -s a.png l.png; printf 'a.png\\t" + kGraph + "\\nl.png\\t  \\n' | tool --batch - --jobs 2 >out 2>err", 2,
       [&](const fs::path& d) { EXPECT_EQ(ReadWholeFile(d / "out"), "0\ta.png\n2\tl.png\n");
                                EXPECT_EQ(ReadWholeFile(d / "err"), "slopewright-replay: line 2: l.png is named on an earlier line too\n");
                                EXPECT_TRUE(ReadWholeFile(d / "a.png") == graph_picture); }},
      {"BatchOfNulls",           "printf '/dev/null\\t  \\n/dev/null\\t  \\n' | tool --batch - >out 2>err", 0,
       file_is("out", "3\t/dev/null\n3\t/dev/null\n")},
      {"BatchIntoAPipe",         "printf '/dev/fd/3\\t" + kGraph + "\\n' | tool --batch - 3>&1 >/dev/null | wc -c >count", 0,
       file_is("count", std::to_string(graph_picture.size()) + "\n")},
      {"BatchFileSizeLimit",     "printf 'big.png\\t" + kGraph + "\\n/dev/null\\t" + kGraph + "\\n' >list; (ulimit -f 1; tool --batch list --scale 3 >out 2>err)", 2,
       [](const fs::path& d) { EXPECT_EQ(ReadWholeFile(d / "out"), "2\tbig.png\n0\t/dev/null\n");
                               EXPECT_EQ(ReadWholeFile(d / "err"), "slopewright-replay: line 1: cannot write big.png: File too large\n");
                               EXPECT_FALSE(fs::exists(d / "big.png")); }},
      {"BatchOfDevZero",         "tool --batch /dev/zero >out 2>err", 2,
       [](const fs::path& d) { EXPECT_EQ(ReadWholeFile(d / "out"), "");
                               EXPECT_EQ(ReadWholeFile(d / "err"), "slopewright-replay: cannot read the batch list /dev/zero: line 1 has no line feed within 64 MiB\n"); }},
      {"BatchLongLineSkipped",   "{ printf 'long.png\\t'; head -c 5000000 /dev/zero | tr '\\0' ' '; printf '\\nok.png\\t" + kGraph + "\\n'; } | tool --batch - >out 2>err", 2,
       [](const fs::path& d) { EXPECT_EQ(ReadWholeFile(d / "out"), "2\tlong.png\n0\tok.png\n");
                               EXPECT_EQ(ReadWholeFile(d / "err"), "slopewright-replay: line 1: longer than 4 MiB\n"); }},
  };
  // clang-format on
  for (const ShellCase& c : cases) {
    SCOPED_TRACE(c.corner);
    const fs::path folder = Path(c.corner);
    EXPECT_EQ(RunShell(folder, c.command), c.status) << ReadWholeFile(folder / "err");
    if (c.check) c.check(folder);
    EXPECT_TRUE(NoTemporaryFileIn(folder));
  }
}

}  // namespace
}  // namespace slopewright
