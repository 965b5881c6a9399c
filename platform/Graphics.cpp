#include "Graphics.h"

#include "Arithmetic.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <utility>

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

namespace {

// Scales outside these, and transforms that turn or mirror, are drawn as they come, one unit a
// pixel: the painter maps them itself.
constexpr double SmallestScale = 1.0 / 64, LargestScale = 64;
constexpr std::int64_t LargestDenominator = 1024;
// Device coordinates stay within this, so that they fit a QRect.
constexpr std::int64_t DeviceLimit = std::int64_t{1} << 30;
// No window reaches this far, and the scaled numbers stay far from overflow; see Ellipse.
constexpr std::int64_t EllipseLimit = std::int64_t{1} << 42;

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

std::int64_t RoundHalfUp(double value) {
    return static_cast<std::int64_t>(std::floor(value + 0.5));
}

} // namespace

void TCanvas::TAxis::Set(double scale, double deviceFirst, double deviceEnd) {
    // The last convergent of the continued fraction whose denominator stays small: exact for
    // the usual screen scales (5/4, 3/2, 7/4, 2, ...), and otherwise so close that a window's
    // width in device pixels differs by far less than one. Qt may hand a scale over rounded to
    // 16 bits of fraction (1.1 arrives as 1.0999908...): this makes it 11/10 again.
    std::int64_t h0 = 0, h1 = 1, k0 = 1, k1 = 0;
    double x = scale;
    for (;;) {
        const double whole = std::floor(x);
        const auto a = static_cast<std::int64_t>(whole);
        const std::int64_t h = a * h1 + h0, k = a * k1 + k0;
        if (k > LargestDenominator)
            break;
        h0 = std::exchange(h1, h);
        k0 = std::exchange(k1, k);
        const double rest = x - whole;
        if (rest < 1e-9 ||
            std::abs(static_cast<double>(h) / static_cast<double>(k) - scale) < 1e-12 * scale)
            break;
        x = 1 / rest;
    }
    Numerator = h1;
    Denominator = k1;
    Pen = std::max<std::int64_t>(1, Anchor(1));
    DeviceFirst = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(deviceFirst)),
                                           -DeviceLimit, DeviceLimit);
    DeviceEnd = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::ceil(deviceEnd)),
                                         -DeviceLimit, DeviceLimit);
    // Pixel p draws within [D(p), max(D(p + 1), D(p) + t)).
    First = std::min(FirstFrom(DeviceFirst + 1) - 1, FirstFrom(DeviceFirst - Pen + 1));
    Last = FirstFrom(DeviceEnd) - 1;
}

std::int64_t TCanvas::TAxis::Anchor(std::int64_t p) const {
    return FloorDiv(2 * p * Numerator + Denominator, 2 * Denominator);
}

std::int64_t TCanvas::TAxis::FirstFrom(std::int64_t d) const {
    return CeilDiv((2 * d - 1) * Denominator, 2 * Numerator);
}

std::int64_t TCanvas::TAxis::Clamp(std::int64_t p) const {
    return std::clamp(p, First - 1, Last + 1);
}

void TCanvas::Attach(QPainter *painter, const QRect &clip) {
    FPainter = painter;
    FWorld = painter->worldTransform();
    const QTransform device = painter->deviceTransform();
    const QRectF deviceClip = device.mapRect(QRectF(clip));
    const double sx = device.m11(), sy = device.m22();
    const auto usable = [](double s) { return s >= SmallestScale && s <= LargestScale; };
    if (device.type() <= QTransform::TxScale && usable(sx) && usable(sy)) {
        // One unit becomes one device pixel. The origin moves to the device pixel nearest to
        // the painter's, as Qt places a widget's region at that scale.
        const double ox = static_cast<double>(RoundHalfUp(device.dx()));
        const double oy = static_cast<double>(RoundHalfUp(device.dy()));
        painter->setWorldTransform(QTransform::fromTranslate(ox, oy) * device.inverted() * FWorld);
        FX.Set(sx, deviceClip.left() - ox, deviceClip.right() - ox);
        FY.Set(sy, deviceClip.top() - oy, deviceClip.bottom() - oy);
    } else {
        const QRectF logical(clip);
        FX.Set(1, logical.left(), logical.right());
        FY.Set(1, logical.top(), logical.bottom());
    }
}

