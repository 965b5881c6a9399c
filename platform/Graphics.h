#pragma once
// Colours and a canvas that draws with a pen and a brush.
//
// Coordinates are 64-bit so that callers can compute positions far outside any screen without
// overflow; the canvas draws only what falls inside its clip rectangle. Right and bottom
// coordinates are exclusive, and a line stops one pixel short of its end point.
//
// The canvas draws in the device's own pixels, so that a picture is as sharp at a screen scale
// s other than 1 as at 1. Pixel p starts at device pixel D(p) = round(p * s), halves up. A pen
// pixel (of a line or an outline) at p covers t device pixels from D(p) across its line, where
// t = round(s), at least 1: every line is t thick, wherever it falls. A straight line reaches
// across the pen pixel it ends on, so that lines and outlines meet without a gap or an overhang.
// An ellipse from a to b is drawn at device resolution in the device bounds from D(a), or from
// the end of the pen pixel at a - 1 where that reaches further, to D(b). At scale 1 all of this
// is the pixel rules above.

#include <QColor>
#include <QRect>
#include <QTransform>

#include <cstdint>

class QPainter;

// Low byte red, then green, then blue. A value with the high byte 0xFF names a colour of the
// desktop's palette instead.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clGreen = 0x00008000;
constexpr TColor clYellow = 0x0000FFFF;
constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clBtnFace = 0xFF000001;
constexpr TColor clWindowText = 0xFF000002;

QColor ToQColor(TColor color);
TColor FromQColor(const QColor &color);

struct TPen {
    TColor Color = clBlack;
};

struct TBrush {
    TColor Color = clWhite;
};

class TCanvas {
public:
    TPen Pen;
    TBrush Brush;

    // Only valid while a painter is attached; drawing without one does nothing. The scale comes
    // from the painter; clip is in the caller's pixels. Detach gives the painter back as it was.
    void Attach(QPainter *painter, const QRect &clip);
    void Detach();

    void MoveTo(std::int64_t x, std::int64_t y);
    // Each pixel of a slanted line covers its own device pixels along the line, at least t,
    // and t across it.
    void LineTo(std::int64_t x, std::int64_t y);
    // Outlined with the pen on left, right - 1, top and bottom - 1; filled with the brush inside.
    void Rectangle(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
    // A pixel is inside when its centre is inside the ellipse inscribed in the bounds; it is
    // filled with the brush when the pixels t away in the four directions are inside too, and
    // is the pen's otherwise.
    void Ellipse(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
    // The outline of Rectangle in dots of t x t device pixels, black and white by turns, so that
    // it shows on any colour. Pen and brush are neither used nor changed.
    void DrawFocusRect(std::int64_t left, std::int64_t top, std::int64_t right,
                       std::int64_t bottom);

    // The pixels whose drawing can reach the part being painted; nothing outside the part is
    // drawn. At scale 1 it is the clip.
    QRect ClipRect() const;

    std::int64_t PenX() const { return FPenX; }
    std::int64_t PenY() const { return FPenY; }

private:
    // One axis of the mapping from the caller's pixels to device pixels.
    struct TAxis {
        // The scale as a fraction.
        std::int64_t Numerator = 1;
        std::int64_t Denominator = 1;
        // Device pixels across a line: t.
        std::int64_t Pen = 1;
        // The device pixels of the clip, and the pixels whose drawing can reach them.
        std::int64_t DeviceFirst = 0, DeviceEnd = 0;
        std::int64_t First = 0, Last = -1;

        void Set(double scale, double deviceFirst, double deviceEnd);
        // D(p): valid for |p| up to 2^42.
        std::int64_t Anchor(std::int64_t p) const;
        // The first pixel p with D(p) >= d.
        std::int64_t FirstFrom(std::int64_t d) const;
        // Brought to within one pixel of the clip: a pixel beyond it draws nothing there either.
        std::int64_t Clamp(std::int64_t p) const;
    };

    bool Drawing() const;
    // Whether a non-empty shape with these ordered logical bounds can draw inside the clip.
    bool Reaches(std::int64_t left, std::int64_t top, std::int64_t right,
                 std::int64_t bottom) const;
    // Fills the device pixels [left, right) x [top, bottom) that lie inside the clip.
    void FillPixels(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                    TColor color);
    // The pen pixels from first to last along one axis, inclusive, at across on the other.
    void PenRun(bool horizontal, std::int64_t first, std::int64_t last, std::int64_t across);
    // Black and white dots of t device pixels along one axis over the device pixels [from, to),
    // t wide from across; dot k is black when k + phase is even.
    void Dots(bool horizontal, std::int64_t from, std::int64_t to, std::int64_t across,
              std::int64_t phase);

    QPainter *FPainter = nullptr;
    QTransform FWorld; // the painter's own, given back on Detach
    TAxis FX, FY;
    std::int64_t FPenX = 0;
    std::int64_t FPenY = 0;
};
