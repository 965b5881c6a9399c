#include "UComp.h"

#include "platform/Arithmetic.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Geometry is computed in 64 bits: every size, margin and cell width may be any 32-bit value,
// and their products must not overflow.
using Pixel = std::int64_t;

// The indices a in [first, last] whose position origin + a * step lies in [lo, hi]: the lines
// that can show inside the clip. When step is 0 every line lies on the same pixels, so one
// of them stands for all.
std::pair<Pixel, Pixel> StepsWithin(Pixel origin, Pixel step, Pixel first, Pixel last, Pixel lo,
                                    Pixel hi) {
    if (step == 0) {
        const bool shown = origin >= lo && origin <= hi;
        return shown ? std::pair{first, std::min(first, last)} : std::pair{Pixel{1}, Pixel{0}};
    }
    Pixel from, to;
    if (step > 0) {
        from = CeilDiv(lo - origin, step);
        to = FloorDiv(hi - origin, step);
    } else {
        from = CeilDiv(origin - hi, -step);
        to = FloorDiv(origin - lo, -step);
    }
    return {std::max(first, from), std::min(last, to)};
}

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
}

TFiveGame::~TFiveGame() = default;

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
    bool placed;
    if (FLastPlayer == LpP2) {
        placed = AddP1Chessman(X, Y);
        if (placed)
            FLastPlayer = LpP1;
    } else {
        placed = AddP2Chessman(X, Y);
        if (placed)
            FLastPlayer = LpP2;
    }
    if (!placed) {
        if (FErrorEvent)
            FErrorEvent(this, FLastPlayer);
        return;
    }
    Invalidate();
    if (FSuccessEvent)
        FSuccessEvent(this, FLastPlayer);
    // Read afresh: the success handler may have changed whose stone is tested.
    if (CheckFive(X, Y, static_cast<std::int32_t>(FLastPlayer) + 1) && FWinEvent)
        FWinEvent(this, FLastPlayer);
}

bool TFiveGame::CheckFive(std::int32_t X, std::int32_t Y, std::int32_t Value) {
    struct Axis {
        int DX, DY; // the forward step; the backward step is its opposite
    };
    static constexpr Axis Axes[] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    const auto holds = [&](std::int64_t x, std::int64_t y) {
        return Exists(x, y) && FData.Get(x, y) == Value;
    };
    for (const Axis &axis : Axes) {
        int backward = 0, forward = 0;
        for (std::int64_t x = X - axis.DX, y = Y - axis.DY; holds(x, y);
             x -= axis.DX, y -= axis.DY) {
            if (++backward == 4)
                return true;
        }
        for (std::int64_t x = X + axis.DX, y = Y + axis.DY; holds(x, y);
             x += axis.DX, y += axis.DY) {
            if (backward + ++forward == 4)
                return true;
        }
    }
    return false;
}

void TFiveGame::Paint() {
    if (FAutoSize) {
        SetWidth(Pixel{FColumns} * FCellWidth + 2 * Pixel{FHDistance});
        SetHeight(Pixel{FRows} * FCellWidth + 2 * Pixel{FVDistance});
    }
    DrawGrid();
    // Only the stones can be non-empty, so visiting them in column order is the same as
    // visiting every cell; a stone whose square lies outside the clip would draw nothing.
    const QRect clip = Canvas()->ClipRect();
    const Pixel h = FHDistance, v = FVDistance, w = FCellWidth;
    Pixel firstColumn = 0, lastColumn = Pixel{FColumns} - 1;
    Pixel firstRow = 0, lastRow = Pixel{FRows} - 1;
    if (w > 0) {
        firstColumn = FloorDiv(clip.left() - h, w);
        lastColumn = FloorDiv(clip.right() - h, w);
        firstRow = FloorDiv(clip.top() - v, w);
        lastRow = FloorDiv(clip.bottom() - v, w);
    }
    for (const TByteMatrix::Cell &cell : FData.NonZeroCells(firstColumn, lastColumn)) {
        if (cell.Row >= firstRow && cell.Row <= lastRow && Exists(cell.Column, cell.Row))
            DrawChessman(cell.Column, cell.Row, cell.Value);
    }
}

void TFiveGame::DrawGrid() {
    TCanvas &canvas = *Canvas();
    const TColor pen = canvas.Pen.Color;
    canvas.Pen.Color = FLineColor;
    const Pixel h = FHDistance, v = FVDistance, w = FCellWidth;
    const Pixel right = h + Pixel{FColumns} * w, bottom = v + Pixel{FRows} * w;
    canvas.Rectangle(h, v, right, bottom);
    // Lines that cannot reach the clip are skipped; they would draw nothing.
    const QRect clip = canvas.ClipRect();
    const auto [a0, a1] = StepsWithin(h, w, 1, Pixel{FColumns} - 1, clip.left(), clip.right());
    for (Pixel a = a0; a <= a1; ++a) {
        canvas.MoveTo(h + a * w, v);
        canvas.LineTo(h + a * w, bottom);
    }
    const auto [b0, b1] = StepsWithin(v, w, 1, Pixel{FRows} - 1, clip.top(), clip.bottom());
    for (Pixel b = b0; b <= b1; ++b) {
        canvas.MoveTo(h, v + b * w);
        canvas.LineTo(right, v + b * w);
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
    const Pixel h = FHDistance, v = FVDistance, w = FCellWidth;
    canvas.Ellipse(h + X * w + 1, v + Y * w + 1, h + (Pixel{X} + 1) * w - 1,
                   v + (Pixel{Y} + 1) * w - 1);
    canvas.Pen.Color = pen;
    canvas.Brush.Color = brush;
}

void TFiveGame::BoardMouseDown(TObject * /*Sender*/, TMouseButton Button, TShiftState /*Shift*/,
                               int X, int Y) {
    if (Button != mbLeft)
        return;
    const Pixel h = FHDistance, v = FVDistance, w = FCellWidth;
    if (X < h || X > h + Pixel{FColumns} * w || Y < v || Y > v + Pixel{FRows} * w)
        return;
    // With no width every press that passes the edge test is the grid's corner: no cell.
    if (w == 0)
        return;
    MakeMove(Saturate((X - h) / w), Saturate((Y - v) / w));
}
