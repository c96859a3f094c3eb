/*
 * Saves a presented picture as a PNG file in the user's pictures folder. A save finds and creates
 * the folder, names the file after the local time, numbers the name until it is free, then encodes
 * and writes. Each outcome is both said on standard error and returned, so the caller can show it
 * too.
 */
#include "hosts/window/Screenshot.h"

#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>

#include "files/OutputFile.h"
#include "files/PngImage.h"
#include "hosts/window/StandardStreams.h"

namespace slopewright {

namespace {

// An empty HOME counts as unset; the working directory then stands in.
std::filesystem::path HomeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::filesystem::path(home) : std::filesystem::current_path();
}

// The folder xdg-user-dir reports, or empty when it is missing or reports
// only the home folder (its answer when no pictures folder is configured).
std::filesystem::path AskXdgUserDir() {
  std::FILE* pipe = popen("xdg-user-dir PICTURES 2>/dev/null", "r");
  // popen starts a shell, so a missing xdg-user-dir does not fail here: it shows as an empty
  // answer below.
  if (!pipe) return {};
  std::string answer;
  char chunk[256];
  while (std::fgets(chunk, sizeof chunk, pipe)) answer += chunk;
  pclose(pipe);
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  if (answer.empty()) return {};
  std::error_code error;
  // Compares the folders themselves, not their spelling, so a trailing slash or a symbolic link to
  // home still matches.
  if (std::filesystem::equivalent(answer, HomeFolder(), error)) return {};
  return answer;
}

}  // namespace

std::filesystem::path PicturesFolder() {
  if (std::filesystem::path folder = AskXdgUserDir(); !folder.empty()) return folder;
  if (const char* folder = std::getenv("XDG_PICTURES_DIR"); folder && *folder) return folder;
  return HomeFolder() / "Pictures";
}

std::string ScreenshotName(const std::tm& local_time) {
  char name[64];
  std::strftime(name, sizeof name, "Slopewright %Y-%m-%d %H.%M.%S", &local_time);
  return std::string(name) + ".png";
}

SavedPicture SaveScreenshot(const Framebuffer& picture) {
  const std::filesystem::path folder = PicturesFolder();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    SayOnStandardError("could not save the picture in " + folder.string() + ": " + error.message());
    return {folder, error.message()};
  }

  const std::time_t now = std::time(nullptr);
  std::tm local_time{};
  localtime_r(&now, &local_time);
  const std::string name = ScreenshotName(local_time);
  std::filesystem::path path = folder / name;
  // Two presses within a second: number the later ones.
  for (int n = 2; std::filesystem::exists(path, error); ++n) {
    // Cutting the four characters of ".png" turns "10.31.07.png" into "10.31.07 (2).png".
    path = folder / (name.substr(0, name.size() - 4) + " (" + std::to_string(n) + ").png");
  }

  const std::vector<std::uint8_t> png = EncodePng(picture);
  // Another program may take the name between the check above and this write, hence kKeep.
  const std::optional<OutputFileError> failure = WriteOutputFile(path, png, OutputFile::Existing::kKeep);
  if (!failure) {
    SayOnStandardError("saved the picture as " + path.string());
    return {path, {}};
  }
  SayOnStandardError("could not save the picture as " + path.string() + ": " + failure->reason);
  return {path, failure->reason};
}

}  // namespace slopewright
