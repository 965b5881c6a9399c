#pragma once
// What the chooser's grids, field and strip draw with: frames, focus cues, device pixels, and
// colours from hue, saturation and value.

#include <QColor>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ChooserDrawing {

// The field's and the strip's picture, in logical pixels, inside a two-pixel frame.
constexpr int PickerHeight = 200;
constexpr int FrameWidth = 2;

// How many device pixels one logical pixel covers on the painter's surface: the ratio of a
// window's backing store, or of the image a widget is rendered into.
inline qreal DeviceScale(const QPainter &Painter) {
    const QTransform t = Painter.deviceTransform();
    const qreal scale = std::hypot(t.m11(), t.m12());
    return scale > 0 ? scale : 1.0;
}

inline QSize DeviceSize(const QSize &Logical, qreal Scale) {
    return {std::max(1, static_cast<int>(std::lround(Logical.width() * Scale))),
            std::max(1, static_cast<int>(std::lround(Logical.height() * Scale)))};
}

// A frame `Width` pixels wide just inside `r`.
inline void FillFrame(QPainter &Painter, const QRect &r, int Width, const QColor &Color) {
    Painter.fillRect(QRect(r.left(), r.top(), r.width(), Width), Color);
    Painter.fillRect(QRect(r.left(), r.bottom() - Width + 1, r.width(), Width), Color);
    Painter.fillRect(QRect(r.left(), r.top() + Width, Width, r.height() - 2 * Width), Color);
    Painter.fillRect(QRect(r.right() - Width + 1, r.top() + Width, Width, r.height() - 2 * Width),
                     Color);
}

// The desktop's convention: the focus is shown once the keyboard has been used in the window,
// which Qt records on the window for its own controls.
inline bool FocusCueShown(const QWidget &Widget) {
    return Widget.hasFocus() && Widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

// The frame of the field and the strip: the highlight colour while they show the focus.
inline void PickerFrame(QPainter &Painter, const QWidget &Widget, const QRect &Outer) {
    const QPalette &palette = Widget.palette();
    if (FocusCueShown(Widget)) {
        FillFrame(Painter, Outer, FrameWidth, palette.color(QPalette::Highlight));
    } else {
        FillFrame(Painter, Outer, FrameWidth - 1, palette.color(QPalette::Window));
        FillFrame(Painter,
                  Outer.adjusted(FrameWidth - 1, FrameWidth - 1, 1 - FrameWidth, 1 - FrameWidth), 1,
                  palette.color(QPalette::Dark));
    }
}

inline int Rounded(double Value) {
    return static_cast<int>(std::lround(Value));
}

// Hue in degrees, saturation and value from 0 to 1; in doubles, for the pictures' gradients.
inline QRgb HsvRgb(double Hue, double Sat, double Val) {
    const double h = Hue / 60.0;
    const auto channel = [&](double n) {
        const double k = std::fmod(n + h, 6.0);
        const double dip = std::max(0.0, std::min({k, 4.0 - k, 1.0}));
        return Rounded(255.0 * Val * (1.0 - Sat * dip));
    };
    return qRgb(channel(5), channel(3), channel(1));
}

// Steps of the arrow keys: one unit, ten with Shift.
inline int KeyStep(const QKeyEvent *Event) {
    return Event->modifiers().testFlag(Qt::ShiftModifier) ? 10 : 1;
}

} // namespace ChooserDrawing
