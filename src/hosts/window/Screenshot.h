// The PrintScreen key's picture file: the picture at its native 640 x 480 as
// a PNG, named after the local time, in the user's pictures folder.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "screen/Framebuffer.h"

namespace slopewright {

// The pictures folder: what `xdg-user-dir PICTURES` names (when it names
// more than the home folder), else $XDG_PICTURES_DIR, else ~/Pictures.
std::filesystem::path PicturesFolder();

// "Slopewright 2026-12-23 10.31.07.png" for that local time.
std::string ScreenshotName(const std::tm& local_time);

// Where a picture went, or why it did not: `error` is empty when saved.
struct SavedPicture {
  std::filesystem::path path;
  std::string error;
};

// Saves the picture in the pictures folder, creating the folder if needed,
// and says on standard error where it went, or why it could not be saved.
// An existing file is never overwritten; a failed save leaves no file.
SavedPicture SaveScreenshot(const Framebuffer& picture);

}  // namespace slopewright
