#pragma once
// A resizable two-dimensional array of bytes, indexed [column][row].
//
// Memory is zero-filled and obtained lazily from the system, so a large, mostly empty matrix
// costs little. The matrix remembers which cells hold a non-zero byte, so that clearing,
// resizing and visiting the non-zero cells cost what those cells cost, not the cell count.

#include <cstddef>
#include <cstdint>
#include <vector>

class TByteMatrix {
public:
    TByteMatrix() = default;
    TByteMatrix(const TByteMatrix &) = delete;
    TByteMatrix &operator=(const TByteMatrix &) = delete;
    ~TByteMatrix();

    // Changes the size; cells present in both sizes keep their bytes, new cells are 0.
    // Throws ERangeError for a negative length and std::bad_alloc when the memory cannot be
    // had; in both cases the matrix is left exactly as it was.
    void Resize(std::int32_t columns, std::int32_t rows);

    std::int32_t Columns() const { return FColumns; }
    std::int32_t Rows() const { return FRows; }
    bool Contains(std::int64_t column, std::int64_t row) const {
        return column >= 0 && row >= 0 && column < FColumns && row < FRows;
    }

    // Reads outside the matrix give 0; writes outside it are ignored.
    std::uint8_t Get(std::int64_t column, std::int64_t row) const;
    void Set(std::int64_t column, std::int64_t row, std::uint8_t value);

    // Sets every cell to 0.
    void Clear();
    // Sets to 0 every cell in the first `columns` columns and, within them, the first `rows`
    // rows.
    void Clear(std::int64_t columns, std::int64_t rows);

    struct Cell {
        std::int32_t Column;
        std::int32_t Row;
        std::uint8_t Value;
    };
    // The non-zero cells, column by column and within a column row by row.
    const std::vector<Cell> &NonZeroCells() const;

private:
    std::size_t Index(std::int64_t column, std::int64_t row) const {
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(FRows) +
               static_cast<std::size_t>(row);
    }
    void CollectNonZero() const;

    std::uint8_t *FCells = nullptr;
    std::int32_t FColumns = 0;
    std::int32_t FRows = 0;
    // Indices of cells that became non-zero; may hold stale or repeated entries until the
    // next CollectNonZero, which sorts and filters them.
    mutable std::vector<std::size_t> FTouched;
    mutable std::vector<Cell> FNonZero;
    mutable bool FNonZeroValid = true;
};