void TCanvas::Detach() {
    if (FPainter != nullptr)
        FPainter->setWorldTransform(FWorld);
    FPainter = nullptr;
}

QRect TCanvas::ClipRect() const {
    if (FPainter == nullptr)
        return {};
    const auto fit = [](std::int64_t p) {
        return static_cast<int>(std::clamp<std::int64_t>(p, -DeviceLimit, DeviceLimit));
    };
    return {QPoint(fit(FX.First), fit(FY.First)), QPoint(fit(FX.Last), fit(FY.Last))};
}

bool TCanvas::Drawing() const {
    return FPainter != nullptr && FX.DeviceFirst < FX.DeviceEnd && FY.DeviceFirst < FY.DeviceEnd;
}

void TCanvas::FillPixels(std::int64_t left, std::int64_t top, std::int64_t right,
                         std::int64_t bottom, TColor color) {
    if (FPainter == nullptr)
        return;
    left = std::max(left, FX.DeviceFirst);
    top = std::max(top, FY.DeviceFirst);
    right = std::min(right, FX.DeviceEnd);
    bottom = std::min(bottom, FY.DeviceEnd);
    if (left >= right || top >= bottom)
        return;
    FPainter->fillRect(QRect(static_cast<int>(left), static_cast<int>(top),
                             static_cast<int>(right - left), static_cast<int>(bottom - top)),
                       ToQColor(color));
}

void TCanvas::PenRun(bool horizontal, std::int64_t first, std::int64_t last, std::int64_t across) {
    const TAxis &along = horizontal ? FX : FY, &other = horizontal ? FY : FX;
    const std::int64_t from = along.Anchor(along.Clamp(first));
    const std::int64_t to = along.Anchor(along.Clamp(last)) + along.Pen;
    const std::int64_t at = other.Anchor(other.Clamp(across)), width = other.Pen;
    if (horizontal)
        FillPixels(from, at, to, at + width, Pen.Color);
    else
        FillPixels(at, from, at + width, to, Pen.Color);
}

void TCanvas::MoveTo(std::int64_t x, std::int64_t y) {
    FPenX = x;
    FPenY = y;
}

