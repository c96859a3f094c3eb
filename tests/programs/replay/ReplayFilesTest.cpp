// The replay tool's files as a careful tool treats them: no input written
// over, no lost write passed off as done, nothing left behind by a signal,
// and odd names (long ones, links, modes, names among the frames) handled
// as the shell's own redirection would. The tool runs as a real process,
// with its standard streams closed or broken where a case needs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ReplayProcess.h"
#include "support/TemporaryFolder.h"

namespace slopewright {
namespace {

namespace fs = std::filesystem;

using testing::ReadWholeFile;

void WriteAll(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

bool IsPng(const fs::path& path) { return ReadWholeFile(path).substr(0, 8) == "\x89PNG\r\n\x1a\n"; }

// A process id that no process has now: a child that has already ended.
pid_t EndedProcess() {
  pid_t child = -1;
  char name[] = "true";
  char* arguments[] = {name, nullptr};
  EXPECT_EQ(posix_spawnp(&child, name, nullptr, nullptr, arguments, environ), 0);
  waitpid(child, nullptr, 0);
  return child;
}

std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The temporary files of outputs anywhere under `folder`.
std::vector<fs::path> TemporaryFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(".slopewright-")) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// How the tool's standard streams are set up besides files for out and err.
enum class Streams : std::uint8_t {
  kPlain,             // standard input empty
  kScriptOnInput,     // standard input is $D/s.keys
  kInputClosed,       //
  kOutputClosed,      //
  kOutputReaderGone,  // standard output is a pipe nobody reads any more
  kOutputStalled,     // standard output is the FIFO $run/stalled, which the test holds open and never reads
};

struct Ending {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
};

class ReplayFiles : public testing::TemporaryFolder {
 protected:
  void SetUp() override {
    TemporaryFolder::SetUp();
    fs::create_directories(Path("run"));
  }

  // The folder the cases' files are in ("$D" in their arguments); the
  // tool's standard output and error go beside it.
  fs::path Dir() const { return Path("files"); }

