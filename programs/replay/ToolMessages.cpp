/*
 * Puts the tool's fixed texts and one-line reports straight onto the standard descriptors with
 * write(), so nothing sits in a stream buffer waiting for a flush. The two directions treat
 * failure differently. Text meant for standard output is pushed until the system has taken every
 * byte, and a failure comes back as a reason, which the help and version path turns into a thrown
 * ToolFailure. Text for standard error gets one write whose result is dropped, because that stream
 * is itself where failures are told. No state is kept between calls, so no order of calls is
 * needed.
 */
#include "replay/ToolMessages.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "text/ShownText.h"

namespace slopewright {

namespace {

// A raw string: the printf examples near its end keep their \t and \n as typed, and a line break
// here is a line break on the screen. The text starts right after the opening parenthesis, so no
// blank line comes first. A closing parenthesis directly followed by a double quote would end the
// literal early, so new wording must not contain that pair.
constexpr const char* kHelp = R"(Usage: slopewright-replay [OPTIONS]

Runs Slopewright on a headless screen, typing the keys of a script whenever
the program waits for a key, and writes what the run showed.

The keys (give one of these):
  --keys TEXT         the key script
  --keys-file FILE    read the key script from FILE (- for standard input);
                      a regular file, a pipe or a device, at most 4 MiB
  --points X1,Y1,X2,Y2
                      the whole run of the Coordinates mode: a key for the
                      title and one for the credits, C, the four numbers
                      each with Enter, and the two keys the graph waits for,
                      so the run ends with status 0 (and --png writes the
                      graph)
  --equation RISE,RUN,INTERCEPT
                      the same for the Equation mode (one key after the graph)

What to write (each at most once, no two naming the same file):
  --png FILE          a picture of the run (640 x 480): by default the graph
                      for --points and --equation, and the screen when the
                      run ends or stops for a key script
  --png-at WHEN       which picture --png writes: 'graph', the screen at the
                      last key wait after the graph (the screen at the end
                      when the run shows no graph), or 'end'
  --scale N           write the PNGs N times larger (1-8), each pixel an
                      N x N square (with --png or --frames)
  --frames DIR        DIR/frame-0001.png, ... one at every key wait that
                      blocks, each written when the run reaches it. DIR is
                      created if missing (its parent must exist) and must be
                      writable; the frame-NNNN.png files of an earlier run in
                      it are removed first, and nothing else is touched (only
                      names the tool writes: four digits, or more with no
                      leading zero). A folder or a pipe under such a name
                      stops the tool before the run.
  --trace FILE        every operation as JSON Lines, written as the run goes
  --words FILE        what the picture's screen says, as text for a picture's
                      alt text: the screen's lines, one a line, then, while
                      the graph is shown, the line described in sentences
                      ("The line falls from left to right."), a blank line
                      between; taken at --png's moment (see --png-at), with
                      or without --png, and written the same way

Many runs in one process:
  --batch FILE        run one session a line of FILE (- for standard input):
                      OUTPUT, a tab, and the key script (a line break in it
                      is {Enter}), or the numbers --lines names; empty lines
                      and lines starting with # are skipped. Each run's
                      picture goes to OUTPUT with the same bytes as --keys
                      SCRIPT --png OUTPUT (or --points NUMBERS --png OUTPUT)
                      alone gives (--scale, --png-at and --no-display apply
                      to every run). Standard output gets one line a run in
                      the list's order, STATUS, a tab and OUTPUT, STATUS
                      being the status the run alone ends with. A malformed
                      line, a picture that cannot be written, a file named
                      on an earlier line, and the list or standard output
                      named as a picture are reported on standard error
                      with the line number, in the list's order, and get
                      status 2; the other lines still run. The list is read
                      as it comes, so its length does not matter. A terminal
                      on standard error shows the progress: the pictures
                      written, the runs that ended with a run-time error
                      and the failures. Exits with 0 when every line was run
                      and its picture written (whatever the runs' own
                      statuses), else 2 (255 when interrupted).
  --lines WHAT        what the batch's lines hold after the tab: 'keys' (the
                      default), 'points' (X1,Y1,X2,Y2, typed as --points
                      types them) or 'equation' (RISE,RUN,INTERCEPT); the
                      pictures of 'points' and 'equation' are the graph
                      unless --png-at says otherwise
  --reasons           give each status line of --batch a third field, a tab
                      and the reason: the program's sentence for a run-time
                      error, or why a line got status 2 (empty for 0, 3 and
                      255)
  --jobs N            runs of --batch at once (1-256; default: one for each
                      processor)
  --words-dir DIR     with --batch, also write each picture's words (as
                      --words) to DIR/NAME.txt, NAME being the picture's
                      file name; DIR is made if missing (its parent must
                      exist). A line whose words file an earlier line's
                      already is gets status 2

  --no-display        run with the display absent, so opening the screen fails
  --version           show the tool's name and version
  --help              show this text

Options take their value as the next argument or after '=' (--keys=TEXT).

