// slopewright: the program in its desktop window.
#include <cstdio>
#include <string_view>

#include "Version.h"
#include "app/Program.h"
#include "platform/Framebuffer.h"
#include "platform/window/WindowHost.h"

namespace {

// Answers --version and --help on standard output without creating a window host; otherwise hands
// a host and a picture to RunProgram, whose result becomes the exit status.
constexpr const char* kUsage = R"(Usage: slopewright [--version | --help]

Graphs a straight line from two points or from its rise, run and intercept,
in a 640 x 480 window. The keys and exit statuses are in slopewright(1).
)";

constexpr int kMisuseStatus = 2;

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fputs("slopewright: give one option at most (see --help)\n", stderr);
    return kMisuseStatus;
  }
  if (argc == 2) {
    const std::string_view option = argv[1];
    if (option == "--version") {
      std::printf("slopewright %s\n", slopewright::kVersion);
      return 0;
    }
    if (option == "--help" || option == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    std::fprintf(stderr, "slopewright: unknown option %s (see --help)\n", argv[1]);
    return kMisuseStatus;
  }
  // Both option branches above return, so the host exists only for a run without arguments. The
  // picture has static storage and so outlives the host, which keeps a pointer to the picture last
  // shown.
  slopewright::WindowHost host;
  static slopewright::Framebuffer picture;  // 300 KB: kept off the stack
  return slopewright::RunProgram(host, picture, nullptr);
}
