// A folder held open while a tool writes a series of new files into it (a
// session's frames), so that no file costs a look-up of the folder again.
// Each file is written as OutputFile writes one: whole, under a temporary
// name in the folder, then given its name there, replacing whatever entry
// has that name (a link there is replaced, not followed). The folder is the
// one the path named when it was opened, even if that path names another
// one later.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/OutputFile.h"

namespace slopewright {

class OutputFolder {
 public:
  // Opens the folder; a failure is reported by each Write.
  explicit OutputFolder(std::string path);
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  // Writes `bytes` as the file `name` in the folder; why it could not be
  // written (the path in the message is the folder's and the name), or
  // nothing.
  std::optional<OutputFileError> Write(std::string_view name, std::span<const std::uint8_t> bytes) const;

  // "DIR/name", as messages name a file in the folder.
  std::string PathOf(std::string_view name) const;

 private:
  std::string path_;
  int descriptor_ = -1;
  int error_ = 0;  // why the folder could not be opened; 0 when it is
};

}  // namespace slopewright
