#pragma once
// The cells of the value grids of the measuring and manual entry windows: row 1 the left
// side, row 2 the right side, columns 1 ... 12 the display rows (1 ... 6 hand, 7 ... 12
// foot), and the display position each cell shows.

namespace olva {

struct GridCell {
    int row = 1;
    int column = 1;
    friend bool operator==(GridCell a, GridCell b) { return a.row == b.row && a.column == b.column; }
};

// Display position k (1 ... 24) -> its cell.
GridCell CellOfPosition(int k);
// The cell's display position; 0 outside the grid.
int PositionAtCell(int row, int column);

}  // namespace olva
