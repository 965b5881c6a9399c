#include "ByteMatrix.h"

#include "Errors.h"

#include <algorithm>
#include <cstdlib>
#include <new>

TByteMatrix::~TByteMatrix() {
    std::free(FCells);
}

void TByteMatrix::Resize(std::int32_t columns, std::int32_t rows) {
    if (columns < 0 || rows < 0)
        throw ERangeError();
    if (columns == FColumns && rows == FRows)
        return;

    // Everything that can run out of memory happens before the matrix changes.
    CollectNonZero();
    std::vector<std::size_t> touched;
    touched.reserve(FNonZero.size());
    const std::size_t count = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    std::uint8_t *cells = nullptr;
    if (count > 0) {
        // calloc hands large blocks straight from the system, already zero and not yet backed
        // by memory, so only the pages that a stone touches become resident.
        cells = static_cast<std::uint8_t *>(std::calloc(count, 1));
        if (cells == nullptr)
            throw std::bad_alloc();
        for (const Cell &cell : FNonZero) {
            if (cell.Column < columns && cell.Row < rows) {
                const std::size_t index = static_cast<std::size_t>(cell.Column) * rows + cell.Row;
                cells[index] = cell.Value;
                touched.push_back(index);
            }
        }
    }
    std::free(FCells);
    FCells = cells;
    FColumns = columns;
    FRows = rows;
    FTouched = std::move(touched);
    FNonZeroValid = false;
}

std::uint8_t TByteMatrix::Get(std::int64_t column, std::int64_t row) const {
    return Contains(column, row) ? FCells[Index(column, row)] : 0;
}

void TByteMatrix::Set(std::int64_t column, std::int64_t row, std::uint8_t value) {
    if (!Contains(column, row))
        return;
    std::uint8_t &cell = FCells[Index(column, row)];
    if (cell == value)
        return;
    if (cell == 0)
        FTouched.push_back(Index(column, row));
    cell = value;
    FNonZeroValid = false;
}

void TByteMatrix::Clear() {
    for (std::size_t index : FTouched)
        FCells[index] = 0;
    FTouched.clear();
    FNonZero.clear();
    FNonZeroValid = true;
}

void TByteMatrix::Clear(std::int64_t columns, std::int64_t rows) {
    if (columns >= FColumns && rows >= FRows) {
        Clear();
        return;
    }
    if (columns <= 0 || rows <= 0)
        return;
    for (std::size_t index : FTouched) {
        if (static_cast<std::int64_t>(index / FRows) < columns &&
            static_cast<std::int64_t>(index % FRows) < rows)
            FCells[index] = 0;
    }
    FNonZeroValid = false;
}

void TByteMatrix::CollectNonZero() const {
    if (FNonZeroValid)
        return;
    std::sort(FTouched.begin(), FTouched.end());
    FTouched.erase(std::unique(FTouched.begin(), FTouched.end()), FTouched.end());
    FTouched.erase(std::remove_if(FTouched.begin(), FTouched.end(),
                                  [this](std::size_t index) { return FCells[index] == 0; }),
                   FTouched.end());
    FNonZero.clear();
    FNonZero.reserve(FTouched.size());
    for (std::size_t index : FTouched) {
        FNonZero.push_back({static_cast<std::int32_t>(index / FRows),
                            static_cast<std::int32_t>(index % FRows), FCells[index]});
    }
    FNonZeroValid = true;
}

const std::vector<TByteMatrix::Cell> &TByteMatrix::NonZeroCells() const {
    CollectNonZero();
    return FNonZero;
}
