#include "platform/ReaderGeometry.h"

// Qt's UI Automation bridge converts every rectangle and point to the screen's pixels itself
// (QHighDpi::toNativePixels); converting here too would scale them twice.

QRect RectForScreenReaders(const QRect &Logical, const QWidget *) {
    return Logical;
}

QPoint PointFromScreenReaders(const QPoint &Point, const QWidget *) {
    return Point;
}