Key scripts are UTF-8. Each character is one key press with its code page 437
code; a line break is Enter; {Name} is a named key, case-insensitive: Enter,
Esc, Tab, Backspace, Space, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins,
Del, F1-F12, Shift+F1-F10, Ctrl+F1-F10, Alt+F1-F10, Ctrl+A-Ctrl+Z,
Alt+A-Alt+Z, Alt+0-Alt+9, Ctrl+Break; {#N} queues the raw code N (0-255);
{{ and }} are literal braces. A key is typed when the program waits for a key
and the queue is empty. An unknown name is misuse; the message names the
nearest known one.

Standard output and the exit status are the program's own. When the script
runs out while the program waits for a key, the run stops there, the files
asked for are written, standard error names the wait, and the exit
status is 3. Misuse, and a file that cannot be read or written, exit with
status 2 and one line on standard error; no file is left half-written under
its name. No output may name an input (the key script, under any name). An
output that is a symbolic link is written at the file it names; a replaced
file keeps its permissions. A descriptor name (/dev/stdout, /dev/fd/N, a link
to one) is written through the descriptor (>> appends, | pipes); a FIFO or a
device in place. With the picture or the trace on standard output, the
program's own output goes to standard error; /dev/stderr is refused.

SIGINT during the run is a break: acted on at the next key wait, as a
{Ctrl+Break} there would be, with the files written (status 255). SIGTERM and
SIGHUP, and SIGINT before or after the run, remove the temporary files and
end the tool at once, also while a FIFO or a pipe waits for its reader.

Examples:
  slopewright-replay --points 1,2,4,3 --png graph.png
      the graph of the line through (1, 2) and (4, 3); the run ends with 0
  slopewright-replay --keys '  c1{Enter}2{Enter}4{Enter}3{Enter}' --png graph.png
      the same graph; the keys run out after it, so the status is 3
  printf 'a.png\t1,2,4,3\n' | slopewright-replay --batch - --lines points
      the same graph in a batch; standard output says "0<TAB>a.png"
  printf 'a.png\t  c1{Enter}2{Enter}4{Enter}3{Enter}  \n' | slopewright-replay --batch - --png-at graph
      the same graph from a whole run's key script, whose end is the credits
  printf 'a.png\t1,2,4,3\nc.png\t1,2,4,x\n' | slopewright-replay --batch - --lines points --reasons
      the graph, and "106<TAB>c.png<TAB>the second Y coordinate, 'x', is not
      a number" for the line that cannot be drawn
  slopewright-replay --equation -1,1,2 --png g.png --words g.txt
      the graph of Y = -X + 2 and its words: "The line falls from left to
      right." ... "It crosses the Y axis at 2."

The manual: man slopewright-replay once installed; in a source tree,
man -l packaging/slopewright-replay.1 and docs/replay.md.
)";

// Adjacent literals are joined into one string, so only the \n escapes break lines: the first two
// pieces print as a single line, split here just for width. Unlike in the raw help text, a
// backslash is an escape here. An option added to the help needs its place here by hand, as
// neither text is built from the other.
constexpr const char* kUsage =
    "Usage: slopewright-replay [--keys TEXT | --keys-file FILE | --points X1,Y1,X2,Y2 | --equation "
    "RISE,RUN,INTERCEPT]\n"
    "                          [--png FILE [--png-at graph|end]] [--scale N] [--frames DIR] [--trace FILE]\n"
    "                          [--words FILE]\n"
    "                          [--no-display]\n"
    "       slopewright-replay --batch FILE [--lines keys|points|equation] [--reasons] [--jobs N] [--scale N]\n"
    "                          [--png-at graph|end] [--words-dir DIR] [--no-display]\n"
    "Runs Slopewright headless from a key script; --help tells more.\n";

}  // namespace

// Takes the bare message: the prefix and the line feed are added here, so a caller that passes its
// own line feed gets it shown escaped in the middle of the line.
void ReportLine(std::string_view text) {
  // Only the message goes through ShownText; the closing line feed is added after it and so stays
  // a real one. The line is put together first so that it goes out in one write, which leaves less
  // chance for other output to land between its parts.
  const std::string line = "slopewright-replay: " + ShownText(text) + "\n";
  // The result is given a name because some C libraries declare write() so that ignoring it draws
  // a warning, and the attribute quiets the one about an unused variable.
  [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
}

// The result reads the opposite way to a success flag: a value means failure, and an empty
// optional means every byte was taken. After a failure the first part of the text may already be
// out. Empty text succeeds without a write.
std::optional<std::string> WriteStandardOutput(std::string_view text) {
  while (!text.empty()) {
    // May take fewer bytes than offered, as a pipe with little room can, hence the loop.
    const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
    // A signal that interrupts the call before any byte is taken gives -1, so the same text is
    // offered again. This must come before the next test, which would report it as a failure.
    if (written < 0 && errno == EINTR) continue;
    // errno is meaningful only after a negative result, so zero gets words of its own. Zero must
    // also end the loop, since the text would never get shorter. A reader that has gone away
    // arrives here as an error only while SIGPIPE is ignored; otherwise the signal ends the
    // process first.
    if (written <= 0) return std::string(written < 0 ? std::strerror(errno) : "nothing written");
    // Positive by now, so the cast cannot wrap to a huge length. Of 10 bytes with 4 taken, the
    // view moves on to the last 6.
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

// Bypasses ReportLine, which would escape the line feeds of this text and put the tool's prefix
// before it.
void WriteUsage() { [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, kUsage, std::strlen(kUsage)); }

// Callers must test whether a value is present, not whether it is nonzero: the only value returned
// is 0. Help is looked at first, so with both options set the version is not written.
std::optional<int> AnswerHelpOrVersion(const ReplayOptions& options, std::string_view version) {
  if (options.help) {
    // True when the write failed. The system's reason is dropped in favour of a fixed sentence.
    if (WriteStandardOutput(kHelp)) throw ToolFailure{"cannot write the help to standard output"};
    return 0;
  }
  if (options.version) {
    // The view refers to a temporary string, which lives until the whole condition has been
    // evaluated, so it stays valid throughout the call.
    if (WriteStandardOutput("slopewright-replay " + std::string(version) + "\n")) {
      throw ToolFailure{"cannot write the version to standard output"};
    }
    return 0;
  }
  return std::nullopt;
}

}  // namespace slopewright
