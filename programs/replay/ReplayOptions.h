// The replay tool's command line, read without touching any file: which key
// script to type, which files to write, and how. Every option that takes a
// value accepts it as the next argument or after '=' (--png=graph.png).
// Misuse (an unknown or repeated option, a missing or empty value, a bad
// number, --scale with no picture to enlarge) is reported as one line that
// names the option.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "hosts/headless/HeadlessHost.h"
#include "replay/batch/LineContent.h"
#include "run/PictureMoment.h"

namespace slopewright {

struct ReplayOptions {
  enum class Script : std::uint8_t {
    kNone,     // no keys: the run stops at the title
    kText,     // --keys: `script` is the script
    kFile,     // --keys-file: `script` names the file, "-" for standard input
    kSession,  // --points or --equation: `script` is the whole run's script
  };
  Script script_kind = Script::kNone;
  std::string script;
  std::optional<std::string> png;
  std::optional<std::string> frames;
  std::optional<std::string> trace;
  // --words: what the picture's screen says, and the line's description;
  // --words-dir: a batch's words files, one beside each picture.
  std::optional<std::string> words;
  std::optional<std::string> words_dir;
  std::optional<PictureMoment> png_at;  // --png-at; see PngMoment
  int scale = 1;                        // the PNGs' pixels per picture pixel, each way
  std::optional<std::string> batch;     // --batch: the list's file name, "-" for standard input
  std::optional<int> jobs;              // --jobs: runs of the batch at once; the processors by default
  std::optional<LineContent> lines;     // --lines: what a batch line holds after its tab; keys by default
  bool reasons = false;                 // --reasons: each batch status line gives its reason
  HeadlessHost::Display display = HeadlessHost::Display::kPresent;  // kAbsent for --no-display
  bool help = false;
  bool version = false;

  // Which screen --png, --words (or a batch line) writes: --png-at's, or by
  // default the graph for a run given as numbers and the end for a key
  // script.
  PictureMoment PngMoment() const {
    if (png_at) return *png_at;
    if (batch) return DefaultPictureMoment(lines.value_or(LineContent::kKeys));
    return script_kind == Script::kSession ? PictureMoment::kGraph : PictureMoment::kEnd;
  }
};

inline constexpr int kLargestScale = 8;
inline constexpr int kMostJobs = 256;

// The options of `arguments` (the command line after the program's name),
// or the one-line message for their misuse.
std::variant<ReplayOptions, std::string> ParseReplayOptions(std::span<const std::string_view> arguments);

}  // namespace slopewright
