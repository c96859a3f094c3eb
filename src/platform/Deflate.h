// A zlib stream (one deflate block with Huffman codes of its own) for the
// rows of a picture. It looks for repeats only where pictures have them: the
// byte before (runs), the same place one row up, and the last place the next
// four bytes were seen. That makes one linear pass over the picture, many
// times quicker than a general compressor, and for the program's pictures
// (large plain areas, lines, a grid and text) as small as one at its default
// level. Any bytes compress correctly; unlike pictures merely less well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace slopewright {

// The zlib stream of `data`, whose rows are `row_length` bytes each (the
// distance to the same place one row up; any positive length works).
std::vector<std::uint8_t> DeflatePictureRows(std::span<const std::uint8_t> data, std::size_t row_length);

// Writes row `row` of the data into `out`: `row_length` bytes, fewer for a
// last row that the size cuts short.
using RowWriter = std::function<void(std::size_t row, std::span<std::uint8_t> out)>;

// The same stream for `size` bytes that `write_row` gives row by row, in
// order, each once. Only the last 32 KiB and the rows ahead of the matcher
// are kept, so a picture need not be copied whole before it is compressed.
std::vector<std::uint8_t> DeflatePictureRows(std::size_t size, std::size_t row_length, const RowWriter& write_row);

}  // namespace slopewright
