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

} // namespace

void TCanvas::LineTo(std::int64_t x, std::int64_t y) {
    const std::int64_t x0 = FPenX, y0 = FPenY;
    FPenX = x;
    FPenY = y;
    const __int128 dx = __int128{x} - x0, dy = __int128{y} - y0;
    if (dx == 0 && dy == 0)
        return;
    // Straight lines are one span.
    if (dy == 0) {
        FillPixels(dx > 0 ? x0 : x + 1, y0, dx > 0 ? x : x0 + 1, y0 + 1, Pen.Color);
        return;
    }
    if (dx == 0) {
        FillPixels(x0, dy > 0 ? y0 : y + 1, x0 + 1, dy > 0 ? y : y0 + 1, Pen.Color);
        return;
    }
    // Slanted lines: one pixel per step along the longer axis, visiting only the steps whose
    // position along that axis lies inside the clip.
    const bool alongX = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const __int128 major0 = alongX ? x0 : y0, minor0 = alongX ? y0 : x0;
    const __int128 dMajor = alongX ? dx : dy, dMinor = alongX ? dy : dx;
    const __int128 n = dMajor < 0 ? -dMajor : dMajor;
    const int sign = dMajor < 0 ? -1 : 1;
    const __int128 lo = alongX ? FClip.left() : FClip.top();
    const __int128 hi = alongX ? FClip.right() : FClip.bottom();
    __int128 first = sign > 0 ? lo - major0 : major0 - hi;
    __int128 last = sign > 0 ? hi - major0 : major0 - lo;
    first = std::max<__int128>(first, 0);
    last = std::min<__int128>(last, n - 1);
    for (__int128 i = first; i <= last; ++i) {
        const __int128 major = major0 + sign * i;
        const __int128 minor = minor0 + FloorDiv<__int128>(2 * i * dMinor + n, 2 * n);
        const auto px = static_cast<std::int64_t>(alongX ? major : minor);
        const auto py = static_cast<std::int64_t>(alongX ? minor : major);
        FillPixels(px, py, px + 1, py + 1, Pen.Color);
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

void TCanvas::DrawFocusRect(std::int64_t left, std::int64_t top, std::int64_t right,
                            std::int64_t bottom) {
    Normalize(left, top, right, bottom);
    for (std::int64_t x = left; x < right; ++x) {
        FillPixels(x, top, x + 1, top + 1, (x + top) % 2 ? clWhite : clBlack);
        FillPixels(x, bottom - 1, x + 1, bottom, (x + bottom - 1) % 2 ? clWhite : clBlack);
    }
    for (std::int64_t y = top; y < bottom; ++y) {
        FillPixels(left, y, left + 1, y + 1, (left + y) % 2 ? clWhite : clBlack);
        FillPixels(right - 1, y, right, y + 1, (right - 1 + y) % 2 ? clWhite : clBlack);
    }
}
