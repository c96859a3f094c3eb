// slopewright: the program in its desktop window.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "Version.h"
#include "app/Program.h"
#include "files/OutputTarget.h"
#include "files/StrokeFontFile.h"
#include "hosts/window/StandardStreams.h"
#include "hosts/window/WindowHost.h"
#include "screen/Screen.h"
#include "text/ShownText.h"

namespace {

constexpr const char* kUsage = R"(Usage: slopewright [--record FILE | --version | --help]

Graphs a straight line from two points or from its rise, run and intercept,
in a 640 x 480 window. The keys and exit statuses are in its manual (man
slopewright once installed; man -l packaging/slopewright.1 in a source tree).

  --record FILE  when the program ends, write the session's keys to FILE as a
                 key script, which slopewright-replay runs again headless
)";

constexpr int kMisuseStatus = 2;

// What the command line asks for: a run, recorded or not, or an ending at
// once with `status` (--version, --help, or a misuse said in one line).
struct Request {
  std::optional<int> status;
  std::filesystem::path record;
};

Request Misuse(const std::string& line) {
  std::fprintf(stderr, "slopewright: %s\n", line.c_str());
  return {kMisuseStatus, {}};
}

// Why the record cannot be written where it is named, found out now rather
// than when a long session ends; nothing when it can. It is written into
// what its name names (see OutputFile.h): a file beside itself and renamed,
// a descriptor, pipe or device where it is.
std::optional<std::string> RecordUnwritable(const std::filesystem::path& record) {
  const slopewright::OutputTarget target = slopewright::FindOutputTarget(record);
  switch (target.kind) {
    case slopewright::OutputTarget::Kind::kFolder:
      return "it is a folder, not a file";
    case slopewright::OutputTarget::Kind::kFailed:
      return std::strerror(target.error);
    case slopewright::OutputTarget::Kind::kDescriptor: {
      const int flags = fcntl(target.descriptor, F_GETFL);
      if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return "it is not open for writing";
      return std::nullopt;
    }
    case slopewright::OutputTarget::Kind::kStream:
      if (::access(target.path.c_str(), W_OK) != 0) return std::strerror(errno);
      return std::nullopt;
    case slopewright::OutputTarget::Kind::kFile: {
      const std::filesystem::path file = target.path;
      const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
      if (::access(folder.c_str(), W_OK) != 0) return std::strerror(errno);
      return std::nullopt;
    }
  }
  return std::nullopt;
}

Request ParseArguments(int argc, char** argv) {
  Request request;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--version" || option == "--help" || option == "-h") {
      if (argc != 2) return Misuse("give --version or --help alone (see --help)");
      if (option == "--version") {
        std::printf("slopewright %s\n", slopewright::kVersion);
      } else {
        std::fputs(kUsage, stdout);
      }
      return {0, {}};
    }
    if (option != "--record") return Misuse("unknown option " + slopewright::ShownText(option) + " (see --help)");
    if (i + 1 >= argc || !*argv[i + 1]) return Misuse("--record needs a file name (see --help)");
    if (!request.record.empty()) return Misuse("--record is given twice");
    request.record = argv[++i];
  }
  if (!request.record.empty()) {
    if (const std::optional<std::string> reason = RecordUnwritable(request.record)) {
      std::fprintf(stderr, "slopewright: cannot write the keys to %s: %s\n", request.record.c_str(), reason->c_str());
      return {kMisuseStatus, {}};
    }
  }
  return request;
}

}  // namespace

int main(int argc, char** argv) {
  slopewright::OccupyStandardDescriptors();
  // A write to a reader that has gone fails instead of ending the process,
  // so the program's own status and its explanation survive.
  std::signal(SIGPIPE, SIG_IGN);
  const Request request = ParseArguments(argc, argv);
  if (request.status) return *request.status;
  slopewright::WindowHost host(request.record);
  slopewright::Screen screen;
  const int status = slopewright::RunProgram(host, screen, nullptr, slopewright::LoadGothicFont);
  return host.RecordFailed() ? slopewright::WindowHost::kRecordFailedStatus : status;
}
