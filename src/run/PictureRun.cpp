/*
 * Opens a run's files, replays its keys, encodes the screen and commits the result. The steps
 * share only what the caller hands from one to the next: the open files, the drawn picture and the
 * reused replay result. Failures to open, encode or write come back as kMisuseStatus with a
 * message, in place of the run's own status.
 */
#include "run/PictureRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "files/PathParts.h"
#include "files/PngImage.h"

namespace slopewright {

std::string WordsFileFor(const std::string& output, const std::string& words_dir) {
  return words_dir + (words_dir.ends_with('/') ? "" : "/") + std::string(NameOf(output)) + ".txt";
}

DrawnPicture DrawPicture(std::vector<KeyPress> keys, const PictureRunSettings& settings, ReplayResult& reused) {
  ReplayRequest request;
  request.keys = std::move(keys);
  request.display = settings.display;
  request.keep_trace = false;
  request.picture_at = settings.picture_at;
  request.load_gothic = settings.load_gothic;
  request.keep_words = settings.words_dir.has_value();
  ReplayInto(std::move(request), reused);
  // The explanation and words are moved out, but the picture stays in `reused`, so the next run
  // draws in the same memory.
  return {reused.status, std::move(reused.explanation), EncodeScaledPng(reused.picture, settings.scale),
          std::move(reused.words)};
}

std::variant<PictureFiles, PictureRunOutcome> OpenPictureFiles(const std::string& output,
                                                               const PictureRunSettings& settings) {
  PictureFiles files{std::make_unique<OutputFile>(output), nullptr};
  // Commit is dereferenced unchecked: after Failed() it is relied on to return the error.
  if (files.picture->Failed()) return PictureRunOutcome{kMisuseStatus, files.picture->Commit()->Describe()};
  if (settings.words_dir) {
    files.words = std::make_unique<OutputFile>(WordsFileFor(output, *settings.words_dir));
    if (files.words->Failed()) return PictureRunOutcome{kMisuseStatus, files.words->Commit()->Describe()};
  }
  return files;
}

PictureRunOutcome WritePicture(PictureFiles& files, const DrawnPicture& drawn) {
  if (drawn.png.empty()) {
    return {kMisuseStatus, "cannot write " + files.picture->Path() + ": the PNG encoder failed"};
  }
  files.picture->Write(drawn.png);
  if (auto error = files.picture->Commit()) return {kMisuseStatus, error->Describe()};
  if (files.words) {
    files.words->Write(std::string_view(drawn.words));
    // The picture is committed by now, so an error here leaves it written.
    if (auto error = files.words->Commit()) return {kMisuseStatus, error->Describe()};
  }
  return {drawn.status, {}, drawn.explanation};
}

}  // namespace slopewright
