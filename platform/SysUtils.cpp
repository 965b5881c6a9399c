/*
 * Scans text by hand, one character at a time. StrToIntDef moves a single index past spaces, sign
 * and prefix to the digits, and gives Default at the first thing that does not fit; Format copies
 * its pattern in one pass, so a "%s" inside Arg is not expanded.
 */
#include "SysUtils.h"

#include <limits>

namespace {

// Gives -1 for anything but ASCII hexadecimal digits.
int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

std::int32_t StrToIntDef(QStringView S, std::int32_t Default) {
    const qsizetype n = S.size();
    qsizetype i = 0;
    while (i < n && S[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (S[i] == u'+' || S[i] == u'-')) {
        negative = S[i] == u'-';
        ++i;
    }
    bool hex = false;
    // A lone "0" matches neither form and is read as decimal.
    if (i < n && (S[i] == u'$' || S[i] == u'x' || S[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && S[i] == u'0' && (S[i + 1] == u'x' || S[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // Nothing follows the sign or prefix: "", "-" and "$" end here.
    if (i == n)
        return Default;

    if (hex) {
        // Counts characters, leading zeros too: "$000000001" has nine and gives Default.
        if (n - i > 8)
            return Default;
        // Unsigned, so that shifts and negation wrap: "$FFFFFFFF" gives -1, and "-$FFFFFFFF" gives
        // 1.
        std::uint32_t bits = 0;
        for (; i < n; ++i) {
            const int digit = HexDigit(S[i]);
            if (digit < 0)
                return Default;
            bits = bits << 4 | static_cast<std::uint32_t>(digit);
        }
        // Negating the bits modulo 2^32 keeps "-$80000000" at the lowest value, as 32-bit
        // arithmetic would.
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }

    // One past the largest magnitude keeps the accumulator far from overflow.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < n; ++i) {
        const char16_t u = S[i].unicode();
        if (u < u'0' || u > u'9')
            return Default;
        magnitude = magnitude * 10 + (u - u'0');
        // Lets 2147483648 through, since "-2147483648" is valid; without the minus, the check
        // after the loop refuses it.
        if (magnitude > limit)
            return Default;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max())
        return Default;
    return static_cast<std::int32_t>(value);
}

QString IntToStr(std::int64_t Value) {
    return QString::number(Value);
}

QString Format(QStringView Fmt, const QString &Arg) {
    QString result;
    result.reserve(Fmt.size() + Arg.size());
    for (qsizetype i = 0; i < Fmt.size(); ++i) {
        // Other pairs such as "%d", and a percent sign at the very end, are copied as they stand.
        if (Fmt[i] == u'%' && i + 1 < Fmt.size()) {
            const QChar next = Fmt[i + 1];
            if (next == u's' || next == u'S') {
                result += Arg;
                ++i;
                continue;
            }
            if (next == u'%') {
                result += u'%';
                ++i;
                continue;
            }
        }
        result += Fmt[i];
    }
    return result;
}
