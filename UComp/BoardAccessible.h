#pragma once
// What a screen reader sees of the board: a table named "棋盘" whose one child is the keyboard
// cursor's cell, made when first asked for. Its name gives its column, row and content, so a
// board of any size costs a screen reader one cell.

class TFiveGame;
class QString;

// Makes the board known to Qt's accessibility (once per program).
void InstallBoardAccessibility();

namespace BoardAccessibility {

// The name of a cell: its column and row counted from 1, and what it holds.
QString CellName(long long X, long long Y, int Value);

// Tell a screen reader that the cursor went to another cell, or that its cell changed.
void CursorMoved(TFiveGame *Board);
void CellChanged(TFiveGame *Board);

} // namespace BoardAccessibility
