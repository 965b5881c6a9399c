#pragma once
// Reading pictures back in the tests: a colour as text, and where a picture first fails a
// check or differs from another, in device pixels.

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>

inline QString Hex(QRgb c) {
    return QString::number(c, 16);
}

// The first device pixel of the image (or of the part `within`) where ok does not hold, or
// nothing.
inline QString FirstBadPixel(const QImage &image, const std::function<bool(int x, int y)> &ok,
                             QRect within = QRect()) {
    if (within.isNull())
        within = image.rect();
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (!ok(x, y))
                return QString("device pixel %1,%2 is %3")
                    .arg(x)
                    .arg(y)
                    .arg(Hex(image.pixel(x, y)));
    return {};
}

// Where two images of one size first differ, or nothing.
inline QString FirstDifference(const QImage &got, const QImage &want) {
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != want.pixel(x, y))
                return QString("device pixel %1,%2 is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(Hex(got.pixel(x, y)), Hex(want.pixel(x, y)));
    return {};
}
