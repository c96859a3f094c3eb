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
#include <span>
#include <vector>

namespace slopewright {

// The zlib stream of `data`, whose rows are `row_length` bytes each (the
// distance to the same place one row up; any positive length works).
std::vector<std::uint8_t> DeflatePictureRows(std::span<const std::uint8_t> data, std::size_t row_length);

}  // namespace slopewright
