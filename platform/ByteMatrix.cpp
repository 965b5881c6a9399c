/*
 * Keeps a sparse matrix in an ordered map whose keys put the column above the row. A run of
 * columns is therefore one contiguous key range, found with lower_bound, while a limit on rows
 * needs a look at each cell in the range. A cell missing from the map reads as 0, and writing 0
 * erases the entry.
 */
#include "ByteMatrix.h"

#include "Errors.h"

#include <algorithm>

void TByteMatrix::Resize(std::int32_t columns, std::int32_t rows) {
    if (columns < 0 || rows < 0)
        throw ERangeError();
    // Erasing allocates nothing: from here on nothing can fail.
    if (columns < FColumns)
        FCells.erase(FCells.lower_bound(Key(columns, 0)), FCells.end());
    if (rows < FRows)
        std::erase_if(FCells, [rows](const auto &cell) { return RowOf(cell.first) >= rows; });
    FColumns = columns;
    FRows = rows;
}

std::uint8_t TByteMatrix::Get(std::int64_t column, std::int64_t row) const {
    if (!Contains(column, row))
        return 0;
    const auto found = FCells.find(Key(column, row));
    return found == FCells.end() ? 0 : found->second;
}

void TByteMatrix::Set(std::int64_t column, std::int64_t row, std::uint8_t value) {
    if (!Contains(column, row))
        return;
    if (value == 0)
        FCells.erase(Key(column, row));
    else
        FCells.insert_or_assign(Key(column, row), value);
}

void TByteMatrix::Clear() {
    FCells.clear();
}

void TByteMatrix::Clear(std::int64_t columns, std::int64_t rows) {
    if (columns >= FColumns && rows >= FRows) {
        Clear();
        return;
    }
    if (columns <= 0 || rows <= 0)
        return;
    // Keys from column `columns` on lie past this end. In a 5 by 5 matrix, Clear(2, 3) stops at
    // Key(2, 0) and erases rows 0 to 2 of columns 0 and 1.
    const auto end = FCells.lower_bound(Key(std::min<std::int64_t>(columns, FColumns), 0));
    for (auto cell = FCells.begin(); cell != end;)
        cell = RowOf(cell->first) < rows ? FCells.erase(cell) : std::next(cell);
}

std::vector<TByteMatrix::Cell> TByteMatrix::NonZeroCells(std::int64_t firstColumn,
                                                         std::int64_t lastColumn) const {
    std::vector<Cell> cells;
    firstColumn = std::max<std::int64_t>(firstColumn, 0);
    // Capped before the + 1 below, so the default maximum cannot overflow there.
    lastColumn = std::min<std::int64_t>(lastColumn, std::int64_t{FColumns} - 1);
    if (firstColumn > lastColumn)
        return cells;
    const auto end = FCells.lower_bound(Key(lastColumn + 1, 0));
    for (auto cell = FCells.lower_bound(Key(firstColumn, 0)); cell != end; ++cell)
        cells.push_back({ColumnOf(cell->first), RowOf(cell->first), cell->second});
    return cells;
}