  // Starts the tool with `arguments` ("$D" standing for Dir()); returns its
  // process id.
  pid_t Start(const std::vector<std::string>& arguments, Streams streams) {
    std::vector<std::string> argv{SLOPEWRIGHT_REPLAY_BINARY};
    for (std::string argument : arguments) {
      for (std::size_t at = argument.find("$D"); at != std::string::npos; at = argument.find("$D", at)) {
        argument.replace(at, 2, Dir().string());
      }
      argv.push_back(argument);
    }
    int reader_gone[2] = {-1, -1};
    if (streams == Streams::kOutputReaderGone) {
      EXPECT_EQ(pipe2(reader_gone, O_CLOEXEC), 0);
      close(reader_gone[0]);
    }
    const std::string out = (Path("run") / "out").string();
    const std::string err = (Path("run") / "err").string();
    const std::string script = (Dir() / "s.keys").string();
    // posix_spawn rather than fork and exec: the emulator that runs the
    // tests of a cross build does the one the C library's system() uses.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO,
                                     streams == Streams::kScriptOnInput ? script.c_str() : "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (streams == Streams::kOutputReaderGone)
      posix_spawn_file_actions_adddup2(&actions, reader_gone[1], STDOUT_FILENO);
    if (streams == Streams::kInputClosed) posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
    if (streams == Streams::kOutputClosed) posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    const std::string stalled = (Path("run") / "stalled").string();
    if (streams == Streams::kOutputStalled) {
      stalled_reader_ = HoldStalledFifo(stalled);
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stalled.c_str(), O_WRONLY, 0);
    }
    // The tool ignores SIGPIPE itself; the test's own disposition must not
    // be what decides it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t usual;
    sigemptyset(&usual);
    sigaddset(&usual, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &usual);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> pointers;
    for (std::string& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    pid_t child = -1;
    EXPECT_EQ(posix_spawn(&child, pointers[0], &actions, &attributes, pointers.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (reader_gone[1] >= 0) close(reader_gone[1]);
    return child;
  }

  Ending Finish(pid_t child) {
    int raw = 0;
    waitpid(child, &raw, 0);
    Ending ending;
    ending.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    ending.out = ReadWholeFile(Path("run") / "out");
    ending.err = ReadWholeFile(Path("run") / "err");
    return ending;
  }

  // Makes a FIFO at `path` and opens it for reading without ever reading
  // it, its buffer made as small as the system allows: a writer soon finds
  // it full and waits.
  static int HoldStalledFifo(const std::string& path) {
    unlink(path.c_str());
    EXPECT_EQ(mkfifo(path.c_str(), 0644), 0);
    const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(reader, 0);
    fcntl(reader, F_SETPIPE_SZ, 4096);
    return reader;
  }

  // Waits until the writer of the FIFO held by `reader` is stalled: bytes
  // are there and no more come for 200 ms. (Full is not the same as its
  // size: a write that cannot be merged into the last piece waits for a
  // piece of its own, however little the pipe holds.)
  static bool AwaitStalled(int reader) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int before = -1;
    int unchanged = 0;
    while (std::chrono::steady_clock::now() < give_up) {
      int held = 0;
      if (ioctl(reader, FIONREAD, &held) != 0) break;
      unchanged = held > 0 && held == before ? unchanged + 1 : 0;
      if (unchanged == 4) return true;
      before = held;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "the FIFO holds " << before << " bytes";
    return false;
  }

  // Waits until `holds` does, for 20 s at most.
  static bool AwaitCondition(const std::function<bool()>& holds) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < give_up) {
      if (holds()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // Finish, but a run still going after `seconds` is killed (status -1).
  Ending FinishWithin(pid_t child, int seconds) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int raw = 0;
    while (waitpid(child, &raw, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > give_up) {
        kill(child, SIGKILL);
        waitpid(child, &raw, 0);
        return {-1, ReadWholeFile(Path("run") / "out"), ReadWholeFile(Path("run") / "err")};
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Ending ending;
    ending.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    ending.out = ReadWholeFile(Path("run") / "out");
    ending.err = ReadWholeFile(Path("run") / "err");
    return ending;
  }

  void TearDown() override {
    if (stalled_reader_ >= 0) close(stalled_reader_);
    TemporaryFolder::TearDown();
  }

  int stalled_reader_ = -1;

  Ending Run(const std::vector<std::string>& arguments, Streams streams = Streams::kPlain) {
    return Finish(Start(arguments, streams));
  }

  // Waits until a run is writing a temporary file in `folder`: one that
  // holds bytes already, so the run itself is going.
  static bool AwaitTemporaryFile(const fs::path& folder) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < give_up) {
      for (const fs::path& file : TemporaryFiles(folder)) {
        std::error_code error;
        if (fs::file_size(file, error) > 0 && !error) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
};

// The tool's own complaint is one line that holds `part`.
void ExpectOneLineAbout(const std::string& err, const std::string& part) {
  EXPECT_NE(err.find(part), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

struct FileCase {
  const char* corner;
  std::function<void(const fs::path&)> prepare;  // lays out the files in $D
  std::vector<std::string> arguments;
  Streams streams;
  int status;
  std::string err_part;                        // "" when standard error is not looked at
  std::function<void(const fs::path&)> check;  // what must hold of $D afterwards
};

constexpr const char* kScript = "  c";
const std::string kTypicalRun[] = {"--points", "1,2,4,3"};

TEST_F(ReplayFiles, EveryFileCaseEndsAsACarefulToolWould) {
  const std::string longest_name = std::string(251, 'n') + ".png";  // 255 bytes, the most a name may have
  const auto script_intact = [](const fs::path& d) { EXPECT_EQ(ReadWholeFile(d / "s.keys"), kScript); };
  const auto with_script = [](const fs::path& d) { WriteAll(d / "s.keys", kScript); };
  const auto old_frames = [](const fs::path& d) {
    fs::create_directories(d / "f");
    for (const char* name : {"frame-0001.png", "frame-0003.png", "frame-10000.png", "frame-123456.png",
                             "frame-00001.png", "frame-0000.png", "frame-1.png", "frame-0002.png.bak", "notes"}) {
      WriteAll(d / "f" / name, "old");
    }
  };
  // clang-format off
  const FileCase cases[] = {
      // No input written over.
      {"PngOverTheScript", with_script, {"--keys-file", "$D/s.keys", "--png", "$D/s.keys"}, Streams::kPlain,
       2, "--png " + Dir().string() + "/s.keys names the key script, which would be overwritten", script_intact},
      {"TraceOverAHardLinkOfTheScript", [&](const fs::path& d) { with_script(d); fs::create_hard_link(d / "s.keys", d / "hard"); },
       {"--keys-file", "$D/s.keys", "--trace", "$D/hard"}, Streams::kPlain, 2, "names the key script", script_intact},
      {"PngOverALinkToTheScript", [&](const fs::path& d) { with_script(d); fs::create_symlink(d / "s.keys", d / "soft"); },
       {"--keys-file", "$D/soft", "--png", "$D/s.keys"}, Streams::kPlain, 2, "names the key script", script_intact},
      {"ScriptOnStandardInputAsPng", with_script, {"--keys-file", "-", "--png", "$D/s.keys"}, Streams::kScriptOnInput,
       2, "names the key script", script_intact},
      {"ScriptAsAnOldFrame", [&](const fs::path& d) { fs::create_directories(d / "f"); WriteAll(d / "f" / "frame-0001.png", kScript); },
       {"--keys-file", "$D/f/frame-0001.png", "--frames", "$D/f"}, Streams::kPlain,
       2, "cannot write frames into " + Dir().string() + "/f: frame-0001.png is the key script, which would be removed",
       [](const fs::path& d) { EXPECT_EQ(NamesIn(d / "f"), std::set<std::string>{"frame-0001.png"}); }},
      {"HardLinkOfTheScriptAsAnOldFrame", [&](const fs::path& d) { with_script(d); old_frames(d); fs::remove(d / "f" / "frame-0003.png"); fs::create_hard_link(d / "s.keys", d / "f" / "frame-0003.png"); },
       {"--keys-file", "$D/s.keys", "--frames", "$D/f"}, Streams::kPlain, 2, "frame-0003.png is the key script",
       [&](const fs::path& d) { script_intact(d); EXPECT_EQ(ReadWholeFile(d / "f" / "frame-0001.png"), "old"); }},
      // No lost write passed off.
      {"PngToAClosedStandardOutput", nullptr, {"--points", "1,2,4,3", "--png", "/dev/stdout"}, Streams::kOutputClosed,
       2, "cannot write /dev/stdout: standard output is closed", nullptr},
      {"ScriptFromAClosedStandardInput", nullptr, {"--keys-file", "-", "--png", "$D/p.png"}, Streams::kInputClosed,
       2, "--keys-file -: standard input is closed", [](const fs::path& d) { EXPECT_FALSE(fs::exists(d / "p.png")); }},
      {"ScriptFromAClosedDevStdin", nullptr, {"--keys-file", "/dev/stdin"}, Streams::kInputClosed,
       2, "--keys-file /dev/stdin: standard input is closed", nullptr},
      {"BatchFromAClosedStandardInput", nullptr, {"--batch", "-"}, Streams::kInputClosed,
       2, "--batch -: standard input is closed", nullptr},
      {"BatchFromAClosedDevStdin", nullptr, {"--batch", "/dev/stdin"}, Streams::kInputClosed,
       2, "--batch /dev/stdin: standard input is closed", nullptr},
      // Names as the file system takes them.
      {"LongestName", nullptr, {kTypicalRun[0], kTypicalRun[1], "--png", "$D/" + longest_name}, Streams::kPlain, 0, "",
       [&](const fs::path& d) { EXPECT_TRUE(IsPng(d / longest_name)); }},
      {"ReplacedFileKeepsItsMode", [](const fs::path& d) { WriteAll(d / "p.png", "old"); fs::permissions(d / "p.png", fs::perms::owner_read | fs::perms::owner_write); },
       {kTypicalRun[0], kTypicalRun[1], "--png", "$D/p.png"}, Streams::kPlain, 0, "",
       [](const fs::path& d) { EXPECT_TRUE(IsPng(d / "p.png")); EXPECT_EQ(fs::status(d / "p.png").permissions(), fs::perms::owner_read | fs::perms::owner_write); }},
      {"NewFileTakesTheUmask", nullptr, {kTypicalRun[0], kTypicalRun[1], "--trace", "$D/t.jsonl"}, Streams::kPlain, 0, "",
       [](const fs::path& d) { const mode_t mask = umask(0); umask(mask);
                               EXPECT_EQ(static_cast<mode_t>(fs::status(d / "t.jsonl").permissions()), 0666 & ~mask); }},
      {"LinkIsWrittenAtItsTarget", [](const fs::path& d) { WriteAll(d / "target.png", "old"); fs::create_symlink("target.png", d / "link.png"); },
       {kTypicalRun[0], kTypicalRun[1], "--png", "$D/link.png"}, Streams::kPlain, 0, "",
       [](const fs::path& d) { EXPECT_TRUE(fs::is_symlink(d / "link.png")); EXPECT_TRUE(IsPng(d / "target.png")); }},
      {"DanglingLinkCreatesItsTarget", [](const fs::path& d) { fs::create_directories(d / "sub"); fs::create_symlink("sub/target.png", d / "link.png"); },
       {kTypicalRun[0], kTypicalRun[1], "--png", "$D/link.png"}, Streams::kPlain, 0, "",
       [](const fs::path& d) { EXPECT_TRUE(fs::is_symlink(d / "link.png")); EXPECT_TRUE(IsPng(d / "sub" / "target.png")); }},
      {"LinkLoopIsAnError", [](const fs::path& d) { fs::create_symlink("b", d / "a"); fs::create_symlink("a", d / "b"); },
       {kTypicalRun[0], kTypicalRun[1], "--png", "$D/a"}, Streams::kPlain,
       2, "cannot write " + Dir().string() + "/a: Too many levels of symbolic links",
       [](const fs::path& d) { EXPECT_TRUE(fs::is_symlink(d / "a")); EXPECT_TRUE(fs::is_symlink(d / "b")); }},
      {"LineBreakInAPathIsShownEscaped", nullptr, {kTypicalRun[0], kTypicalRun[1], "--png", "$D/a\nb/\x1b[2Jp.png"}, Streams::kPlain,
       2, "cannot write " + Dir().string() + "/a\\x0Ab/\\x1B[2Jp.png: No such file or directory", nullptr},
      // The frames folder: only the names the tool writes go (four digits,
      // or more with no leading zero), and only after every one was looked at.
      {"FramesRemoveOnlyTheirOwnNames", old_frames, {"--keys", "  x", "--frames", "$D/f"}, Streams::kPlain, 3, "",
       [](const fs::path& d) {
         EXPECT_EQ(NamesIn(d / "f"), (std::set<std::string>{"frame-0001.png", "frame-0002.png", "frame-0003.png", "frame-0004.png",
                                                            "frame-00001.png", "frame-0000.png", "frame-1.png", "frame-0002.png.bak", "notes"}));
         EXPECT_TRUE(IsPng(d / "f" / "frame-0003.png"));
         EXPECT_EQ(ReadWholeFile(d / "f" / "frame-00001.png"), "old"); }},
      {"FolderAmongTheFramesStopsBeforeTheRun", [&](const fs::path& d) { old_frames(d); fs::create_directories(d / "f" / "frame-0007.png"); },
       {"--keys", "  x", "--frames", "$D/f"}, Streams::kPlain,
       2, "cannot write frames into " + Dir().string() + "/f: frame-0007.png is a folder",
       [](const fs::path& d) { EXPECT_EQ(ReadWholeFile(d / "f" / "frame-0001.png"), "old"); EXPECT_FALSE(fs::exists(d / "f" / "frame-0002.png")); }},
      {"PipeAmongTheFramesStopsBeforeTheRun", [&](const fs::path& d) { old_frames(d); mkfifo((d / "f" / "frame-0002.png").c_str(), 0644); },
       {"--keys", "  x", "--frames", "$D/f"}, Streams::kPlain, 2, "frame-0002.png is not a regular file",
       [](const fs::path& d) { EXPECT_EQ(ReadWholeFile(d / "f" / "frame-0001.png"), "old"); }},
      {"LinkAmongTheFramesIsRemovedNotFollowed", [](const fs::path& d) { fs::create_directories(d / "f"); WriteAll(d / "kept.txt", "mine"); fs::create_symlink(d / "kept.txt", d / "f" / "frame-0001.png"); },
       {"--keys", "  x", "--frames", "$D/f"}, Streams::kPlain, 3, "",
       [](const fs::path& d) { EXPECT_EQ(ReadWholeFile(d / "kept.txt"), "mine"); EXPECT_FALSE(fs::is_symlink(d / "f" / "frame-0001.png")); EXPECT_TRUE(IsPng(d / "f" / "frame-0001.png")); }},
  };
  // clang-format on
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.corner);
    fs::remove_all(Dir());
    fs::create_directories(Dir());
    if (c.prepare) c.prepare(Dir());
    const Ending ending = Run(c.arguments, c.streams);
    EXPECT_EQ(ending.status, c.status) << ending.err;
    if (!c.err_part.empty()) ExpectOneLineAbout(ending.err, c.err_part);
    if (c.check) c.check(Dir());
    EXPECT_EQ(TemporaryFiles(Dir()), std::vector<fs::path>{});
  }
}

// With the reader of standard output gone, the program's ending survives:
// its status, the output it could not write and its explanation, each on a
// line of its own.
TEST_F(ReplayFiles, ReaderGoneKeepsTheProgramsStatusAndExplanation) {
  fs::create_directories(Dir());
  const Ending ending = Run({"--keys", "  c1,5{Enter}", "--png", "$D/p.png"}, Streams::kOutputReaderGone);
  EXPECT_EQ(ending.status, 106);
  EXPECT_EQ(ending.err,
            "slopewright-replay: cannot write the program's output to standard output (Broken pipe); it was: "
            "Runtime error 106 at 0001:0143.\n"
            "slopewright: the first X coordinate, '1,5', is not a number\n");
  EXPECT_TRUE(IsPng(Dir() / "p.png"));
}

// No file is removed for its name: a user's file named like a temporary
// one, and one a run killed outright left (its process gone), stay where
// they are after a run that writes into their folder.
TEST_F(ReplayFiles, LookAlikeFilesAreNeverRemoved) {
  fs::create_directories(Dir() / "f");
  const std::string abandoned = ".slopewright-" + std::to_string(EndedProcess()) + "-Ab12Cd";
  const std::string notes = ".slopewright-4000000-notes1";
  for (const fs::path& folder : {Dir(), Dir() / "f"}) {
    WriteAll(folder / abandoned, "left by a killed run");
    WriteAll(folder / notes, "notes");
  }
  EXPECT_EQ(Run({"--keys", "  x", "--png", "$D/p.png", "--frames", "$D/f"}).status, 3);
  EXPECT_EQ(Run({"--keys", "  x", "--png", "$D/p.png", "--trace", "$D/t.jsonl"}).status, 3);
  for (const fs::path& folder : {Dir(), Dir() / "f"}) {
    EXPECT_EQ(ReadWholeFile(folder / abandoned), "left by a killed run");
    EXPECT_EQ(ReadWholeFile(folder / notes), "notes");
  }
}

// What a run costs does not grow with the files beside its outputs: it
// never reads (lists) the folder it writes into, so one run in a folder of
// 100,000 files costs what it costs in an empty one. The kernel says when a
// folder is opened or listed; a single run and a batch writing there do
// neither (their temporary files are made relative to the folder, by name).
TEST_F(ReplayFiles, NoRunReadsTheFolderItWritesInto) {
  fs::create_directories(Dir() / "pictures");
  for (int i = 0; i < 50; ++i) WriteAll(Dir() / "pictures" / ("other-" + std::to_string(i)), "x");
  WriteAll(Dir() / "list",
           (Dir() / "pictures" / "a.png").string() + "\t  \n" + (Dir() / "pictures" / "b.png").string() + "\t  \n");
  const std::vector<std::string> runs[] = {
      {"--points", "1,2,4,3", "--png", "$D/pictures/p.png", "--trace", "$D/pictures/t.jsonl"},
      {"--batch", "$D/list"},
  };
  for (const std::vector<std::string>& arguments : runs) {
    SCOPED_TRACE(arguments[0]);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, (Dir() / "pictures").c_str(), IN_OPEN | IN_ACCESS), 0);
    EXPECT_EQ(Run(arguments).status, 0);
    alignas(inotify_event) char events[64 * 1024];
    const ssize_t got = read(watch, events, sizeof events);
    std::size_t files_opened = 0;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      // An event on the folder itself has no name.
      EXPECT_FALSE(event->len == 0 && (event->mask & IN_ISDIR) != 0) << "the folder was opened or read";
      if (event->len != 0) ++files_opened;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    EXPECT_GE(files_opened, 2u);  // the watch saw the runs' own files
    close(watch);
  }
}

// A long run, stopped by a signal while its files are being written.
const std::vector<std::string> kLongRun = {"--keys-file", "$D/long.keys", "--trace", "$D/t.jsonl", "--png", "$D/p.png"};

void WriteLongScript(const fs::path& folder) {
  // The most a script may hold: every blank redraws the menu, for seconds.
  WriteAll(folder / "long.keys", "  " + std::string(4 * 1024 * 1024 - 2, ' '));
}

struct SignalCase {
  const char* corner;
  int signal_number;
  int status;
  bool files_written;
};

// INT is the program's break: the run ends as a {Ctrl+Break} would, with
// its files. TERM and HUP end the tool as they usually do, leaving nothing.
TEST_F(ReplayFiles, SignalsLeaveNoTemporaryFile) {
  fs::create_directories(Dir());
  WriteLongScript(Dir());
  // clang-format off
  const SignalCase cases[] = {
      {"Interrupt", SIGINT,  255,           true},
      {"Terminate", SIGTERM, 128 + SIGTERM, false},
      {"HangUp",    SIGHUP,  128 + SIGHUP,  false},
  };
  // clang-format on
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(c.corner);
    fs::remove(Dir() / "t.jsonl");
    fs::remove(Dir() / "p.png");
    const pid_t run = Start(kLongRun, Streams::kPlain);
    ASSERT_TRUE(AwaitTemporaryFile(Dir()));
    kill(run, c.signal_number);
    const Ending ending = Finish(run);
    EXPECT_EQ(ending.status, c.status);
    EXPECT_EQ(TemporaryFiles(Dir()), std::vector<fs::path>{});
    EXPECT_EQ(fs::exists(Dir() / "p.png"), c.files_written);
    if (c.files_written) {
      EXPECT_TRUE(IsPng(Dir() / "p.png"));
      const std::string trace = ReadWholeFile(Dir() / "t.jsonl");
      EXPECT_TRUE(trace.ends_with("{\"op\":\"End\",\"status\":255}\n")) << trace.substr(trace.size() - 200);
      EXPECT_EQ(ending.err, "");
    }
  }
}

// A run killed outright cannot remove its temporary files: they stay, under
// the killed process's number, and the next run writing the same outputs
// writes them as if they were not there.
TEST_F(ReplayFiles, KilledRunsFilesStayAndTheNextRunWritesBesideThem) {
  fs::create_directories(Dir());
  WriteLongScript(Dir());
  const pid_t run = Start(kLongRun, Streams::kPlain);
  ASSERT_TRUE(AwaitTemporaryFile(Dir()));
  kill(run, SIGKILL);
  EXPECT_EQ(Finish(run).status, 128 + SIGKILL);
  const std::vector<fs::path> left = TemporaryFiles(Dir());
  ASSERT_FALSE(left.empty());
  for (const fs::path& file : left) {
    EXPECT_TRUE(file.filename().string().starts_with(".slopewright-" + std::to_string(run) + "-")) << file;
  }
  EXPECT_EQ(Run({"--points", "1,2,4,3", "--trace", "$D/t.jsonl", "--png", "$D/p.png"}).status, 0);
  EXPECT_EQ(TemporaryFiles(Dir()), left);
  EXPECT_TRUE(IsPng(Dir() / "p.png"));
}

// Where a write waits for the other side, in each case below.
enum class Stall : std::uint8_t {
  kFifoWithoutReader,   // an output is a FIFO nobody opens
  kStalledReader,       // an output is a FIFO whose reader never reads
  kStatusLinesStalled,  // the batch's standard output is such a FIFO
  kNone,                // (the run waits at nothing but its own work)
};

struct StallCase {
  const char* corner;
  std::vector<std::string> arguments;
  Stall stall;
  std::string out;       // the status lines ("$D" for the folder); unchecked when standard output stalls
  std::string err_part;  // "" when standard error must be empty
  std::vector<std::string> not_written;
};

// Every write that waits for the other side ends on TERM, INT and HUP, at
// once and with their usual statuses: a FIFO nobody opens, a reader that
// never reads, a batch's run waiting so (its line reported as not written,
// and none of the lines after it, drawn or not, written) and a batch whose
// status lines are not read. Nothing temporary is left.
TEST_F(ReplayFiles, EveryWaitForTheOtherSideEndsOnASignal) {
  const std::string graph = "  c1{Enter}2{Enter}4{Enter}3{Enter}  ";
  const std::string not_written =
      "line 2: cannot write $D/fifo: not written: stopped on a signal while waiting for the reader";
  // clang-format off
  const StallCase cases[] = {
      {"RunIntoAFifoWithoutReader", {"--points", "1,2,4,3", "--trace", "$D/t.jsonl", "--png", "$D/fifo"}, Stall::kFifoWithoutReader, "", "", {"t.jsonl"}},
      {"RunIntoAStalledReader",     {"--points", "1,2,4,3", "--png", "$D/p.png", "--trace", "$D/fifo"}, Stall::kStalledReader, "", "", {"p.png"}},
      {"RunIntoAStalledOutput",     {"--points", "1,2,4,3", "--png", "$D/p.png", "--trace", "/dev/stdout"}, Stall::kStatusLinesStalled, "", "", {"p.png"}},
      {"BatchIntoAFifoWithoutReader", {"--batch", "$D/list", "--jobs", "1"}, Stall::kFifoWithoutReader,
       "0\t$D/a.png\n2\t$D/fifo\n", not_written, {"b.png"}},
      {"BatchIntoAStalledReader",   {"--batch", "$D/list", "--jobs", "1", "--scale", "8"}, Stall::kStalledReader,
       "0\t$D/a.png\n2\t$D/fifo\n", not_written, {"b.png"}},
      {"BatchStatusLinesStalled",   {"--batch", "$D/nulls"}, Stall::kStatusLinesStalled, "", "", {}},
  };
  const std::pair<int, int> signals[] = {{SIGTERM, 128 + SIGTERM}, {SIGINT, 255}, {SIGHUP, 128 + SIGHUP}};
  // clang-format on
  for (const StallCase& c : cases) {
    for (const auto& [signal_number, status] : signals) {
      SCOPED_TRACE(std::string(c.corner) + " on signal " + std::to_string(signal_number));
      fs::remove_all(Dir());
      fs::create_directories(Dir());
      const std::string d = Dir().string();
      std::string list = d + "/a.png\t" + graph + "\n" + d + "/fifo\t" + graph + "\n" + d + "/b.png\t" + graph + "\n";
      // More lines than a batch keeps drawn ahead of its writing.
      for (int i = 0; i < 12; ++i) list += d + "/b" + std::to_string(i) + ".png\t" + graph + "\n";
      WriteAll(Dir() / "list", list);
      std::string nulls;
      for (int i = 0; i < 5000; ++i) nulls += "/dev/null\t  \n";
      WriteAll(Dir() / "nulls", nulls);
      ASSERT_EQ(mkfifo((Dir() / "fifo").c_str(), 0644), 0);
      const int reader = c.stall == Stall::kStalledReader ? HoldStalledFifo((Dir() / "fifo").string()) : -1;
      const pid_t run =
          Start(c.arguments, c.stall == Stall::kStatusLinesStalled ? Streams::kOutputStalled : Streams::kPlain);
      if (c.stall == Stall::kFifoWithoutReader) {
        // The run is at the FIFO once the file before it is under way (a
        // single run's trace) or done (a batch's first line).
        EXPECT_TRUE(AwaitCondition([&] {
          return c.arguments[0] == "--batch" ? fs::exists(Dir() / "a.png") : !TemporaryFiles(Dir()).empty();
        }));
      } else if (c.stall == Stall::kStalledReader) {
        EXPECT_TRUE(AwaitStalled(reader));
      } else if (c.stall == Stall::kStatusLinesStalled) {
        EXPECT_TRUE(AwaitStalled(stalled_reader_));
      }
      // A moment more, so the run is in its wait and not before it.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      kill(run, signal_number);
      const Ending ending = FinishWithin(run, 10);
      if (reader >= 0) close(reader);
      if (stalled_reader_ >= 0) close(stalled_reader_);
      stalled_reader_ = -1;
      EXPECT_EQ(ending.status, status) << ending.err;
      if (c.stall != Stall::kStatusLinesStalled) {
        std::string out = c.out;
        for (std::size_t at = out.find("$D"); at != std::string::npos; at = out.find("$D", at)) out.replace(at, 2, d);
        EXPECT_EQ(ending.out, out);
      }
      if (c.err_part.empty()) {
        EXPECT_EQ(ending.err, "");
      } else {
        std::string part = c.err_part;
        part.replace(part.find("$D"), 2, d);
        ExpectOneLineAbout(ending.err, part);
      }
      for (const std::string& name : c.not_written) EXPECT_FALSE(fs::exists(Dir() / name)) << name;
      for (int i = 0; i < 12; ++i) EXPECT_FALSE(fs::exists(Dir() / ("b" + std::to_string(i) + ".png"))) << i;
      EXPECT_EQ(TemporaryFiles(Dir()), std::vector<fs::path>{});
    }
  }
}

}  // namespace
}  // namespace slopewright
