#include "platform/ReaderGeometry.h"

// The page's readers are given places in CSS pixels by platform/web/PageReader, which converts
// from the program's logical ones itself: the places are passed on as they are.

QRect RectForScreenReaders(const QRect &Logical, const QWidget *) {
    return Logical;
}

QPoint PointFromScreenReaders(const QPoint &Point, const QWidget *) {
    return Point;
}
