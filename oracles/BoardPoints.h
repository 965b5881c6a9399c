#pragma once
// Where to press on a board to reach a cell, from the board's own geometry: for the tests,
// the fuzzer and the benchmark alike.

#include "UComp/UComp.h"

#include <QPoint>

#include <cstdint>

// The middle of cell (x, y)'s square, in the board's pixels (64-bit: far cells of a huge board
// lie beyond what a QPoint holds).
struct TBoardPoint {
    std::int64_t X;
    std::int64_t Y;
};

inline TBoardPoint CellMiddle(const TFiveGame &board, std::int64_t x, std::int64_t y) {
    const TBoardGeometry grid = board.Geometry();
    return {grid.ColumnLeft(x) + grid.CellWidth / 2, grid.RowTop(y) + grid.CellWidth / 2};
}

// The same, for a cell whose middle a mouse event can carry.
inline QPoint CellCentre(const TFiveGame &board, int x, int y) {
    const TBoardPoint middle = CellMiddle(board, x, y);
    return {static_cast<int>(middle.X), static_cast<int>(middle.Y)};
}
