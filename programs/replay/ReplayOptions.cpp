/*
 * Turns the arguments into a ReplayOptions, or into the message for the first misuse met. Parse
 * walks them left to right, splits off a value joined by '=', finds the name in kOptions, and
 * hands the entry with its value to Take, which records it in options_. Within the parser an empty
 * string means success, and a non-empty one ends parsing at once. Checked runs only after the last
 * argument, so the rules between options hold whatever order they were typed in.
 */
#include "replay/ReplayOptions.h"

#include <array>
#include <charconv>
#include <optional>

#include "run/SessionScript.h"
#include "text/ShownText.h"

namespace slopewright {

namespace {

// A new option needs an enumerator here, an entry in kOptions and a case in Take. Without the case
// it would be accepted and then silently do nothing.
enum class Option : std::uint8_t {
  kKeys,
  kKeysFile,
  kPoints,
  kEquation,
  kPng,
  kPngAt,
  kScale,
  kFrames,
  kTrace,
  kWords,
  kWordsDir,
  kBatch,
  kJobs,
  kLines,
  kReasons,
  kNoDisplay,
  kHelp,
  kVersion
};

// Whether an option is followed by a value (--png FILE) or stands alone.
enum class Takes : std::uint8_t { kNothing, kValue };

// One accepted spelling. Two spellings may share an Option, as --help and -h do, and messages
// quote the name of the entry that matched.
struct OptionName {
  std::string_view name;
  Option option;
  Takes takes;
};

// clang-format off
constexpr std::array<OptionName, 19> kOptions{{
    {"--keys",       Option::kKeys,      Takes::kValue},
    {"--keys-file",  Option::kKeysFile,  Takes::kValue},
    {"--points",     Option::kPoints,    Takes::kValue},
    {"--equation",   Option::kEquation,  Takes::kValue},
    {"--png",        Option::kPng,       Takes::kValue},
    {"--png-at",     Option::kPngAt,     Takes::kValue},
    {"--scale",      Option::kScale,     Takes::kValue},
    {"--frames",     Option::kFrames,    Takes::kValue},
    {"--trace",      Option::kTrace,     Takes::kValue},
    {"--words",      Option::kWords,     Takes::kValue},
    {"--words-dir",  Option::kWordsDir,  Takes::kValue},
    {"--batch",      Option::kBatch,     Takes::kValue},
    {"--jobs",       Option::kJobs,      Takes::kValue},
    {"--lines",      Option::kLines,     Takes::kValue},
    {"--reasons",    Option::kReasons,   Takes::kNothing},
    {"--no-display", Option::kNoDisplay, Takes::kNothing},
    {"--version",    Option::kVersion,   Takes::kNothing},
    {"--help",       Option::kHelp,      Takes::kNothing},
    {"-h",           Option::kHelp,      Takes::kNothing},
}};
// clang-format on

const OptionName* FindOption(std::string_view name) {
  // Only an exact match counts, so abbreviations are unknown options. The array's size must equal
  // the number of entries: spare elements would have an empty name, which an empty argument would
  // match.
  for (const OptionName& entry : kOptions) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// A whole number from 1 to `largest`, written plainly.
std::optional<int> WholeNumber(std::string_view value, int largest) {
  int number = 0;
  // from_chars skips no spaces and takes no plus sign, so ' 4' and '+4' fail. For '4x' it reads 4
  // but stops before the x, which the test of `stop` below catches. '-3' parses and fails the
  // range, and a number too big for int comes back as an error.
  const auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (value.empty() || error != std::errc{} || stop != value.data() + value.size() || number < 1 || number > largest) {
    return std::nullopt;
  }
  return number;
}

std::string NeedsWholeNumber(const std::string& name, int largest, std::string_view value) {
  return name + " needs a whole number from 1 to " + std::to_string(largest) + ", not '" + ShownText(value) + "'";
}

// Holds the state of one parse; a new one is needed for each command line, since the "once" checks
// look at what is already recorded.
class Parser {
 public:
  std::variant<ReplayOptions, std::string> Parse(std::span<const std::string_view> arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      std::string_view argument = arguments[i];
      std::string_view name = argument;
      std::optional<std::string_view> value;
      if (argument.starts_with("--")) {
        // The first '=' splits, so --png=a=b names the file a=b. A single-dash argument is never
        // split, so -h=x is looked up whole and is unknown.
        if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
          name = argument.substr(0, equals);
          value = argument.substr(equals + 1);
        }
      }
      const OptionName* option = FindOption(name);
      if (option == nullptr) return "unknown option " + ShownText(argument) + " (see --help)";
      // Tests whether a value is present, not whether it has text: --help= is refused too.
      if (option->takes == Takes::kNothing && value) return std::string(option->name) + " takes no value";
      if (option->takes == Takes::kValue && !value) {
        if (i + 1 >= arguments.size()) return std::string(option->name) + " needs a value";
        // The next argument is taken whatever it looks like, so in '--png --trace' the picture's
        // file is named --trace. Advancing i keeps the loop from reading it again as an option.
        value = arguments[++i];
      }
      if (std::string error = Take(*option, value.value_or("")); !error.empty()) return error;
    }
    // --help and --version do not cut this short: '--help --jobs 2' still gets the message that
    // --jobs needs --batch.
    return Checked();
  }

