// slopewright-replay: runs the whole program headless from a key script and
// writes what it showed. See --help.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include "Version.h"
#include "platform/KeyScript.h"
#include "platform/PngImage.h"
#include "replay/Replay.h"

namespace {

// Turns a command line into one replay request, runs it in this process, and then delivers the
// result as streams, files and an exit status. Bad arguments or a malformed script end the process
// before anything is replayed. The trace and the frames stay in memory during the run, so files
// are written only once the replay has returned. The exit status is the replay's own unless an
// output file could not be written.
constexpr const char* kHelp = R"(Usage: slopewright-replay [OPTIONS]

Runs Slopewright on a headless screen, typing the keys of a script whenever
the program waits for a key, and writes what the run showed.

  --keys TEXT        the key script
  --keys-file FILE   read the key script from FILE
  --png FILE         write the screen when the run ends or stops (640 x 480)
  --frames DIR       write DIR/frame-0001.png, ... at every key wait that blocks
  --trace FILE       write every operation as JSON Lines
  --no-display       run with the display absent, so opening the screen fails
  --version          show the version
  --help             show this text

Key scripts are UTF-8. Each character is one key press with its code page 437
code; a line break is Enter; {Name} is a named key, case-insensitive: Enter,
Esc, Tab, Backspace, Space, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins,
Del, F1-F12, Shift+F1-F10, Ctrl+F1-F10, Alt+F1-F10, Ctrl+A-Ctrl+Z,
Alt+A-Alt+Z, Alt+0-Alt+9, Ctrl+Break; {#N} queues the raw code N (0-255);
{{ and }} are literal braces. A key is typed when the program waits for a key
and the queue is empty.

Standard output and the exit status are the program's own. When the script
runs out while the program waits for a key, the run stops there, the files
asked for are written, and the exit status is 3. Misuse exits with status 2.

Example: slopewright-replay --keys ' {Enter}c1{Enter}2{Enter}4{Enter}3{Enter}  ' --png graph.png
)";

// Never returns, so callers carry on without an error path of their own.
[[noreturn]] void Misuse(const std::string& message) {
  std::fprintf(stderr, "replay: %s\n", message.c_str());
  std::exit(slopewright::kMisuseStatus);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Misuse("cannot read key script " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A failed open also makes the write fail, so the one check at the end covers both.
bool WriteFile(const std::string& path, const void* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

// An empty encoding counts as failure and leaves a file already at the path untouched.
bool WritePng(const std::string& path, const slopewright::Framebuffer& picture) {
  std::vector<std::uint8_t> png = slopewright::EncodePng(picture);
  return !png.empty() && WriteFile(path, png.data(), png.size());
}

// The optionals tell an option that was not given from one given an empty value.
struct Arguments {
  std::optional<std::string> script;
  std::optional<std::string> png;
  std::optional<std::string> frames;
  std::optional<std::string> trace;
  bool no_display = false;
};

Arguments Parse(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    // Advances the loop's own index past the value: for --png at 1, i becomes 2 and the loop goes
    // on at 3. The value is taken as it stands, even if it begins with dashes.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Misuse(option + " needs a value");
      return argv[++i];
    };
    if (option == "--help" || option == "-h") {
      std::fputs(kHelp, stdout);
      std::exit(0);
    } else if (option == "--version") {
      std::printf("slopewright %s\n", slopewright::kVersion);
      std::exit(0);
    } else if (option == "--keys") {
      // Shared by both script options, so --keys and --keys-file exclude each other, whereas a
      // repeated --png, --frames or --trace keeps the last value.
      if (args.script) Misuse("give one key script");
      args.script = value();
    } else if (option == "--keys-file") {
      if (args.script) Misuse("give one key script");
      args.script = ReadFile(value());
    } else if (option == "--png") {
      args.png = value();
    } else if (option == "--frames") {
      args.frames = value();
    } else if (option == "--trace") {
      args.trace = value();
    } else if (option == "--no-display") {
      args.no_display = true;
    } else {
      Misuse("unknown option " + option + " (see --help)");
    }
  }
  return args;
}

// The operating system's break (SIGINT) ends the program with status 255
// and no echo, as it does in the window.
extern "C" void EndOnInterrupt(int) { _exit(255); }

}  // namespace

int main(int argc, char** argv) {
  const Arguments args = Parse(argc, argv);
  // With no script option the script is empty, so the run stops at the first wait that needs a
  // key.
  auto parsed = slopewright::ParseKeyScript(args.script.value_or(""));
  if (auto* error = std::get_if<slopewright::KeyScriptError>(&parsed)) Misuse("bad key script at " + error->Describe());

  slopewright::ReplayRequest request;
  request.keys = std::get<std::vector<slopewright::KeyPress>>(std::move(parsed));
  request.display =
      args.no_display ? slopewright::HeadlessHost::Display::kAbsent : slopewright::HeadlessHost::Display::kPresent;
  request.keep_frames = args.frames.has_value();
  request.keep_trace = args.trace.has_value();

  struct sigaction previous {};
  struct sigaction interrupt {};
  interrupt.sa_handler = EndOnInterrupt;
  // The handler is in place only during the replay. An interrupt then exits at once, so no output
  // is printed and no files are written.
  sigaction(SIGINT, &interrupt, &previous);
  slopewright::ReplayResult result = slopewright::Replay(std::move(request));
  sigaction(SIGINT, &previous, nullptr);

  // Written by length, so a zero byte would not cut the output short. The flush puts it ahead of
  // the messages on standard error when both share a destination.
  std::fwrite(result.output.data(), 1, result.output.size(), stdout);
  std::fflush(stdout);
  if (!result.explanation.empty()) std::fprintf(stderr, "slopewright: %s\n", result.explanation.c_str());
  // The &= does not short-circuit, so one failed file does not keep the others from being tried.
  bool written = true;
  if (args.trace) written &= WriteFile(*args.trace, result.trace.data(), result.trace.size());
  if (args.png) written &= WritePng(*args.png, result.picture);
  if (args.frames) {
    // The error is dropped because writing a frame into a missing directory fails and is counted
    // there.
    std::error_code ignored;
    std::filesystem::create_directories(*args.frames, ignored);
    for (std::size_t i = 0; i < result.frames.size(); ++i) {
      // Room for the longest 64-bit index: 7 characters, 20 digits, 4 for the extension and the
      // terminator make 32.
      char name[32];
      std::snprintf(name, sizeof name, "/frame-%04zu.png", i + 1);
      written &= WritePng(*args.frames + name, result.frames[i]);
    }
  }
  // Comes after the program's output was printed, and replaces its status with the misuse status.
  if (!written) Misuse("could not write an output file");
  if (result.keys_ran_out) std::fputs("replay: keys ran out at a key wait\n", stderr);
  return result.status;
}