void TCanvas::LineTo(std::int64_t x, std::int64_t y) {
    const std::int64_t x0 = FPenX, y0 = FPenY;
    FPenX = x;
    FPenY = y;
    if ((x == x0 && y == y0) || !Drawing())
        return;
    // Straight lines are one run of pen pixels.
    if (y == y0) {
        PenRun(true, x > x0 ? x0 : x + 1, x > x0 ? x - 1 : x0, y0);
        return;
    }
    if (x == x0) {
        PenRun(false, y > y0 ? y0 : y + 1, y > y0 ? y - 1 : y0, x0);
        return;
    }
    // Slanted lines: one pixel per step along the longer axis, visiting only the steps whose
    // position along that axis can reach the clip. Across, step i lies i * m / n from the
    // start, rounded half up; a difference of two coordinates needs 64 bits unsigned.
    const std::uint64_t dx = Distance(x0, x), dy = Distance(y0, y);
    const bool alongX = dx >= dy;
    const TAxis &alongAxis = alongX ? FX : FY, &acrossAxis = alongX ? FY : FX;
    const std::int64_t major0 = alongX ? x0 : y0, minor0 = alongX ? y0 : x0;
    const bool majorUp = alongX ? x > x0 : y > y0, minorUp = alongX ? y > y0 : x > x0;
    const std::uint64_t n = alongX ? dx : dy, m = alongX ? dy : dx;
    const std::int64_t lo = alongAxis.First, hi = alongAxis.Last;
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
        const std::int64_t major = Offset(major0, i, majorUp);
        const std::int64_t minor = acrossAxis.Clamp(Offset(minor0, across, minorUp));
        // Each pixel covers its own device pixels along the line, so that the steps join at
        // any scale, and a pen's width across it.
        const std::int64_t a0 = alongAxis.Anchor(major);
        const std::int64_t a1 = std::max(alongAxis.Anchor(major + 1), a0 + alongAxis.Pen);
        const std::int64_t b0 = acrossAxis.Anchor(minor), b1 = b0 + acrossAxis.Pen;
        if (alongX)
            FillPixels(a0, b0, a1, b1, Pen.Color);
        else
            FillPixels(b0, a0, b1, a1, Pen.Color);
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
    if (left == right || top == bottom || !Drawing())
        return;
    // The device pixels where the four pen pixels of the outline start.
    const std::int64_t x0 = FX.Anchor(FX.Clamp(left)), x1 = FX.Anchor(FX.Clamp(right - 1));
    const std::int64_t y0 = FY.Anchor(FY.Clamp(top)), y1 = FY.Anchor(FY.Clamp(bottom - 1));
    const std::int64_t tx = FX.Pen, ty = FY.Pen;
    FillPixels(x0 + tx, y0 + ty, x1, y1, Brush.Color);
    FillPixels(x0, y0, x1 + tx, y0 + ty, Pen.Color);
    FillPixels(x0, y1, x1 + tx, y1 + ty, Pen.Color);
    FillPixels(x0, y0, x0 + tx, y1 + ty, Pen.Color);
    FillPixels(x1, y0, x1 + tx, y1 + ty, Pen.Color);
}

bool TCanvas::Reaches(std::int64_t left, std::int64_t top, std::int64_t right,
                      std::int64_t bottom) const {
    return left != right && top != bottom && Drawing() && right - 1 >= FX.First &&
           left <= FX.Last && bottom - 1 >= FY.First && top <= FY.Last;
}

void TCanvas::Ellipse(std::int64_t left, std::int64_t top, std::int64_t right,
                      std::int64_t bottom) {
    Normalize(left, top, right, bottom);
    if (!Reaches(left, top, right, bottom))
        return;
    // Its shape depends on its bounds, so they cannot be brought to the clip as an outline's
    // can. Bounds beyond 2^42 are brought to 2^42 instead: no window comes near, and the change
    // to an ellipse that large is far below a pixel on any screen.
    const auto near = [](std::int64_t p) { return std::clamp(p, -EllipseLimit, EllipseLimit); };
    // It starts after the pen pixel before it, which may reach past D(left): a stone next to a
    // line leaves the line its full thickness.
    const auto start = [&](const TAxis &axis, std::int64_t p) {
        return std::max(axis.Anchor(near(p)), axis.Anchor(near(p) - 1) + axis.Pen);
    };
    const std::int64_t l = start(FX, left), r = FX.Anchor(near(right));
    const std::int64_t t = start(FY, top), b = FY.Anchor(near(bottom));
    if (l == r || t == b)
        return;
    // A pixel belongs to the ellipse when its centre lies inside the ellipse inscribed in the
    // device bounds; each row is then one span, found from the row's offset alone. The row's
    // half width is formed from its distances to the top and the bottom, which are exact, so
    // that it stays exact near the top and bottom of a large ellipse.
    struct Span {
        std::int64_t Left, Right; // inclusive; empty when Left > Right
    };
    const std::int64_t width = r - l, height = b - t;
    // The centre less half a pixel, l + (width - 1) / 2, as a whole part and a half.
    const std::int64_t middle = l + (width - 1) / 2;
    const double half = (width - 1) % 2 == 0 ? 0.0 : 0.5;
    auto spanOf = [&](std::int64_t y) -> Span {
        if (y < t || y >= b)
            return {1, 0};
        const double product =
            static_cast<double>(2 * (b - y) - 1) * static_cast<double>(2 * (y - t) + 1);
        const double reach =
            static_cast<double>(width) / 2 * std::sqrt(product) / static_cast<double>(height);
        return {middle + static_cast<std::int64_t>(std::ceil(half - reach)),
                middle + static_cast<std::int64_t>(std::floor(half + reach))};
    };
    const std::int64_t tx = FX.Pen, ty = FY.Pen;
    const std::int64_t firstRow = std::max(t, FY.DeviceFirst);
    const std::int64_t endRow = std::min(b, FY.DeviceEnd);
    for (std::int64_t y = firstRow; y < endRow; ++y) {
        const Span here = spanOf(y);
        if (here.Left > here.Right)
            continue;
        // Interior pixels have all four neighbours at distance t inside; the rest is the
        // outline.
        const Span above = spanOf(y - ty), below = spanOf(y + ty);
        const std::int64_t inL = std::max({here.Left + tx, above.Left, below.Left});
        const std::int64_t inR = std::min({here.Right - tx, above.Right, below.Right});
        if (above.Left > above.Right || below.Left > below.Right || inL > inR) {
            FillPixels(here.Left, y, here.Right + 1, y + 1, Pen.Color);
        } else {
            FillPixels(inL, y, inR + 1, y + 1, Brush.Color);
            FillPixels(here.Left, y, inL, y + 1, Pen.Color);
            FillPixels(inR + 1, y, here.Right + 1, y + 1, Pen.Color);
        }
    }
}

