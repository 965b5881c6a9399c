#include "platform/ReaderGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {

// The screen and its scale: Qt keeps a screen's top left corner where the screen's own pixels
// put it and scales what lies right of and below it.
struct TScale {
    QPoint Origin;
    qreal Factor = 1;
};

TScale ScaleOf(const QWidget *On) {
    const QScreen *screen = On != nullptr ? On->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {};
    return {screen->geometry().topLeft(), screen->devicePixelRatio()};
}

int Round(qreal Value) {
    return static_cast<int>(std::lround(Value));
}

} // namespace

QRect RectForScreenReaders(const QRect &Logical, const QWidget *On) {
    const TScale scale = ScaleOf(On);
    if (scale.Factor == 1 || Logical.isEmpty())
        return Logical;
    const QPoint from = Logical.topLeft() - scale.Origin;
    return {scale.Origin + QPoint(Round(from.x() * scale.Factor), Round(from.y() * scale.Factor)),
            QSize(Round(Logical.width() * scale.Factor), Round(Logical.height() * scale.Factor))};
}

QPoint PointFromScreenReaders(const QPoint &Point, const QWidget *On) {
    const TScale scale = ScaleOf(On);
    if (scale.Factor == 1)
        return Point;
    const QPoint from = Point - scale.Origin;
    return scale.Origin + QPoint(static_cast<int>(std::floor(from.x() / scale.Factor)),
                                 static_cast<int>(std::floor(from.y() / scale.Factor)));
}
