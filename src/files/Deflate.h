// A zlib stream (one deflate block with Huffman codes of its own) for the
// rows of a picture. It looks for repeats only where pictures have them: the
// byte before (runs), the same place one row up, and the last place the next
// four bytes were seen. Each row is first compared with the row above as a
// whole: the stretches where the two are the same become one long match a row
// back (or a run, in a row of one value) without a search, and the search
// runs only where they differ. That makes one linear pass over the picture,
// much quicker than a general compressor, and for the program's pictures
// (large plain areas, lines, a grid and text) as small as one at its default
// level. Any bytes compress correctly; unlike pictures merely less well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace slopewright {

// Takes the bytes row by row, in order, and compresses them as they come;
// only a window of the last bytes is kept (8 KiB for the program's picture:
// the 4 KiB a match reaches back, the bytes not yet matched and the row
// being written), so a picture need not be copied whole first. The stream
// depends only on the bytes, not on whether rows were written or repeated,
// nor on how many were repeated at once.
class PictureDeflater {
 public:
  // For `size` bytes in rows of `row_length` (the last row may be shorter;
  // any positive length works, the row above being the best guess for
  // repeats when it is at most 4 KiB).
  PictureDeflater(std::size_t size, std::size_t row_length);
  PictureDeflater(const PictureDeflater&) = delete;
  PictureDeflater& operator=(const PictureDeflater&) = delete;
  ~PictureDeflater();

  // Where the next row goes: `row_length` bytes, fewer for a short last row.
  // The caller fills it, then calls CommitRow.
  std::span<std::uint8_t> NextRow();
  void CommitRow();

  // The next `count` rows are the same bytes as the row above: quicker than
  // writing them. The first row has no row above, so it is zeros.
  void RepeatRows(std::size_t count);

  // Ends the rows (rows not given count as zeros; rows given after it are
  // ignored) and gives the size of the zlib stream in bytes, so the caller
  // can place it. Only the size of the block's codes is computed here.
  std::size_t Finish();

  // Writes the zlib stream into the first Finish() bytes of `out`; nothing
  // if `out` is shorter than that. Finishes first if Finish was not called.
  void WriteStream(std::span<std::uint8_t> out);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace slopewright
