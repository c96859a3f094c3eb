// The console's text grid: 80 columns by 25 rows of 8 x 16-pixel cells,
// covering the screen's top 400 rows of pixels. Column 0, row 0 is the
// top-left cell; a cell's top-left pixel is (column * 8, row * 16).
#pragma once

namespace slopewright {

struct TextGrid {
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr int kCellWidth = 8;
  static constexpr int kCellHeight = 16;
  // The first row of pixels below the grid.
  static constexpr int kBottom = kRows * kCellHeight;
};

}  // namespace slopewright
