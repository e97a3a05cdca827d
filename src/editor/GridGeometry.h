#pragma once

// The track grid's measures in pixels: a header band, then one row per track, three pixel columns
// per cell.
namespace grid {

inline constexpr int HEADER = 20;
inline constexpr int ROW = 46;
inline constexpr int CELL = 3;
// The painted runs and the cell cursor sit this far below a row's top.
inline constexpr int RUN_OFFSET = 7;

constexpr int RowTop(int row) { return HEADER + ROW * row; }

}  // namespace grid
