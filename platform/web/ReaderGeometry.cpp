#include "platform/ReaderGeometry.h"

// Qt 6.4 has no bridge from a page to the browser's screen readers: the places are passed on
// as they are, for the objects that are still made.

QRect RectForScreenReaders(const QRect &Logical, const QWidget *) {
    return Logical;
}

QPoint PointFromScreenReaders(const QPoint &Point, const QWidget *) {
    return Point;
}
