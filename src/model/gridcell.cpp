#include "model/gridcell.h"

namespace olva {

GridCell CellOfPosition(int k) {
    if (k <= 6) return {1, k};
    if (k <= 12) return {2, k - 6};
    if (k <= 18) return {1, k - 6};
    return {2, k - 12};
}

int PositionAtCell(int row, int column) {
    if (column < 1 || column > 12) return 0;
    if (row == 1) return column <= 6 ? column : column + 6;
    if (row == 2) return column <= 6 ? column + 6 : column + 12;
    return 0;
}

}  // namespace olva
