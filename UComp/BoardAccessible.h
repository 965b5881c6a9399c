#pragma once
// What a screen reader sees of the board: a table named "棋盘" whose children are objects for
// the cell the next key starts from and the cells the keyboard's focus has visited, each made
// when first needed and named by its column, row and content. Only cells that show are kept, and at
// most as many as show, so a board of any size costs a screen reader what the visible cells cost.

class TFiveGame;
class QString;

// Makes the board known to Qt's accessibility (once per program).
void InstallBoardAccessibility();

namespace BoardAccessibility {

// The name of a cell: its column and row counted from 1, and what it holds.
QString CellName(long long X, long long Y, int Value);

// Tells a screen reader, while the board has the focus, that its focus cell is the one to
// speak: after a key, a move or a refusal, whether or not the cell is another one. Screen
// readers speak a focus change only to another object, so the same cell told again is told
// through a new object for it.
void FocusCellChanged(TFiveGame *Board);

// Tells a screen reader, while the board has the focus, what its focus cell holds after a move
// or a refusal there. Won: the move won, and the winner's handler will open a window.
void CellPlayed(TFiveGame *Board, bool Won);

// The board took the focus: once the toolkit has told screen readers so, the focus cell
// follows, unless a key or a move has told it by then.
void FocusEntered(TFiveGame *Board);

} // namespace BoardAccessibility
