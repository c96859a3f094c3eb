/*
 * Clears a folder of old numbered pictures before a run, then writes the run's own pictures into
 * it one by one. FrameName and IsFrameName must agree on the form of a name, since the second
 * decides what PrepareFrameFolder deletes. WriteFrame carries the last encoded picture from call
 * to call, so an unchanged one is not encoded twice.
 */
#include "replay/FrameFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "files/OutputFile.h"
#include "files/PathParts.h"
#include "files/PngImage.h"

namespace slopewright {

namespace {

constexpr std::string_view kStart = "frame-";
constexpr std::string_view kEnd = ".png";
constexpr std::size_t kLeastDigits = 4;

}  // namespace

std::string PrepareFrameFolder(const std::string& folder, std::span<const FileIdentity> inputs) {
  const std::string failure = "cannot write frames into " + folder + ": ";
  // EEXIST also comes when a plain file has the name, so the type is checked below.
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return failure + std::strerror(errno);
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0) return failure + std::strerror(errno);
  if (!S_ISDIR(status.st_mode)) return failure + "it is not a folder";
  // Adding and removing entries in a folder takes both write and search permission.
  if (access(folder.c_str(), W_OK | X_OK) != 0) return failure + std::strerror(errno);

  // Every old frame is looked at before any is removed, so a refusal
  // leaves the folder as it was. Only the names are kept (a four- or
  // five-digit one fits in the string itself), so a folder of many old
  // frames costs little memory.
  std::vector<std::string> old_frames;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::filesystem::path& path = entries->path();
    std::string name = path.filename().string();
    if (!IsFrameName(name)) continue;
    struct stat entry {};
    if (lstat(path.c_str(), &entry) != 0) continue;
    if (S_ISDIR(entry.st_mode)) return failure + name + " is a folder";
    if (!S_ISREG(entry.st_mode) && !S_ISLNK(entry.st_mode)) return failure + name + " is not a regular file";
    const std::optional<FileIdentity> named = IdentityOfPath(path.string());
    // IdentityOfPath follows links, so a symbolic link to an input would match too; it is let
    // through because unlink removes just the link. A hard link to an input is refused.
    if (S_ISREG(entry.st_mode) && named && std::find(inputs.begin(), inputs.end(), *named) != inputs.end()) {
      return failure + name + " is the key script, which would be removed";
    }
    old_frames.push_back(std::move(name));
  }
  if (error) return failure + "its files could not be listed (" + error.message() + ")";
  for (const std::string& name : old_frames) {
    // A frame that has gone since the listing counts as removed.
    if (unlink(InFolder(folder, name).c_str()) != 0 && errno != ENOENT) {
      return failure + "an old frame could not be removed (" + std::strerror(errno) + ")";
    }
  }
  return {};
}

std::string FrameName(std::size_t number) {
  // Room enough: 6 characters, up to 20 digits of a 64-bit number, 4 more and the closing zero
  // make 31.
  char name[32];
  std::snprintf(name, sizeof name, "frame-%04zu.png", number);
  return name;
}

bool IsFrameName(const std::string& name) {
  // The least length is 6 + 4 + 4 = 14, as in frame-0001.png; checking it first keeps the
  // subtraction below from wrapping.
  if (name.size() < kStart.size() + kLeastDigits + kEnd.size() || !name.starts_with(kStart) || !name.ends_with(kEnd)) {
    return false;
  }
  const std::string_view digits =
      std::string_view(name).substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  // Four digits are padded with zeros (but the count starts at 1); more
  // have none to spare.
  if (digits.size() == kLeastDigits) return digits != "0000";
  return digits.front() != '0';
}

std::optional<OutputFileError> WriteFrame(const OutputFolder& folder, std::size_t number, const Framebuffer& picture,
                                          int scale, LastFrame& last) {
  const std::string name = FrameName(number);
  // Equal change counts settle it without comparing pixels. A PNG that is not empty implies a
  // stored picture, so the dereference holds; after a failed encoding the PNG is empty and the
  // next call encodes again.
  const bool same = !last.png.empty() && (last.changes == picture.Changes() || last.picture->SamePixels(picture));
  if (!same) {
    last.png = EncodeScaledPng(picture, scale);
    if (last.picture) {
      *last.picture = picture;
    } else {
      last.picture.emplace(picture);
    }
  }
  // Updated even when the pixels matched, so a next wait with nothing drawn needs no pixel
  // comparison.
  last.changes = picture.Changes();
  if (last.png.empty()) return OutputFileError{folder.PathOf(name), "the PNG encoder failed"};
  return folder.Write(name, last.png);
}

}  // namespace slopewright
