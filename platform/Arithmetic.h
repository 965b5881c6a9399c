#pragma once
// Integer division that rounds towards minus infinity, for geometry on either side of zero, and
// an exact 64 x 64-bit product divided by a 64-bit number, in standard C++ alone.

#include <cstdint>

template <class Int> constexpr Int FloorDiv(Int a, Int b) {
    Int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

template <class Int> constexpr Int CeilDiv(Int a, Int b) {
    return -FloorDiv<Int>(-a, b);
}

struct TDivision {
    std::uint64_t Quotient;
    std::uint64_t Remainder;
};

// a * b = Quotient * c + Remainder, with Remainder < c. The quotient must fit in 64 bits, that is
// a * b < c * 2^64, which holds whenever a < c or b <= c.
constexpr TDivision MulDiv(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    // The 128-bit product as two halves, from 32-bit pieces whose products cannot overflow.
    constexpr std::uint64_t Low32 = 0xFFFFFFFF;
    const std::uint64_t ll = (a & Low32) * (b & Low32), lh = (a & Low32) * (b >> 32);
    const std::uint64_t hl = (a >> 32) * (b & Low32), hh = (a >> 32) * (b >> 32);
    const std::uint64_t middle = (ll >> 32) + (lh & Low32) + (hl & Low32);
    const std::uint64_t low = (middle << 32) | (ll & Low32);
    const std::uint64_t high = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
    // Long division one bit at a time. The running remainder stays below c; doubled, it may
    // carry out of 64 bits, and is then certainly at least c.
    std::uint64_t quotient = 0, remainder = high;
    for (int bit = 63; bit >= 0; --bit) {
        const bool carry = (remainder >> 63) != 0;
        remainder = (remainder << 1) | ((low >> bit) & 1);
        quotient <<= 1;
        if (carry || remainder >= c) {
            remainder -= c;
            quotient |= 1;
        }
    }
    return {quotient, remainder};
}
