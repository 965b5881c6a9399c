#pragma once
// What a screen reader sees of the board: a table named "棋盘" whose children are objects for
// the cell the next key starts from and the cells the keyboard's focus has visited, each made
// when first needed and named by its column, row and content. Only cells that show are kept, and at
// most as many as show, so a board of any size costs a screen reader what the visible cells cost.

class QString;

// Makes boards known to screen readers: the factory of their objects, and the watcher that
// hears from every board (once per program; the window that holds a board asks for it).
void InstallBoardAccessibility();

namespace BoardAccessibility {

// The name of a cell: its column and row counted from 1, and what it holds.
QString CellName(long long X, long long Y, int Value);

} // namespace BoardAccessibility
