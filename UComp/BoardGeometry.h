#pragma once
// Where the board's cells lie in its own pixels: the grid starts HDistance across and VDistance
// down, and every cell is a square CellWidth pixels wide. Every size, margin and width may be
// any 32-bit value, so positions are 64-bit: their products cannot overflow.

#include "platform/Arithmetic.h"

#include <algorithm>
#include <cstdint>
#include <optional>

struct TBoardGeometry {
    using Pixel = std::int64_t;

    Pixel HDistance = 0;
    Pixel VDistance = 0;
    Pixel CellWidth = 0;
    Pixel Columns = 0;
    Pixel Rows = 0;

    // The left and top edges of column X's and row Y's squares; X = Columns and Y = Rows give
    // the grid's far edges.
    Pixel ColumnLeft(Pixel X) const { return HDistance + X * CellWidth; }
    Pixel RowTop(Pixel Y) const { return VDistance + Y * CellWidth; }

    // The indices a in [first, last] whose line origin + a * step lies in [lo, hi]: with origin
    // and step those of the columns or rows, the lines that can show between lo and hi. When
    // step is 0 every line lies on the same pixels, so one of them stands for all.
    struct TSpan {
        Pixel First;
        Pixel Last; // empty when First > Last
    };
    static TSpan LinesWithin(Pixel origin, Pixel step, Pixel first, Pixel last, Pixel lo,
                             Pixel hi) {
        if (step == 0)
            return origin >= lo && origin <= hi ? TSpan{first, std::min(first, last)} : TSpan{1, 0};
        const Pixel from = step > 0 ? CeilDiv(lo - origin, step) : CeilDiv(origin - hi, -step);
        const Pixel to = step > 0 ? FloorDiv(hi - origin, step) : FloorDiv(origin - lo, -step);
        return {std::max(first, from), std::min(last, to)};
    }
    TSpan ColumnLinesWithin(Pixel first, Pixel last, Pixel lo, Pixel hi) const {
        return LinesWithin(HDistance, CellWidth, first, last, lo, hi);
    }
    TSpan RowLinesWithin(Pixel first, Pixel last, Pixel lo, Pixel hi) const {
        return LinesWithin(VDistance, CellWidth, first, last, lo, hi);
    }

    // The columns and rows whose squares reach into [lo, hi]; all of them when the squares
    // have no positive width, where any may reach anywhere.
    TSpan ColumnsReaching(Pixel lo, Pixel hi) const {
        if (CellWidth <= 0)
            return {0, Columns - 1};
        return {FloorDiv(lo - HDistance, CellWidth), FloorDiv(hi - HDistance, CellWidth)};
    }
    TSpan RowsReaching(Pixel lo, Pixel hi) const {
        if (CellWidth <= 0)
            return {0, Rows - 1};
        return {FloorDiv(lo - VDistance, CellWidth), FloorDiv(hi - VDistance, CellWidth)};
    }

    struct TCell {
        Pixel X;
        Pixel Y;
        friend bool operator==(const TCell &, const TCell &) = default;
    };

    // The cell a press at (x, y) falls in, or nothing for a press outside the grid rectangle.
    // The far edges belong to the grid, so a press on them gives column Columns or row Rows,
    // which are no cells. A press on an inner line belongs to the cell right of or below it.
    std::optional<TCell> CellAt(Pixel x, Pixel y) const {
        if (x < HDistance || x > ColumnLeft(Columns) || y < VDistance || y > RowTop(Rows))
            return std::nullopt;
        // With no width, the only point that passes is the grid's corner: no cell.
        if (CellWidth == 0)
            return std::nullopt;
        return TCell{(x - HDistance) / CellWidth, (y - VDistance) / CellWidth};
    }

    // The cells whose squares show at least partly in a control of the given size: columns
    // First.X to Last.X and rows First.Y to Last.Y, or nothing when none shows. These are
    // exactly the cells a press inside the control can reach.
    struct TRange {
        TCell First;
        TCell Last;
        bool Contains(const TCell &c) const {
            return c.X >= First.X && c.X <= Last.X && c.Y >= First.Y && c.Y <= Last.Y;
        }
        // The cell of the range nearest to c.
        TCell Clamp(const TCell &c) const {
            return {std::clamp(c.X, First.X, Last.X), std::clamp(c.Y, First.Y, Last.Y)};
        }
        Pixel Count() const { return (Last.X - First.X + 1) * (Last.Y - First.Y + 1); }
    };
    std::optional<TRange> CellsShowing(Pixel width, Pixel height) const {
        if (CellWidth <= 0)
            return std::nullopt;
        const TRange range{{std::max<Pixel>(0, FloorDiv(-HDistance, CellWidth)),
                            std::max<Pixel>(0, FloorDiv(-VDistance, CellWidth))},
                           {std::min(Columns - 1, FloorDiv(width - 1 - HDistance, CellWidth)),
                            std::min(Rows - 1, FloorDiv(height - 1 - VDistance, CellWidth))}};
        if (range.First.X > range.Last.X || range.First.Y > range.Last.Y)
            return std::nullopt;
        return range;
    }
};
