#pragma once
// A control without a window of its own: it paints through a canvas on its parent's surface
// and hears the mouse presses that reach it; given a tab stop, it also takes the keyboard.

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

// Keys by their toolkit codes; the few that controls act on have names.
using TKeyCode = int;
constexpr TKeyCode vkLeft = Qt::Key_Left;
constexpr TKeyCode vkRight = Qt::Key_Right;
constexpr TKeyCode vkUp = Qt::Key_Up;
constexpr TKeyCode vkDown = Qt::Key_Down;
constexpr TKeyCode vkHome = Qt::Key_Home;
constexpr TKeyCode vkEnd = Qt::Key_End;
constexpr TKeyCode vkSpace = Qt::Key_Space;
constexpr TKeyCode vkReturn = Qt::Key_Return;
constexpr TKeyCode vkEnter = Qt::Key_Enter; // on the keypad

// A key going down; a handler that acts on it sets Key to 0, and any other key goes on to the
// control's parent.
using TKeyEvent = TEvent<void(TObject *Sender, TKeyCode &Key, TShiftState Shift)>;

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

    // A disabled control hears no mouse presses and paints as an enabled one. It keeps the
    // keyboard focus, so that a screen reader stays on it, and its key handler still hears
    // the keys, to do only what a stopped control may. Enabled again while nothing in its
    // window has the focus, a tab stop takes it.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);

    // Whether the control takes the keyboard focus, by Tab or by a click.
    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool value) { setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus); }
    bool Focused() const { return hasFocus(); }

    // The control took the keyboard focus.
    TNotifyEvent OnEnter;

protected:
    // Draws the control through Canvas(); called whenever it must be shown.
    virtual void Paint() {}

    TMouseEvent OnMouseDown;
    TKeyEvent OnKeyDown;

    // Called when the control gains or loses the keyboard focus.
    virtual void DoEnter() {}
    virtual void DoExit() {}

    void paintEvent(QPaintEvent *event) override;
    // The second press of a double-click arrives here too, through QWidget's default
    // double-click handler, flagged ssDouble.
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    TCanvas FCanvas;
    bool FEnabled = true;
};
