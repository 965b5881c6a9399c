#pragma once
// Integer division that rounds towards minus infinity, for geometry on either side of zero.

template <class Int> constexpr Int FloorDiv(Int a, Int b) {
    Int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

template <class Int> constexpr Int CeilDiv(Int a, Int b) {
    return -FloorDiv<Int>(-a, b);
}
