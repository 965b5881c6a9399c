#pragma once
// Colours and a canvas that draws with a pen and a brush.
//
// Coordinates are 64-bit so that callers can compute positions far outside any screen without
// overflow; the canvas draws only what falls inside its clip rectangle. Right and bottom
// coordinates are exclusive, and a line stops one pixel short of its end point.

#include <QColor>
#include <QRect>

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

    // Only valid while a painter is attached; drawing without one does nothing.
    void Attach(QPainter *painter, const QRect &clip);
    void Detach();

    void MoveTo(std::int64_t x, std::int64_t y);
    void LineTo(std::int64_t x, std::int64_t y);
    void Rectangle(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
    void Ellipse(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
    void DrawFocusRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

    // The part of the surface being painted; nothing outside it is drawn.
    QRect ClipRect() const { return FPainter != nullptr ? FClip : QRect(); }

    std::int64_t PenX() const { return FPenX; }
    std::int64_t PenY() const { return FPenY; }

private:
    // Fills the pixels [left, right) x [top, bottom) that lie inside the clip.
    void FillPixels(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                    TColor color);

    QPainter *FPainter = nullptr;
    QRect FClip;
    std::int64_t FPenX = 0;
    std::int64_t FPenY = 0;
};
