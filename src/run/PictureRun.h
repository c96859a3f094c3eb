// One run whose picture goes to a file, as `--keys SCRIPT --png FILE` makes
// it alone, in steps that may run on different threads: OpenPictureFiles
// opens the file before the run (a name that cannot be written fails at
// once), DrawPicture runs the session and encodes the chosen screen, and
// WritePicture then writes the file whole under its temporary name and
// renames it, every step checked, so a full disk or a missing folder is
// never taken for a picture written. The program's standard output is not
// kept; its explanation of a run-time error is returned.
// With a words folder, what the picture's screen says goes beside it there
// (WordsFileFor), written the same way after the picture.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "files/OutputFile.h"
#include "files/StrokeFontFile.h"
#include "hosts/headless/HeadlessHost.h"
#include "keyboard/PcKeys.h"
#include "run/PictureMoment.h"
#include "run/Replay.h"
#include "screen/StrokeFont.h"

namespace slopewright {

struct PictureRunSettings {
  HeadlessHost::Display display = HeadlessHost::Display::kPresent;
  int scale = 1;
  PictureMoment picture_at = PictureMoment::kEnd;
  StrokeFontLoader load_gothic = LoadGothicFont;
  // Where each picture's words go (--words-dir); none when empty.
  std::optional<std::string> words_dir;
};

// The words file of the picture `output` in `words_dir`: the folder, then
// the output's own file name and ".txt" ("out/g.png" in "alt" is
// "alt/g.png.txt").
std::string WordsFileFor(const std::string& output, const std::string& words_dir);

struct PictureRunOutcome {
  // The status the run alone ends with: the program's own, 3 when the keys
  // ran out, 2 when the picture could not be written.
  int status = 0;
  std::string error;  // why the picture was not written ("cannot write x.png: ..."); empty when it was
  // The program's sentence explaining its run-time error, as a single run
  // gives it on standard error; empty when the run ended without one.
  std::string explanation{};
};

// A run drawn and its picture encoded, its files not written yet.
struct DrawnPicture {
  int status = 0;
  std::string explanation;
  std::vector<std::uint8_t> png;  // empty when the encoder failed
  std::string words;              // with a words folder: what the screen says
};

// A run's files, open under their temporary names.
struct PictureFiles {
  std::unique_ptr<OutputFile> picture;
  std::unique_ptr<OutputFile> words;  // with a words folder
};

// Opens the picture `output` (and its words, with a words folder), or the
// outcome of a run whose file cannot be written.
std::variant<PictureFiles, PictureRunOutcome> OpenPictureFiles(const std::string& output,
                                                               const PictureRunSettings& settings);

// Runs the session; `reused` holds the run (see ReplayInto), and a caller
// keeps it for the next.
DrawnPicture DrawPicture(std::vector<KeyPress> keys, const PictureRunSettings& settings, ReplayResult& reused);

// Writes the drawn picture into its files, and gives the run's outcome.
PictureRunOutcome WritePicture(PictureFiles& files, const DrawnPicture& drawn);

}  // namespace slopewright
