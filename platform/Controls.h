#pragma once
// A control without a window of its own: it paints through a canvas on its parent's surface
// and hears the mouse presses that reach it.

#include "Classes.h"
#include "Graphics.h"

#include <QWidget>

#include <cstdint>

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// A set of the keys and buttons held during a mouse event.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1u << 0;
constexpr TShiftState ssAlt = 1u << 1;
constexpr TShiftState ssCtrl = 1u << 2;
constexpr TShiftState ssLeft = 1u << 3;
constexpr TShiftState ssRight = 1u << 4;
constexpr TShiftState ssMiddle = 1u << 5;
constexpr TShiftState ssDouble = 1u << 6;

using TMouseEvent =
    TEvent<void(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

class TGraphicControl : public QWidget {
public:
    explicit TGraphicControl(QWidget *AOwner = nullptr);

    TCanvas *Canvas() { return &FCanvas; }

    // Asks for the whole control to be painted again later; requests made before the paint
    // merge into one.
    virtual void Invalidate();

    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetWidth(std::int64_t value);
    void SetHeight(std::int64_t value);

    // A disabled control hears no mouse presses and paints as an enabled one.
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool value) { setEnabled(value); }

protected:
    // Draws the control through Canvas(); called whenever it must be shown.
    virtual void Paint() {}

    TMouseEvent OnMouseDown;

    void paintEvent(QPaintEvent *event) override;
    // The second press of a double-click arrives here too, through QWidget's default
    // double-click handler, flagged ssDouble.
    void mousePressEvent(QMouseEvent *event) override;

private:
    TCanvas FCanvas;
};