 private:
  // The options, or why they do not go together.
  std::variant<ReplayOptions, std::string> Checked() const {
    // The rules below are tried in order and the first broken one is reported, so --batch with
    // both --keys and --png complains of the keys.
    const bool batch = options_.batch.has_value();
    if (batch && options_.script_kind != ReplayOptions::Script::kNone) {
      return "--batch takes each run's keys from its lines; give no --keys, --keys-file, --points or --equation";
    }
    if (batch && (options_.png || options_.frames || options_.trace)) {
      return "--batch writes each line's picture to the file the line names; give no --png, --frames or --trace";
    }
    if (options_.jobs && !batch) return "--jobs needs --batch, the runs it shares out";
    if (options_.lines && !batch) return "--lines needs --batch, whose lines it describes";
    if (options_.reasons && !batch) return "--reasons needs --batch, whose status lines it extends";
    if (batch && options_.words) return "--batch writes each line's words with --words-dir; give no --words";
    if (options_.words_dir && !batch) return "--words-dir needs --batch; a single run's words go to --words";
    // --words does not count here, as text has no pixels to enlarge, though it does count for
    // --png-at below.
    if (scale_given_ && !options_.png && !options_.frames && !batch) {
      return "--scale needs --png, --frames or --batch to enlarge";
    }
    if (options_.png_at && !options_.png && !options_.words && !batch)
      return "--png-at needs --png, --words or --batch, the pictures it chooses";
    return options_;
  }

  // Records one option; returns why it is misused, or nothing.
  std::string Take(const OptionName& option, std::string_view value) {
    const std::string name(option.name);
    switch (option.option) {
      case Option::kKeys:
        return TakeScript(ReplayOptions::Script::kText, std::string(value));
      case Option::kKeysFile:
        if (value.empty()) return name + " needs a file name (or - for standard input), not an empty one";
        return TakeScript(ReplayOptions::Script::kFile, std::string(value));
      case Option::kPoints:
      case Option::kEquation: {
        // Both options become a ready script here, so bad numbers are reported during parsing, and
        // before any complaint about a second key script.
        const SessionScript session =
            option.option == Option::kPoints ? CoordinatesSession(value) : EquationSession(value);
        if (!session.error.empty()) return name + ": " + session.error;
        return TakeScript(ReplayOptions::Script::kSession, session.script);
      }
      case Option::kPng:
        return TakePath(name, options_.png, value, "a file name");
      case Option::kPngAt: {
        if (options_.png_at) return "give " + name + " once";
        options_.png_at = PictureMomentNamed(value);
        if (!options_.png_at) return name + " needs 'graph' or 'end', not '" + ShownText(value) + "'";
        return {};
      }
      case Option::kFrames:
        return TakePath(name, options_.frames, value, "a folder name");
      case Option::kTrace:
        return TakePath(name, options_.trace, value, "a file name");
      case Option::kWords:
        return TakePath(name, options_.words, value, "a file name");
      case Option::kWordsDir:
        return TakePath(name, options_.words_dir, value, "a folder name");
      case Option::kScale: {
        if (scale_given_) return "give " + name + " once";
        // options_.scale starts at 1, so its value cannot tell '--scale 1' from no --scale. This
        // flag can, for the repeat check and for Checked.
        scale_given_ = true;
        const std::optional<int> scale = WholeNumber(value, kLargestScale);
        if (!scale) return NeedsWholeNumber(name, kLargestScale, value);
        options_.scale = *scale;
        return {};
      }
      case Option::kBatch:
        if (options_.batch) return "give " + name + " once";
        if (value.empty()) return name + " needs a file name (or - for standard input), not an empty one";
        options_.batch = std::string(value);
        return {};
      case Option::kJobs: {
        if (options_.jobs) return "give " + name + " once";
        // A bad number leaves jobs unset, which is what the next line tests.
        options_.jobs = WholeNumber(value, kMostJobs);
        if (!options_.jobs) return NeedsWholeNumber(name, kMostJobs, value);
        return {};
      }
      case Option::kLines: {
        if (options_.lines) return "give " + name + " once";
        options_.lines = LineContentNamed(value);
        if (!options_.lines) return name + " needs 'keys', 'points' or 'equation', not '" + ShownText(value) + "'";
        return {};
      }
      case Option::kReasons:
        if (options_.reasons) return "give " + name + " once";
        options_.reasons = true;
        return {};
      case Option::kNoDisplay:
        // Repeating this option, --help or --version only sets the same value again, so no "once"
        // check is made.
        options_.display = HeadlessHost::Display::kAbsent;
        return {};
      case Option::kHelp:
        options_.help = true;
        return {};
      case Option::kVersion:
        options_.version = true;
        return {};
    }
    // Every case above returns, so this is reached only by a value with no case.
    return {};
  }

  // Four options share this one slot, so any two of them clash, as does one given twice. The kind
  // marks the slot as taken, not the text, because --keys accepts an empty script.
  std::string TakeScript(ReplayOptions::Script kind, std::string script) {
    if (options_.script_kind != ReplayOptions::Script::kNone) {
      return "give one key script (--keys, --keys-file, --points or --equation)";
    }
    options_.script_kind = kind;
    options_.script = std::move(script);
    return {};
  }

  // `path` is the field of options_ to fill. It is set only to non-empty text, so a path that is
  // present is never empty.
  static std::string TakePath(const std::string& name, std::optional<std::string>& path, std::string_view value,
                              std::string_view what) {
    if (path) return "give " + name + " once";
    if (value.empty()) return name + " needs " + std::string(what) + ", not an empty one";
    path = std::string(value);
    return {};
  }

  ReplayOptions options_;
  bool scale_given_ = false;
};

}  // namespace

std::variant<ReplayOptions, std::string> ParseReplayOptions(std::span<const std::string_view> arguments) {
  return Parser().Parse(arguments);
}

}  // namespace slopewright
