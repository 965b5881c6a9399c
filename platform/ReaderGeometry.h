#pragma once
// Where screen readers are told things lie on the screen. Qt works in logical pixels, which a
// screen scale (QT_SCALE_FACTOR, or the desktop's) enlarges; the screen readers of AT-SPI
// (Linux and the BSDs) take the screen's own pixels, and Qt 6.4 passes its logical ones on
// unchanged, so a reader's mouse review or a magnifier would point beside the object. The
// objects the program makes for screen readers convert themselves; Qt's own (labels, edit boxes,
// buttons, the boxes) stay in logical pixels. Qt's UI Automation bridge (Windows) converts to
// the screen's pixels itself, so there these functions change nothing.

#include <QAccessibleWidget>
#include <QPoint>
#include <QRect>

class QWidget;

// A rectangle in logical pixels of the whole screen, as screen readers take it; `on` is a
// widget on the screen concerned.
QRect RectForScreenReaders(const QRect &Logical, const QWidget *On);
// A point from a screen reader, in logical pixels.
QPoint PointFromScreenReaders(const QPoint &Point, const QWidget *On);

// A widget's object for screen readers, telling its place as they take it.
class TAccessibleWidget : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
    QRect rect() const override {
        return RectForScreenReaders(QAccessibleWidget::rect(), widget());
    }
};
