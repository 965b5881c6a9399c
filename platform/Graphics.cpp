#include "Graphics.h"

#include "Arithmetic.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

QColor ToQColor(TColor color) {
    if ((color >> 24) == 0xFF) {
        const QPalette palette = QGuiApplication::palette();
        return color == clWindowText ? palette.color(QPalette::WindowText)
                                     : palette.color(QPalette::Window);
    }
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

TColor FromQColor(const QColor &color) {
    const QColor rgb = color.toRgb();
    return static_cast<TColor>(rgb.red()) | static_cast<TColor>(rgb.green()) << 8 |
           static_cast<TColor>(rgb.blue()) << 16;
}

void TCanvas::Attach(QPainter *painter, const QRect &clip) {
    FPainter = painter;
    FClip = clip;
}

void TCanvas::Detach() {
    FPainter = nullptr;
}

void TCanvas::FillPixels(std::int64_t left, std::int64_t top, std::int64_t right,
                         std::int64_t bottom, TColor color) {
    if (FPainter == nullptr)
        return;
    left = std::max<std::int64_t>(left, FClip.left());
    top = std::max<std::int64_t>(top, FClip.top());
    right = std::min<std::int64_t>(right, std::int64_t{FClip.right()} + 1);
    bottom = std::min<std::int64_t>(bottom, std::int64_t{FClip.bottom()} + 1);
    if (left >= right || top >= bottom)
        return;
    FPainter->fillRect(QRect(static_cast<int>(left), static_cast<int>(top),
                             static_cast<int>(right - left), static_cast<int>(bottom - top)),
                       ToQColor(color));
}

void TCanvas::MoveTo(std::int64_t x, std::int64_t y) {
    FPenX = x;
    FPenY = y;
}

namespace {

// Puts the corners of a rectangle in order, so that left <= right and top <= bottom.
void Normalize(std::int64_t &left, std::int64_t &top, std::int64_t &right, std::int64_t &bottom) {
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
}

// |b - a|, which may exceed the largest 64-bit signed number.
std::uint64_t Distance(std::int64_t a, std::int64_t b) {
    const auto ua = static_cast<std::uint64_t>(a), ub = static_cast<std::uint64_t>(b);
    return a <= b ? ub - ua : ua - ub;
}

// start + by or start - by, when the result is known to fit.
std::int64_t Offset(std::int64_t start, std::uint64_t by, bool up) {
    const auto from = static_cast<std::uint64_t>(start);
    return static_cast<std::int64_t>(up ? from + by : from - by);
}

} // namespace

void TCanvas::LineTo(std::int64_t x, std::int64_t y) {
    const std::int64_t x0 = FPenX, y0 = FPenY;
    FPenX = x;
    FPenY = y;
    if (x == x0 && y == y0)
        return;
    // Straight lines are one span.
    if (y == y0) {
        FillPixels(x > x0 ? x0 : x + 1, y0, x > x0 ? x : x0 + 1, y0 + 1, Pen.Color);
        return;
    }
    if (x == x0) {
        FillPixels(x0, y > y0 ? y0 : y + 1, x0 + 1, y > y0 ? y : y0 + 1, Pen.Color);
        return;
    }
    // Slanted lines: one pixel per step along the longer axis, visiting only the steps whose
    // position along that axis lies inside the clip. Across, step i lies i * m / n from the
    // start, rounded half up; a difference of two coordinates needs 64 bits unsigned.
    const std::uint64_t dx = Distance(x0, x), dy = Distance(y0, y);
    const bool alongX = dx >= dy;
    const std::int64_t major0 = alongX ? x0 : y0, minor0 = alongX ? y0 : x0;
    const bool majorUp = alongX ? x > x0 : y > y0, minorUp = alongX ? y > y0 : x > x0;
    const std::uint64_t n = alongX ? dx : dy, m = alongX ? dy : dx;
    const std::int64_t lo = alongX ? FClip.left() : FClip.top();
    const std::int64_t hi = alongX ? FClip.right() : FClip.bottom();
    std::uint64_t first, last;
    if (majorUp) {
        if (major0 > hi)
            return;
        first = major0 >= lo ? 0 : Distance(major0, lo);
        last = Distance(major0, hi);
    } else {
        if (major0 < lo)
            return;
        first = major0 <= hi ? 0 : Distance(hi, major0);
        last = Distance(lo, major0);
    }
    last = std::min(last, n - 1);
    if (first > last)
        return;
    // i * m = q * n + r, carried from step to step; m <= n, so r overflows into q at most once.
    TDivision at = MulDiv(first, m, n);
    for (std::uint64_t i = first;; ++i) {
        const std::uint64_t r = at.Remainder;
        const std::uint64_t across = at.Quotient + (minorUp ? r >= n - r : r > n - r);
        const auto major = Offset(major0, i, majorUp), minor = Offset(minor0, across, minorUp);
        const std::int64_t px = alongX ? major : minor, py = alongX ? minor : major;
        FillPixels(px, py, px + 1, py + 1, Pen.Color);
        if (i == last)
            break;
        if (r >= n - m) {
            at.Remainder = r - (n - m);
            ++at.Quotient;
        } else {
            at.Remainder = r + m;
        }
    }
}

void TCanvas::Rectangle(std::int64_t left, std::int64_t top, std::int64_t right,
                        std::int64_t bottom) {
    Normalize(left, top, right, bottom);
    if (left == right || top == bottom)
        return;
    FillPixels(left + 1, top + 1, right - 1, bottom - 1, Brush.Color);
    FillPixels(left, top, right, top + 1, Pen.Color);
    FillPixels(left, bottom - 1, right, bottom, Pen.Color);
    FillPixels(left, top, left + 1, bottom, Pen.Color);
    FillPixels(right - 1, top, right, bottom, Pen.Color);
}

void TCanvas::Ellipse(std::int64_t left, std::int64_t top, std::int64_t right,
                      std::int64_t bottom) {
    Normalize(left, top, right, bottom);
    if (left == right || top == bottom || FPainter == nullptr || right <= FClip.left() ||
        left > FClip.right())
        return;
    // A pixel belongs to the ellipse when its centre lies inside the ellipse inscribed in the
    // rectangle; each row is then one span, found from the row's offset alone.
    const long double a = static_cast<long double>(right - left) / 2;
    const long double b = static_cast<long double>(bottom - top) / 2;
    struct Span {
        std::int64_t Left, Right; // inclusive; empty when Left > Right
    };
    auto spanOf = [&](std::int64_t y) -> Span {
        if (y < top || y >= bottom)
            return {1, 0};
        const long double dy = (static_cast<long double>(y - top) + 0.5L - b) / b;
        const long double half = a * std::sqrt(std::max(0.0L, 1.0L - dy * dy));
        return {left + static_cast<std::int64_t>(std::ceil(a - half - 0.5L)),
                left + static_cast<std::int64_t>(std::floor(a + half - 0.5L))};
    };
    const std::int64_t firstRow = std::max<std::int64_t>(top, FClip.top());
    const std::int64_t lastRow = std::min<std::int64_t>(bottom - 1, FClip.bottom());
    if (firstRow > lastRow)
        return;
    Span above = spanOf(firstRow - 1), here = spanOf(firstRow);
    for (std::int64_t y = firstRow; y <= lastRow; ++y) {
        const Span below = spanOf(y + 1);
        if (here.Left <= here.Right) {
            // Interior pixels have all four neighbours inside; the rest is the outline.
            std::int64_t inL = std::max({here.Left + 1, above.Left, below.Left});
            std::int64_t inR = std::min({here.Right - 1, above.Right, below.Right});
            if (above.Left > above.Right || below.Left > below.Right || inL > inR) {
                FillPixels(here.Left, y, here.Right + 1, y + 1, Pen.Color);
            } else {
                FillPixels(inL, y, inR + 1, y + 1, Brush.Color);
                FillPixels(here.Left, y, inL, y + 1, Pen.Color);
                FillPixels(inR + 1, y, here.Right + 1, y + 1, Pen.Color);
            }
        }
        above = here;
        here = below;
    }
}
