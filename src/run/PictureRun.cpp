#include "run/PictureRun.h"

#include <cstdint>
#include <utility>

#include "files/OutputFile.h"
#include "files/PngImage.h"

namespace slopewright {

PictureRunOutcome RunToPicture(std::vector<KeyPress> keys, const std::string& output,
                               const PictureRunSettings& settings, ReplayResult& reused) {
  OutputFile file(output);
  if (file.Failed()) return {kMisuseStatus, file.Commit()->Describe()};

  ReplayRequest request;
  request.keys = std::move(keys);
  request.display = settings.display;
  request.keep_trace = false;
  request.picture_at = settings.picture_at;
  request.load_gothic = settings.load_gothic;
  ReplayInto(std::move(request), reused);
  const ReplayResult& result = reused;

  const std::vector<std::uint8_t> png = EncodeScaledPng(result.picture, settings.scale);
  if (png.empty()) return {kMisuseStatus, "cannot write " + output + ": the PNG encoder failed"};
  file.Write(png);
  if (auto error = file.Commit()) return {kMisuseStatus, error->Describe()};
  return {result.status, {}, result.explanation};
}

}  // namespace slopewright
