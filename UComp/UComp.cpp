#include "UComp.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

using Pixel = TBoardGeometry::Pixel;

std::int32_t Saturate(Pixel value) {
    return static_cast<std::int32_t>(std::clamp<Pixel>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

TFiveGame::TFiveGame(QWidget *AOwner)
    : TGraphicControl(AOwner), FRows(5), FColumns(5), FCellWidth(30), FAutoSize(false),
      FLineColor(clRed), FPlayerOneColor(clBlack), FPlayerTwoColor(clYellow), FHDistance(20),
      FVDistance(20), FLastPlayer(LpP2) {
    FData.Resize(FColumns, FRows);
    // No style flags to add: Qt already captures the mouse while a button is down, and the
    // second press of a double-click reaches the press handler.
    OnMouseDown = Bind(this, &TFiveGame::BoardMouseDown);
    // The keyboard reaches the same cells as the mouse.
    SetTabStop(true);
    OnKeyDown = Bind(this, &TFiveGame::BoardKeyDown);
}

TFiveGame::~TFiveGame() = default;

namespace {

TBoardWatcher *&Watcher() {
    static TBoardWatcher *watcher = nullptr;
    return watcher;
}

} // namespace

void TFiveGame::SetWatcher(TBoardWatcher *Value) {
    Watcher() = Value;
}

bool TFiveGame::Exists(std::int64_t X, std::int64_t Y) const {
    return X >= 0 && Y >= 0 && X < FColumns && Y < FRows && FData.Contains(X, Y);
}

std::uint8_t TFiveGame::Cell(std::int32_t X, std::int32_t Y) const {
    return Exists(X, Y) ? FData.Get(X, Y) : 0;
}

bool TFiveGame::AddChessman(std::int32_t X, std::int32_t Y, std::uint8_t Value) {
    if (!Exists(X, Y) || FData.Get(X, Y) != 0)
        return false;
    FData.Set(X, Y, Value);
    return true;
}

bool TFiveGame::AddP1Chessman(std::int32_t X, std::int32_t Y) {
    return AddChessman(X, Y, 1);
}

bool TFiveGame::AddP2Chessman(std::int32_t X, std::int32_t Y) {
    return AddChessman(X, Y, 2);
}

void TFiveGame::ReStart() {
    FData.Clear(FColumns, FRows);
    Invalidate();
    if (TBoardWatcher *watcher = Watcher())
        watcher->FocusCellChanged(this);
}

void TFiveGame::SetRows(std::int32_t Value) {
    Resize(FRows, Value);
}

void TFiveGame::SetColumns(std::int32_t Value) {
    Resize(FColumns, Value);
}

void TFiveGame::Resize(std::int32_t &field, std::int32_t value) {
    if (value == field)
        return;
    // The size is stored even when the cells cannot follow it.
    field = value;
    // The cells refuse a negative length with the range error. A valid size waits while the
    // other one is negative, so that the write which makes both valid is the one that resizes:
    // a corrected pair of sizes applies at the first attempt.
    if (value < 0 || (FColumns >= 0 && FRows >= 0))
        FData.Resize(FColumns, FRows);
    Invalidate();
}

template <class T> void TFiveGame::Assign(T &field, T value) {
    if (value == field)
        return;
    field = value;
    Invalidate();
}

void TFiveGame::SetCellWidth(std::int32_t Value) {
    Assign(FCellWidth, Value);
}
void TFiveGame::SetAutoSize(bool Value) {
    Assign(FAutoSize, Value);
}
void TFiveGame::SetLineColor(TColor Value) {
    Assign(FLineColor, Value);
}
void TFiveGame::SetPlayerOneColor(TColor Value) {
    Assign(FPlayerOneColor, Value);
}
void TFiveGame::SetPlayerTwoColor(TColor Value) {
    Assign(FPlayerTwoColor, Value);
}
void TFiveGame::SetHDistance(std::int32_t Value) {
    Assign(FHDistance, Value);
}
void TFiveGame::SetVDistance(std::int32_t Value) {
    Assign(FVDistance, Value);
}

void TFiveGame::MakeMove(std::int32_t X, std::int32_t Y) {
    const TLastPlayer mover = SideToMove(FLastPlayer);
    const bool placed = mover == LpP1 ? AddP1Chessman(X, Y) : AddP2Chessman(X, Y);
    if (!placed) {
        if (TBoardWatcher *watcher = Watcher())
            watcher->CellPlayed(this, false);
        Fire(FErrorEvent, this, FLastPlayer);
        return;
    }
    FLastPlayer = mover;
    Invalidate();
    Fire(FSuccessEvent, this, FLastPlayer);
    // Read afresh: the success handler may have changed whose stone is tested.
    const bool won = CheckFive(X, Y, static_cast<std::int32_t>(FLastPlayer) + 1);
    // Told before the winner's handler runs: a box it opens would otherwise be heard before
    // the stone that won.
    if (TBoardWatcher *watcher = Watcher())
        watcher->CellPlayed(this, won);
    if (won)
        Fire(FWinEvent, this, FLastPlayer);
}

int TFiveGame::RunLength(std::int32_t X, std::int32_t Y, int DX, int DY, std::int32_t Value,
                         int Most) const {
    int length = 0;
    for (Pixel x = X + DX, y = Y + DY; length < Most && Exists(x, y) && FData.Get(x, y) == Value;
         x += DX, y += DY)
        ++length;
    return length;
}

bool TFiveGame::CheckFive(std::int32_t X, std::int32_t Y, std::int32_t Value) {
    // The four lines through the cell, each by its forward step; the backward step is the
    // opposite one, and it is walked first.
    static constexpr struct { int DX, DY; } Lines[] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    // The cell itself counts as the fifth stone.
    constexpr int Others = 4;
    for (const auto &line : Lines) {
        const int backward = RunLength(X, Y, -line.DX, -line.DY, Value, Others);
        if (backward == Others ||
            backward + RunLength(X, Y, line.DX, line.DY, Value, Others - backward) == Others)
            return true;
    }
    return false;
}

TBoardGeometry TFiveGame::Geometry() const {
    return {FHDistance, FVDistance, FCellWidth, FColumns, FRows};
}

void TFiveGame::Paint() {
    if (FAutoSize) {
        SetWidth(Pixel{FColumns} * FCellWidth + 2 * Pixel{FHDistance});
        SetHeight(Pixel{FRows} * FCellWidth + 2 * Pixel{FVDistance});
    }
    DrawGrid();
    // Only the stones can be non-empty, so visiting them in column order is the same as
    // visiting every cell; a stone whose square lies outside the clip would draw nothing.
    const TBoardGeometry grid = Geometry();
    const QRect clip = Canvas()->ClipRect();
    const auto columns = grid.ColumnsReaching(clip.left(), clip.right());
    const auto rows = grid.RowsReaching(clip.top(), clip.bottom());
    for (const TByteMatrix::Cell &cell : FData.NonZeroCells(columns.First, columns.Last)) {
        if (cell.Row >= rows.First && cell.Row <= rows.Last && Exists(cell.Column, cell.Row))
            DrawChessman(cell.Column, cell.Row, cell.Value);
    }
    if (CursorShown())
        DrawCursor();
}

void TFiveGame::DrawGrid() {
    TCanvas &canvas = *Canvas();
    const TColor pen = canvas.Pen.Color;
    canvas.Pen.Color = FLineColor;
    const TBoardGeometry grid = Geometry();
    const Pixel left = grid.ColumnLeft(0), top = grid.RowTop(0);
    const Pixel right = grid.ColumnLeft(FColumns), bottom = grid.RowTop(FRows);
    canvas.Rectangle(left, top, right, bottom);
    // Lines that cannot reach the clip are skipped; they would draw nothing.
    const QRect clip = canvas.ClipRect();
    const auto columnLines =
        grid.ColumnLinesWithin(1, Pixel{FColumns} - 1, clip.left(), clip.right());
    for (Pixel a = columnLines.First; a <= columnLines.Last; ++a) {
        canvas.MoveTo(grid.ColumnLeft(a), top);
        canvas.LineTo(grid.ColumnLeft(a), bottom);
    }
    const auto rowLines = grid.RowLinesWithin(1, Pixel{FRows} - 1, clip.top(), clip.bottom());
    for (Pixel b = rowLines.First; b <= rowLines.Last; ++b) {
        canvas.MoveTo(left, grid.RowTop(b));
        canvas.LineTo(right, grid.RowTop(b));
    }
    canvas.Pen.Color = pen;
}

void TFiveGame::DrawChessman(std::int32_t X, std::int32_t Y, std::uint8_t Value) {
    TCanvas &canvas = *Canvas();
    const TColor brush = canvas.Brush.Color, pen = canvas.Pen.Color;
    if (Value == 1)
        canvas.Brush.Color = FPlayerOneColor;
    else if (Value == 2)
        canvas.Brush.Color = FPlayerTwoColor;
    canvas.Pen.Color = canvas.Brush.Color;
    // The cell's square inset by one pixel on each side: the stone touches no grid line.
    const TBoardGeometry grid = Geometry();
    canvas.Ellipse(grid.ColumnLeft(X) + 1, grid.RowTop(Y) + 1, grid.ColumnLeft(Pixel{X} + 1) - 1,
                   grid.RowTop(Pixel{Y} + 1) - 1);
    canvas.Pen.Color = pen;
    canvas.Brush.Color = brush;
}

void TFiveGame::BoardMouseDown(TObject * /*Sender*/, TMouseButton Button, TShiftState /*Shift*/,
                               int X, int Y) {
    if (Button != mbLeft)
        return;
    const auto cell = Geometry().CellAt(X, Y);
    if (!cell)
        return;
    if (Exists(cell->X, cell->Y))
        MoveCursor(*cell);
    MakeMove(Saturate(cell->X), Saturate(cell->Y));
}

void TFiveGame::BoardKeyDown(TObject * /*Sender*/, TKeyCode &Key, TShiftState Shift) {
    if ((Shift & (ssShift | ssAlt | ssCtrl)) != 0)
        return;
    // Exactly the cells a press inside the control can reach.
    const auto showing = Geometry().CellsShowing(Width(), Height());
    if (!showing)
        return;
    const TBoardGeometry::TCell first = showing->First, last = showing->Last;
    TBoardGeometry::TCell cell = *FocusCell();
    bool play = false;
    switch (Key) {
    case vkLeft:
        cell.X = std::max(first.X, cell.X - 1);
        break;
    case vkRight:
        cell.X = std::min(last.X, cell.X + 1);
        break;
    case vkUp:
        cell.Y = std::max(first.Y, cell.Y - 1);
        break;
    case vkDown:
        cell.Y = std::min(last.Y, cell.Y + 1);
        break;
    case vkHome:
        cell.X = first.X;
        break;
    case vkEnd:
        cell.X = last.X;
        break;
    case vkSpace:
    case vkReturn:
    case vkEnter:
        play = true;
        break;
    default:
        return;
    }
    Key = 0;
    // The desktop's convention: focus cues show once the keyboard is used.
    const bool appears = !FCursorShown;
    FCursorShown = true;
    MoveCursor(cell, appears);
    // A stopped board moves its cursor, so that the last game can be read, and plays nothing.
    if (play && Enabled())
        MakeMove(Saturate(cell.X), Saturate(cell.Y));
    else if (TBoardWatcher *watcher = Watcher())
        // Also where the cursor did not move: the key is answered.
        watcher->FocusCellChanged(this);
}

TBoardGeometry::TCell TFiveGame::MiddleCell(const TBoardGeometry::TRange &Showing) const {
    const TBoardGeometry grid = Geometry();
    const Pixel left = std::max<Pixel>(0, grid.ColumnLeft(0));
    const Pixel right = std::min<Pixel>(Width(), grid.ColumnLeft(FColumns));
    const Pixel top = std::max<Pixel>(0, grid.RowTop(0));
    const Pixel bottom = std::min<Pixel>(Height(), grid.RowTop(FRows));
    const auto middle = grid.CellAt((left + right - 1) / 2, (top + bottom - 1) / 2);
    return middle ? Showing.Clamp(*middle) : Showing.First;
}

std::optional<TBoardGeometry::TCell> TFiveGame::FocusCell() const {
    const auto showing = Geometry().CellsShowing(Width(), Height());
    if (!showing)
        return std::nullopt;
    if (!FCursor)
        return MiddleCell(*showing);
    return showing->Clamp(*FCursor);
}

void TFiveGame::SetCursorCell(TBoardGeometry::TCell Cell) {
    MoveCursor(Cell);
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    if (TBoardWatcher *watcher = Watcher())
        watcher->FocusCellChanged(this);
}

void TFiveGame::MoveCursor(TBoardGeometry::TCell Cell, bool Appears) {
    const bool moved = FCursor != Cell;
    FCursor = Cell;
    if ((moved || Appears) && CursorShown())
        Invalidate();
}

void TFiveGame::DoEnter() {
    if (FCursorShown)
        Invalidate();
    if (TBoardWatcher *watcher = Watcher())
        watcher->FocusEntered(this);
}

void TFiveGame::DoExit() {
    if (FCursorShown)
        Invalidate();
}

void TFiveGame::DrawCursor() {
    if (!FCursor || !Exists(FCursor->X, FCursor->Y))
        return;
    const TBoardGeometry grid = Geometry();
    const Pixel left = grid.ColumnLeft(FCursor->X), top = grid.RowTop(FCursor->Y);
    const Pixel right = grid.ColumnLeft(FCursor->X + 1), bottom = grid.RowTop(FCursor->Y + 1);
    // Inside the cell, clear of its lines; on cells too small for that, the whole square.
    const Pixel inset = FCellWidth >= 5 ? 2 : 0, outset = FCellWidth >= 5 ? 1 : 0;
    Canvas()->DrawFocusRect(left + inset, top + inset, right - outset, bottom - outset);
}
