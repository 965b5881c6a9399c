#pragma once
// A resizable two-dimensional array of bytes, indexed [column][row], every cell 0 at first.
//
// Only the non-zero cells take memory, so a matrix of any size up to 2^31 - 1 by 2^31 - 1
// costs what its non-zero cells cost; so do resizing, clearing and visiting those cells.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

class TByteMatrix {
public:
    // Changes the size; cells present in both sizes keep their bytes, new cells are 0.
    // Throws ERangeError for a negative length, leaving the matrix as it was. Needs no
    // memory, so it cannot run out of it.
    void Resize(std::int32_t columns, std::int32_t rows);

    std::int32_t Columns() const { return FColumns; }
    std::int32_t Rows() const { return FRows; }
    bool Contains(std::int64_t column, std::int64_t row) const {
        return column >= 0 && row >= 0 && column < FColumns && row < FRows;
    }

    // Reads outside the matrix give 0; writes outside it are ignored. Making a cell non-zero
    // may throw std::bad_alloc, and the matrix is then as it was.
    std::uint8_t Get(std::int64_t column, std::int64_t row) const;
    void Set(std::int64_t column, std::int64_t row, std::uint8_t value);

    void Clear();
    // Sets to 0 every cell in the first `columns` columns and, within them, the first `rows`
    // rows.
    void Clear(std::int64_t columns, std::int64_t rows);

    struct Cell {
        std::int32_t Column;
        std::int32_t Row;
        std::uint8_t Value;
    };
    // The non-zero cells of the columns firstColumn to lastColumn, column by column and
    // within a column row by row.
    std::vector<Cell>
    NonZeroCells(std::int64_t firstColumn = 0,
                 std::int64_t lastColumn = std::numeric_limits<std::int64_t>::max()) const;
    std::size_t NonZeroCount() const { return FCells.size(); }

private:
    // Keys sort column by column, then row by row: the order in which cells are visited.
    static std::uint64_t Key(std::int64_t column, std::int64_t row) {
        return static_cast<std::uint64_t>(column) << 32 | static_cast<std::uint64_t>(row);
    }
    static std::int32_t ColumnOf(std::uint64_t key) { return static_cast<std::int32_t>(key >> 32); }
    static std::int32_t RowOf(std::uint64_t key) {
        return static_cast<std::int32_t>(key & 0xFFFFFFFFu);
    }

    std::map<std::uint64_t, std::uint8_t> FCells; // the non-zero ones only
    std::int32_t FColumns = 0;
    std::int32_t FRows = 0;
};
