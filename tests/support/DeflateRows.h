// The zlib stream of bytes already in memory, given to a PictureDeflater
// row by row as the PNG writer gives its rows, for tests that compare
// streams or read them back.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "files/Deflate.h"

namespace slopewright::testing {

// The stream of `data` in rows of `row_length` bytes (the last may be shorter).
inline std::vector<std::uint8_t> DeflateRows(std::span<const std::uint8_t> data, std::size_t row_length) {
  PictureDeflater deflater(data.size(), row_length);
  for (std::size_t from = 0; from < data.size();) {
    const std::span<std::uint8_t> row = deflater.NextRow();
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(from), row.size(), row.begin());
    deflater.CommitRow();
    from += row.size();
  }
  std::vector<std::uint8_t> stream(deflater.Finish());
  deflater.WriteStream(stream);
  return stream;
}

}  // namespace slopewright::testing