void TCanvas::Dots(bool horizontal, std::int64_t from, std::int64_t to, std::int64_t across,
                   std::int64_t phase) {
    const TAxis &along = horizontal ? FX : FY, &other = horizontal ? FY : FX;
    const std::int64_t length = along.Pen, width = other.Pen;
    if (across + width <= other.DeviceFirst || across >= other.DeviceEnd)
        return;
    const std::int64_t end = std::min(to, along.DeviceEnd);
    std::int64_t k = std::max<std::int64_t>(0, (along.DeviceFirst - from) / length);
    for (std::int64_t u = from + k * length; u < end; ++k, u += length) {
        const std::int64_t u1 = std::min(u + length, to);
        const TColor color = (k + phase) % 2 == 0 ? clBlack : clWhite;
        if (horizontal)
            FillPixels(u, across, u1, across + width, color);
        else
            FillPixels(across, u, across + width, u1, color);
    }
}

void TCanvas::DrawFocusRect(std::int64_t left, std::int64_t top, std::int64_t right,
                            std::int64_t bottom) {
    Normalize(left, top, right, bottom);
    if (!Reaches(left, top, right, bottom))
        return;
    // The dots count from the top left corner, so a far corner is brought near by a whole
    // number of pairs of dots: D(p + 2 * Denominator * t) = D(p) + 2 * Numerator * t.
    const auto near = [](const TAxis &axis, std::int64_t p) {
        const std::int64_t period = 2 * axis.Denominator * axis.Pen;
        if (p >= axis.First - 1)
            return p;
        const std::uint64_t periods = Distance(p, axis.First - 1) / period;
        return Offset(p, periods * static_cast<std::uint64_t>(period), true);
    };
    const std::int64_t x0 = FX.Anchor(near(FX, left)), x1 = FX.Anchor(FX.Clamp(right - 1));
    const std::int64_t y0 = FY.Anchor(near(FY, top)), y1 = FY.Anchor(FY.Clamp(bottom - 1));
    const std::int64_t tx = FX.Pen, ty = FY.Pen;
    // The right and bottom edges take the phase the top and left edges have where they meet.
    // Where an edge is no whole number of dots long, its last dot is cut short; the edges
    // across it, drawn last, then keep whole dots at the corners.
    Dots(false, y0, y1 + ty, x0, 0);
    Dots(false, y0, y1 + ty, x1, (x1 - x0) / tx);
    Dots(true, x0, x1 + tx, y0, 0);
    Dots(true, x0, x1 + tx, y1, (y1 - y0) / ty);
}
