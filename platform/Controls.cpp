#include "Controls.h"

#include "ErrorBox.h"
#include "Guarded.h"
#include "Modality.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

int ToWidgetLength(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, QWIDGETSIZE_MAX));
}

TShiftState ShiftOf(Qt::KeyboardModifiers keys) {
    TShiftState shift = 0;
    if (keys & Qt::ShiftModifier)
        shift |= ssShift;
    if (keys & Qt::AltModifier)
        shift |= ssAlt;
    if (keys & Qt::ControlModifier)
        shift |= ssCtrl;
    return shift;
}

TShiftState ShiftOf(const QMouseEvent &event) {
    TShiftState shift = ShiftOf(event.modifiers());
    const Qt::MouseButtons buttons = event.buttons();
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    if (event.type() == QEvent::MouseButtonDblClick)
        shift |= ssDouble;
    return shift;
}

} // namespace

TGraphicControl::TGraphicControl(QWidget *AOwner) : QWidget(AOwner) {}

void TGraphicControl::Invalidate() {
    update();
}

void TGraphicControl::SetWidth(std::int64_t value) {
    resize(ToWidgetLength(value), height());
}

void TGraphicControl::SetHeight(std::int64_t value) {
    resize(width(), ToWidgetLength(value));
}

void TGraphicControl::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    FCanvas.Attach(&painter, event->rect());
    try {
        Paint();
    } catch (const std::exception &error) {
        ShowExceptionLater(error);
    }
    FCanvas.Detach();
}

void TGraphicControl::SetEnabled(bool value) {
    FEnabled = value;
    // The window's own record counts, not the application's: a window the window system has
    // not activated again (after a box closed, on a desktop without a window manager) still
    // hands its keys to the widget it records.
    if (value && TabStop() && window()->focusWidget() == nullptr)
        setFocus(Qt::OtherFocusReason);
}

void TGraphicControl::mousePressEvent(QMouseEvent *event) {
    if (!FEnabled || BlockedByModal(this))
        return;
    TMouseButton button;
    switch (event->button()) {
    case Qt::LeftButton:
        button = mbLeft;
        break;
    case Qt::RightButton:
        button = mbRight;
        break;
    case Qt::MiddleButton:
        button = mbMiddle;
        break;
    default:
        return;
    }
    const QPointF at = event->position();
    const int x = static_cast<int>(std::floor(at.x()));
    const int y = static_cast<int>(std::floor(at.y()));
    const TShiftState shift = ShiftOf(*event);
    FireGuarded(OnMouseDown, this, button, shift, x, y);
}

void TGraphicControl::keyPressEvent(QKeyEvent *event) {
    // A key posted to the control (by a screen reader's action) while a modal window holds the
    // input is dropped, as the window system drops the keyboard's.
    if (BlockedByModal(this)) {
        event->accept();
        return;
    }
    TKeyCode key = event->key();
    FireGuarded(OnKeyDown, this, key, ShiftOf(event->modifiers()));
    if (key == 0)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void TGraphicControl::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    Guarded([this] { DoEnter(); });
    FireGuarded(OnEnter, this);
}

void TGraphicControl::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    Guarded([this] { DoExit(); });
}
