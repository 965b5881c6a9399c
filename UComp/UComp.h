#pragma once
// The five-in-a-row board: its cells, its rules, its picture, its mouse and its keyboard.

#include "BoardGeometry.h"

#include "platform/ByteMatrix.h"
#include "platform/Controls.h"

#include <QString>

#include <cstdint>
#include <optional>

// The side that made the last successful move. A side's stones hold its ordinal plus one.
enum TLastPlayer : std::uint8_t { LpP1 = 0, LpP2 = 1 };

// The names by which every text of the game calls the two sides.
inline const QString PlayerOneName = QStringLiteral("第一位选手");
inline const QString PlayerTwoName = QStringLiteral("第二位选手");
inline const QString &SideName(TLastPlayer Side) {
    return Side == LpP1 ? PlayerOneName : PlayerTwoName;
}

// The side to move: the board keeps the side that moved last, so it is the other one.
constexpr TLastPlayer SideToMove(TLastPlayer LastPlayer) {
    return LastPlayer == LpP2 ? LpP1 : LpP2;
}

using TGameEvent = TEvent<void(TObject *S, TLastPlayer P)>;

class TFiveGame;

// Whoever tells screen readers about boards (BoardAccessible) hears from every board here: its
// focus cell to be told again (after a key, or a new game), a move played or refused on it
// (Won: the winner's handler runs next), the board taking the focus.
class TBoardWatcher {
public:
    virtual ~TBoardWatcher() = default;
    virtual void FocusCellChanged(TFiveGame *Board) = 0;
    virtual void CellPlayed(TFiveGame *Board, bool Won) = 0;
    virtual void FocusEntered(TFiveGame *Board) = 0;
};

class TFiveGame : public TGraphicControl {
    Q_OBJECT

public:
    explicit TFiveGame(QWidget *AOwner = nullptr);
    ~TFiveGame() override;

    // The one watcher of all boards, or none (nullptr).
    static void SetWatcher(TBoardWatcher *Value);

    // Put a stone on an empty cell inside the grid; True if it was placed. They only place:
    // no five-in-a-row test, no change of turn, no event, no repaint.
    bool AddP1Chessman(std::int32_t X, std::int32_t Y);
    bool AddP2Chessman(std::int32_t X, std::int32_t Y);
    // Empties every cell; the turn stays as it is.
    void ReStart();

    // What cell (X, Y) holds: 0 empty, 1 or 2 a side's stone; 0 outside the grid.
    std::uint8_t Cell(std::int32_t X, std::int32_t Y) const;
    // Where the cells lie in the board's pixels, by the current properties.
    TBoardGeometry Geometry() const;

    // The keyboard's cursor cell: the arrow keys move it over the cells that show, Home and
    // End go to the ends of its row, Space or Enter plays it; a click moves it to the clicked
    // cell. Nothing until the board first needs one. It is drawn only once a key has been used
    // on the board, and only while the board has the focus.
    std::optional<TBoardGeometry::TCell> CursorCell() const { return FCursor; }
    bool CursorShown() const { return FCursorShown && Focused(); }
    // The cell the next key starts from, which a screen reader is told holds the focus: the
    // cursor's, brought into what shows, or before there is a cursor the cell nearest the
    // middle of what shows. Nothing while no cell shows.
    std::optional<TBoardGeometry::TCell> FocusCell() const;
    // Puts the cursor on a cell, as a screen reader moving its focus there asks, and gives the
    // board the keyboard's focus; the focus cell is told again.
    void SetCursorCell(TBoardGeometry::TCell Cell);

    std::int32_t Rows() const { return FRows; }
    void SetRows(std::int32_t Value);
    std::int32_t Columns() const { return FColumns; }
    void SetColumns(std::int32_t Value);
    std::int32_t CellWidth() const { return FCellWidth; }
    void SetCellWidth(std::int32_t Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor Value);
    TColor PlayerOneColor() const { return FPlayerOneColor; }
    void SetPlayerOneColor(TColor Value);
    TColor PlayerTwoColor() const { return FPlayerTwoColor; }
    void SetPlayerTwoColor(TColor Value);
    std::int32_t HDistance() const { return FHDistance; }
    void SetHDistance(std::int32_t Value);
    std::int32_t VDistance() const { return FVDistance; }
    void SetVDistance(std::int32_t Value);
    const TGameEvent &WinEvent() const { return FWinEvent; }
    void SetWinEvent(TGameEvent Value) { FWinEvent = std::move(Value); }
    TLastPlayer LastPlayer() const { return FLastPlayer; }
    void SetLastPlayer(TLastPlayer Value) { FLastPlayer = Value; }
    const TGameEvent &ErrorEvent() const { return FErrorEvent; }
    void SetErrorEvent(TGameEvent Value) { FErrorEvent = std::move(Value); }
    const TGameEvent &SuccessEvent() const { return FSuccessEvent; }
    void SetSuccessEvent(TGameEvent Value) { FSuccessEvent = std::move(Value); }

protected:
    void Paint() override;
    void DoEnter() override;
    void DoExit() override;

private:
    bool AddChessman(std::int32_t X, std::int32_t Y, std::uint8_t Value);
    bool CheckFive(std::int32_t X, std::int32_t Y, std::int32_t Value);
    // How many cells in a row hold Value, counting at most Most, stepping from (X, Y) by
    // (DX, DY) and stopping at the first cell that does not.
    int RunLength(std::int32_t X, std::int32_t Y, int DX, int DY, std::int32_t Value,
                  int Most) const;
    void MakeMove(std::int32_t X, std::int32_t Y);
    void BoardMouseDown(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void BoardKeyDown(TObject *Sender, TKeyCode &Key, TShiftState Shift);
    // Puts the cursor on the cell; Appears when it is being shown for the first time.
    void MoveCursor(TBoardGeometry::TCell Cell, bool Appears = false);
    // The cell nearest the middle of the part of the grid that shows.
    TBoardGeometry::TCell MiddleCell(const TBoardGeometry::TRange &Showing) const;
    void DrawCursor();
    void DrawGrid();
    void DrawChessman(std::int32_t X, std::int32_t Y, std::uint8_t Value);

    // A cell is there when both the sizes and the allocated cells reach it; the two differ
    // only after a resize failed.
    bool Exists(std::int64_t X, std::int64_t Y) const;
    // The shared body of SetRows and SetColumns: store, resize the cells, repaint.
    void Resize(std::int32_t &field, std::int32_t value);
    // The shared body of the other accessors: store and repaint, only when the value changes.
    template <class T> void Assign(T &field, T value);

    TByteMatrix FData;
    std::int32_t FRows;
    std::int32_t FColumns;
    std::int32_t FCellWidth;
    bool FAutoSize;
    TColor FLineColor;
    TColor FPlayerOneColor;
    TColor FPlayerTwoColor;
    std::int32_t FHDistance;
    std::int32_t FVDistance;
    TLastPlayer FLastPlayer;
    TGameEvent FWinEvent;
    TGameEvent FErrorEvent;
    TGameEvent FSuccessEvent;
    std::optional<TBoardGeometry::TCell> FCursor;
    bool FCursorShown = false;
};
