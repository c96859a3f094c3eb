#include "run/PictureRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "files/OutputFile.h"
#include "files/PngImage.h"

namespace slopewright {

std::string WordsFileFor(const std::string& output, const std::string& words_dir) {
  const std::size_t slash = output.rfind('/');
  const std::string name = slash == std::string::npos ? output : output.substr(slash + 1);
  return words_dir + (words_dir.ends_with('/') ? "" : "/") + name + ".txt";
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
  return {reused.status, std::move(reused.explanation), EncodeScaledPng(reused.picture, settings.scale),
          std::move(reused.words)};
}

PictureRunOutcome WritePicture(const DrawnPicture& drawn, const std::string& output,
                               const PictureRunSettings& settings) {
  // The files are opened first, so a name that cannot be written is
  // reported as a single run reports it, before anything about the run.
  OutputFile file(output);
  if (file.Failed()) return {kMisuseStatus, file.Commit()->Describe()};
  std::optional<OutputFile> words;
  if (settings.words_dir) {
    words.emplace(WordsFileFor(output, *settings.words_dir));
    if (words->Failed()) return {kMisuseStatus, words->Commit()->Describe()};
  }
  if (drawn.png.empty()) return {kMisuseStatus, "cannot write " + output + ": the PNG encoder failed"};
  file.Write(drawn.png);
  if (auto error = file.Commit()) return {kMisuseStatus, error->Describe()};
  if (words) {
    words->Write(std::string_view(drawn.words));
    if (auto error = words->Commit()) return {kMisuseStatus, error->Describe()};
  }
  return {drawn.status, {}, drawn.explanation};
}

}  // namespace slopewright
