// The canvas: its colours and its pixel rules, at screen scale 1 and at other scales, near and
// far from the origin.

#include "Pixels.h"
#include "platform/Graphics.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>

namespace {

constexpr QRgb Background = 0xFF808080;
constexpr QRgb Black = 0xFF000000, White = 0xFFFFFFFF, Red = 0xFFFF0000, Yellow = 0xFFFFFF00;

// Draws on a 40 x 40 grey image through a canvas with its default pen and brush.
QImage Draw(const std::function<void(TCanvas &)> &draw, QRect clip = QRect(0, 0, 40, 40)) {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Background);
    QPainter painter(&image);
    TCanvas canvas;
    canvas.Attach(&painter, clip);
    draw(canvas);
    canvas.Detach();
    return image;
}

// The same at a screen scale: an image of size x scale device pixels with that device pixel
// ratio, which the canvas draws into in device pixels.
QImage DrawScaled(double scale, const std::function<void(TCanvas &)> &draw,
                  QRect clip = QRect(0, 0, 40, 40), QRgb background = Background,
                  QSize size = QSize(40, 40)) {
    QImage image(size * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(background);
    QPainter painter(&image);
    TCanvas canvas;
    canvas.Attach(&painter, clip);
    draw(canvas);
    canvas.Detach();
    return image;
}

constexpr double Scales[] = {1, 1.25, 1.5, 2, 3};

// Where pixel p starts in device pixels, and how thick a line is.
int D(std::int64_t p, double scale) {
    return static_cast<int>(std::floor(static_cast<double>(p) * scale + 0.5));
}
int PenWidth(double scale) {
    return std::max(1, D(1, scale));
}

// An image like the given one, grey but for the given device rectangles, filled in order.
QImage Painted(const QImage &like, std::initializer_list<std::pair<QRect, QRgb>> fills) {
    QImage image(like.size(), like.format());
    image.fill(Background);
    for (const auto &[rect, colour] : fills)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                image.setPixel(x, y, colour);
    image.setDevicePixelRatio(like.devicePixelRatio());
    return image;
}

// The pixels of one row or column as a string: '#' pen (black), 'o' brush (white), '.' none.
QString Row(const QImage &image, int y, int from, int to) {
    QString s;
    for (int x = from; x <= to; ++x)
        s += image.pixel(x, y) == 0xFF000000 ? '#' : image.pixel(x, y) == 0xFFFFFFFF ? 'o' : '.';
    return s;
}

QString Column(const QImage &image, int x, int from, int to) {
    QString s;
    for (int y = from; y <= to; ++y)
        s += image.pixel(x, y) == 0xFF000000 ? '#' : image.pixel(x, y) == 0xFFFFFFFF ? 'o' : '.';
    return s;
}

} // namespace

class TestGraphics : public QObject {
    Q_OBJECT
private slots:
    void colours();
    void rectangleExcludesRightAndBottom();
    void lineStopsShortOfItsEnd_data();
    void lineStopsShortOfItsEnd();
    void slantedLine();
    void ellipseFillsItsBoundsExactly();
    void drawingStaysInsideTheClip();
    void farCoordinatesDoNotOverflow();
    void primitivesAtScale_data();
    void primitivesAtScale();
    void ellipseAtScale_data();
    void ellipseAtScale();
    void clipAtScale_data();
    void clipAtScale();
    void farCoordinatesAtScale_data();
    void farCoordinatesAtScale();
    void extremeCoordinatesAtScale_data();
    void extremeCoordinatesAtScale();
    void focusRect_data();
    void focusRect();
    void farFocusRectKeepsItsDots_data();
    void farFocusRectKeepsItsDots();
    void farLineMatchesNearLine_data();
    void farLineMatchesNearLine();
};

void TestGraphics::colours() {
    QCOMPARE(ToQColor(clRed), QColor(255, 0, 0));
    QCOMPARE(ToQColor(clYellow), QColor(255, 255, 0));
    QCOMPARE(ToQColor(0x00123456), QColor(0x56, 0x34, 0x12));
    QCOMPARE(FromQColor(QColor(0x56, 0x34, 0x12)), TColor{0x00123456});
    QCOMPARE(FromQColor(ToQColor(clGreen)), clGreen);
}

void TestGraphics::rectangleExcludesRightAndBottom() {
    const QImage image = Draw([](TCanvas &c) { c.Rectangle(2, 3, 8, 7); });
    // Outline with the pen on x = 2 and x = 7, y = 3 and y = 6; filled inside with the brush.
    QCOMPARE(Row(image, 3, 1, 9), QString(".######.."));
    QCOMPARE(Row(image, 4, 1, 9), QString(".#oooo#.."));
    QCOMPARE(Row(image, 6, 1, 9), QString(".######.."));
    QCOMPARE(Row(image, 7, 1, 9), QString("........."));
    // Reversed corners draw the same rectangle; an empty one draws nothing.
    QCOMPARE(Draw([](TCanvas &c) { c.Rectangle(8, 7, 2, 3); }), image);
    QCOMPARE(Draw([](TCanvas &c) { c.Rectangle(5, 3, 5, 9); }), Draw([](TCanvas &) {}));
}

void TestGraphics::lineStopsShortOfItsEnd_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("pixels"); // x = 0..9 of row 5, or y = 0..9 of column 5
    QTest::newRow("rightwards") << QPoint(2, 5) << QPoint(7, 5) << "..#####...";
    QTest::newRow("leftwards") << QPoint(7, 5) << QPoint(2, 5) << "...#####..";
    QTest::newRow("downwards") << QPoint(5, 2) << QPoint(5, 7) << "..#####...";
    QTest::newRow("upwards") << QPoint(5, 7) << QPoint(5, 2) << "...#####..";
    QTest::newRow("one pixel") << QPoint(5, 5) << QPoint(6, 5) << ".....#....";
    QTest::newRow("no length") << QPoint(5, 5) << QPoint(5, 5) << "..........";
}

void TestGraphics::lineStopsShortOfItsEnd() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, pixels);
    const QImage image = Draw([&](TCanvas &c) {
        c.MoveTo(from.x(), from.y());
        c.LineTo(to.x(), to.y());
        QCOMPARE(c.PenX(), to.x());
        QCOMPARE(c.PenY(), to.y());
    });
    const QString drawn = from.y() == to.y() ? Row(image, 5, 0, 9) : Column(image, 5, 0, 9);
    QCOMPARE(drawn, pixels);
}

void TestGraphics::slantedLine() {
    const QImage image = Draw([](TCanvas &c) {
        c.MoveTo(0, 0);
        c.LineTo(6, 3);
    });
    QCOMPARE(Row(image, 0, 0, 6), QString("#......"));
    QCOMPARE(Row(image, 1, 0, 6), QString(".##...."));
    QCOMPARE(Row(image, 2, 0, 6), QString("...##.."));
    QCOMPARE(Row(image, 3, 0, 6), QString(".....#."));
}

void TestGraphics::ellipseFillsItsBoundsExactly() {
    // The design's stone: Ellipse(21, 21, 49, 49) covers x and y from 21 to 48.
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Background);
    {
        QPainter painter(&image);
        TCanvas canvas;
        canvas.Attach(&painter, image.rect());
        canvas.Pen.Color = clRed;
        canvas.Ellipse(21, 21, 49, 49);
    }
    int left = 60, right = -1, top = 60, bottom = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if (image.pixel(x, y) != Background) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    QCOMPARE(QRect(QPoint(left, top), QPoint(right, bottom)),
             QRect(QPoint(21, 21), QPoint(48, 48)));
    QCOMPARE(image.pixel(21, 35), qRgb(255, 0, 0));     // outline
    QCOMPARE(image.pixel(35, 35), qRgb(255, 255, 255)); // fill
    // Symmetric: the picture mirrors onto itself.
    QCOMPARE(image.mirrored(true, false).copy(11, 21, 28, 28), image.copy(21, 21, 28, 28));
}

void TestGraphics::drawingStaysInsideTheClip() {
    const QImage image = Draw(
        [](TCanvas &c) {
            c.Rectangle(0, 0, 40, 40);
            c.Ellipse(0, 0, 40, 40);
            c.MoveTo(0, 20);
            c.LineTo(40, 20);
        },
        QRect(10, 10, 5, 5));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (!QRect(10, 10, 5, 5).contains(x, y))
                QVERIFY2(image.pixel(x, y) == Background,
                         qPrintable(QString("%1,%2").arg(x).arg(y)));
}

void TestGraphics::farCoordinatesDoNotOverflow() {
    constexpr std::int64_t Far = std::int64_t{1} << 61;
    const QImage image = Draw([](TCanvas &c) {
        c.Rectangle(-Far, 5, Far, Far); // top edge on row 5, sides far away
        c.MoveTo(20, -Far);
        c.LineTo(20, Far); // a vertical line through the picture
        c.MoveTo(-Far, -Far + 30);
        c.LineTo(Far, Far + 30); // a diagonal through (0, 30)
        c.Pen.Color = clRed;
        c.Brush.Color = clRed;
        c.Ellipse(30 - Far, 35, 30 + Far, 35 + 2 * Far); // a huge stone whose top is row 35
    });
    QCOMPARE(Row(image, 5, 0, 3), QString("####"));
    QCOMPARE(Row(image, 10, 18, 22), QString("oo#oo"));
    QCOMPARE(image.pixel(0, 30), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(5, 35), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(5, 34), qRgb(255, 255, 255));
}

void TestGraphics::primitivesAtScale_data() {
    // Device rectangles: what Rectangle(2, 3, 8, 7) outlines and fills, and the three lines
    // (2, 5) to (7, 5), (7, 5) to (2, 5) and (5, 2) to (5, 7). Pen pixels start at round(p * s)
    // and are round(s) thick, wherever they fall.
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("outline");
    QTest::addColumn<QRect>("fill");
    QTest::addColumn<QRect>("rightwards");
    QTest::addColumn<QRect>("leftwards");
    QTest::addColumn<QRect>("downwards");
    QTest::newRow("1") << 1.0 << QRect(2, 3, 6, 4) << QRect(3, 4, 4, 2) << QRect(2, 5, 5, 1)
                       << QRect(3, 5, 5, 1) << QRect(5, 2, 1, 5);
    // Qt hands 1.1 over as 1.0999908...; read as 11/10, pixel 5 starts at round(5.5) = 6.
    QTest::newRow("1.1") << 1.1 << QRect(2, 3, 7, 5) << QRect(3, 4, 5, 3) << QRect(2, 6, 6, 1)
                         << QRect(3, 6, 6, 1) << QRect(6, 2, 1, 6);
    // Pixels 2, 3, 5, 6, 7 start at 3, 4, 6, 8, 9; lines 1 thick.
    QTest::newRow("1.25") << 1.25 << QRect(3, 4, 7, 5) << QRect(4, 5, 5, 3) << QRect(3, 6, 6, 1)
                          << QRect(4, 6, 6, 1) << QRect(6, 3, 1, 6);
    // At 3, 5, 8, 9, 11; lines 2 thick.
    QTest::newRow("1.5") << 1.5 << QRect(3, 5, 10, 6) << QRect(5, 7, 6, 2) << QRect(3, 8, 8, 2)
                         << QRect(5, 8, 8, 2) << QRect(8, 3, 2, 8);
    QTest::newRow("2") << 2.0 << QRect(4, 6, 12, 8) << QRect(6, 8, 8, 4) << QRect(4, 10, 10, 2)
                       << QRect(6, 10, 10, 2) << QRect(10, 4, 2, 10);
    QTest::newRow("3") << 3.0 << QRect(6, 9, 18, 12) << QRect(9, 12, 12, 6) << QRect(6, 15, 15, 3)
                       << QRect(9, 15, 15, 3) << QRect(15, 6, 3, 15);
}

void TestGraphics::primitivesAtScale() {
    QFETCH(double, scale);
    QFETCH(QRect, outline);
    QFETCH(QRect, fill);
    QFETCH(QRect, rightwards);
    QFETCH(QRect, leftwards);
    QFETCH(QRect, downwards);
    const QImage rectangle = DrawScaled(scale, [](TCanvas &c) { c.Rectangle(2, 3, 8, 7); });
    QString difference =
        FirstDifference(rectangle, Painted(rectangle, {{outline, Black}, {fill, White}}));
    QVERIFY2(difference.isEmpty(), qPrintable("rectangle: " + difference));
    const auto line = [scale](int x0, int y0, int x1, int y1) {
        return DrawScaled(scale, [=](TCanvas &c) {
            c.MoveTo(x0, y0);
            c.LineTo(x1, y1);
        });
    };
    for (const auto &[name, image, rect] : {std::tuple{"rightwards", line(2, 5, 7, 5), rightwards},
                                            std::tuple{"leftwards", line(7, 5, 2, 5), leftwards},
                                            std::tuple{"downwards", line(5, 2, 5, 7), downwards}}) {
        difference = FirstDifference(image, Painted(image, {{rect, Black}}));
        QVERIFY2(difference.isEmpty(), qPrintable(QString(name) + ": " + difference));
    }
}

void TestGraphics::ellipseAtScale_data() {
    // The device bounds of Ellipse(21, 18, 49, 46). At 1.5 the pen pixel at 17 covers device
    // pixels 26 and 27, past D(18) = 27, so the ellipse starts at 28.
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("bounds");
    QTest::newRow("1") << 1.0 << QRect(21, 18, 28, 28);
    QTest::newRow("1.25") << 1.25 << QRect(26, 23, 35, 35);
    QTest::newRow("1.5") << 1.5 << QRect(32, 28, 42, 41);
    QTest::newRow("2") << 2.0 << QRect(42, 36, 56, 56);
    QTest::newRow("3") << 3.0 << QRect(63, 54, 84, 84);
}

void TestGraphics::ellipseAtScale() {
    QFETCH(double, scale);
    QFETCH(QRect, bounds);
    const QImage image = DrawScaled(
        scale,
        [](TCanvas &c) {
            c.Pen.Color = clRed;
            c.Ellipse(21, 18, 49, 46);
        },
        QRect(0, 0, 60, 60), Background, QSize(60, 60));
    // Round at device resolution: a device pixel is inside when its centre is inside the
    // ellipse inscribed in the device bounds, not where a pixel of the unscaled picture was.
    // The outline is the inside pixels with an outside one t away.
    const double a = bounds.width() / 2.0, b = bounds.height() / 2.0;
    const double cx = bounds.left() + a, cy = bounds.top() + b;
    const auto inside = [&](int x, int y) {
        const double u = (x + 0.5 - cx) / a, v = (y + 0.5 - cy) / b;
        return bounds.contains(x, y) && u * u + v * v <= 1;
    };
    const int t = PenWidth(scale);
    QImage want(image.size(), image.format());
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x) {
            const bool interior =
                inside(x - t, y) && inside(x + t, y) && inside(x, y - t) && inside(x, y + t);
            want.setPixel(x, y, !inside(x, y) ? Background : interior ? White : Red);
        }
    const QString difference = FirstDifference(image, want);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestGraphics::clipAtScale_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("clip");
    for (const double scale : Scales)
        for (const QRect clip : {QRect(10, 10, 5, 5), QRect(3, 17, 1, 1), QRect(7, 0, 9, 40)})
            QTest::addRow("%g, %d,%d %dx%d", scale, clip.x(), clip.y(), clip.width(), clip.height())
                << scale << clip;
}

void TestGraphics::clipAtScale() {
    QFETCH(double, scale);
    QFETCH(QRect, clip);
    // Everything drawn at once covers the picture; only the device pixels the clip touches
    // change, and all of them do.
    QRect clipRect;
    const QImage image = DrawScaled(
        scale,
        [&](TCanvas &c) {
            c.Rectangle(0, 0, 40, 40);
            c.Ellipse(0, 0, 40, 40);
            c.MoveTo(0, 20);
            c.LineTo(40, 20);
            c.LineTo(3, 1);
            c.DrawFocusRect(1, 2, 38, 37);
            clipRect = c.ClipRect();
        },
        clip);
    const QRect touched(QPoint(static_cast<int>(std::floor(clip.left() * scale)),
                               static_cast<int>(std::floor(clip.top() * scale))),
                        QPoint(static_cast<int>(std::ceil((clip.right() + 1) * scale)) - 1,
                               static_cast<int>(std::ceil((clip.bottom() + 1) * scale)) - 1));
    const QString bad = FirstBadPixel(image, [&](int x, int y) {
        return (image.pixel(x, y) != Background) == touched.contains(x, y);
    });
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    // ClipRect holds every pixel whose drawing reaches the clip: a line through it there.
    if (scale == 1)
        QCOMPARE(clipRect, clip);
    const QImage empty = DrawScaled(scale, [](TCanvas &) {});
    for (int p = -3; p < 44; ++p) {
        const auto across = [&](bool vertical) {
            return DrawScaled(
                scale,
                [&](TCanvas &c) {
                    c.MoveTo(vertical ? p : -50, vertical ? -50 : p);
                    c.LineTo(vertical ? p : 90, vertical ? 90 : p);
                },
                clip);
        };
        if (across(true) != empty)
            QVERIFY2(p >= clipRect.left() && p <= clipRect.right(), qPrintable(QString::number(p)));
        if (across(false) != empty)
            QVERIFY2(p >= clipRect.top() && p <= clipRect.bottom(), qPrintable(QString::number(p)));
    }
}

void TestGraphics::farCoordinatesAtScale_data() {
    QTest::addColumn<double>("scale");
    for (const double scale : Scales)
        QTest::addRow("%g", scale) << scale;
}

void TestGraphics::farCoordinatesAtScale() {
    QFETCH(double, scale);
    constexpr std::int64_t Far = std::int64_t{1} << 61;
    const QImage image = DrawScaled(scale, [](TCanvas &c) {
        c.Rectangle(-Far, 5, Far, Far);
        c.MoveTo(20, -Far);
        c.LineTo(20, Far);
        c.MoveTo(-Far, -Far + 30);
        c.LineTo(Far, Far + 30);
        c.Pen.Color = clRed;
        c.Brush.Color = clRed;
        c.Ellipse(30 - Far, 35, 30 + Far, 35 + 2 * Far);
    });
    const int t = PenWidth(scale), right = image.width() - 1;
    // The rectangle's top edge, t thick across the picture.
    QCOMPARE(Hex(image.pixel(0, D(5, scale) - 1)), Hex(Background));
    QCOMPARE(Hex(image.pixel(0, D(5, scale))), Hex(Black));
    QCOMPARE(Hex(image.pixel(right, D(5, scale) + t - 1)), Hex(Black));
    QCOMPARE(Hex(image.pixel(right, D(5, scale) + t)), Hex(White));
    // The vertical line, t thick.
    const int row = D(10, scale);
    QCOMPARE(Hex(image.pixel(D(20, scale) - 1, row)), Hex(White));
    QCOMPARE(Hex(image.pixel(D(20, scale), row)), Hex(Black));
    QCOMPARE(Hex(image.pixel(D(20, scale) + t - 1, row)), Hex(Black));
    QCOMPARE(Hex(image.pixel(D(20, scale) + t, row)), Hex(White));
    // The diagonal through (0, 30), and the stone whose top is the pixel at 35 (or the first
    // device row after the pen pixel above it).
    QCOMPARE(Hex(image.pixel(0, D(30, scale))), Hex(Black));
    const int top = std::max(D(35, scale), D(34, scale) + t);
    QCOMPARE(Hex(image.pixel(D(5, scale), top)), Hex(Red));
    QCOMPARE(Hex(image.pixel(D(5, scale), top - 1)), Hex(White));
}

void TestGraphics::extremeCoordinatesAtScale_data() {
    farCoordinatesAtScale_data();
}

void TestGraphics::extremeCoordinatesAtScale() {
    QFETCH(double, scale);
    // Every primitive from one end of the 64-bit range to the other: the picture lies in the
    // middle of the rectangle and the ellipse, far from the focus rectangle's dots.
    constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    const QImage image = DrawScaled(scale, [](TCanvas &c) {
        c.Rectangle(Min, Min, Max, Max);
        c.Pen.Color = clRed;
        c.Brush.Color = clGreen;
        c.Ellipse(Min, Min, Max, Max);
        c.DrawFocusRect(Max, Max, Min, Min);
        c.Pen.Color = clBlack;
        c.MoveTo(Min, 5);
        c.LineTo(Max, 5);
        c.MoveTo(7, Max);
        c.LineTo(7, Min);
        c.MoveTo(Min, Min);
        c.LineTo(Max, Max);
    });
    const int t = PenWidth(scale);
    QImage want(image.size(), image.format());
    want.fill(0xFF008000);
    for (int p = 0; p < 40; ++p) {
        const int from = D(p, scale), to = std::max(D(p + 1, scale), from + t);
        for (int y = from; y < from + t; ++y)
            for (int x = from; x < to; ++x)
                want.setPixel(x, y, Black);
    }
    for (int i = 0; i < want.width(); ++i)
        for (int k = 0; k < t; ++k) {
            want.setPixel(i, D(5, scale) + k, Black);
            want.setPixel(D(7, scale) + k, i, Black);
        }
    const QString difference = FirstDifference(image, want);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestGraphics::focusRect_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRgb>("background");
    for (const double scale : Scales)
        for (const auto &[name, colour] :
             {std::pair{"white", White}, std::pair{"black", Black}, std::pair{"yellow", Yellow}})
            QTest::addRow("%g on %s", scale, name) << scale << colour;
}

void TestGraphics::focusRect() {
    QFETCH(double, scale);
    QFETCH(QRgb, background);
    const QImage image = DrawScaled(
        scale,
        [](TCanvas &c) {
            c.Pen.Color = clRed;
            c.Brush.Color = clGreen;
            c.DrawFocusRect(2, 3, 12, 9);
            QCOMPARE(c.Pen.Color, clRed);
            QCOMPARE(c.Brush.Color, clGreen);
        },
        QRect(0, 0, 40, 40), background);
    // Where Rectangle(2, 3, 12, 9) would put its outline, and only there: black and white.
    const int t = PenWidth(scale);
    const QRect outer(QPoint(D(2, scale), D(3, scale)),
                      QPoint(D(11, scale) + t - 1, D(8, scale) + t - 1));
    const QRect inner = outer.adjusted(t, t, -t, -t);
    QString bad = FirstBadPixel(image, [&](int x, int y) {
        const QRgb c = image.pixel(x, y);
        return outer.contains(x, y) && !inner.contains(x, y) ? c == Black || c == White
                                                             : c == background;
    });
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    if (t == scale) {
        // At a whole scale, a checkerboard of t x t dots from the top left corner.
        bad = FirstBadPixel(image, [&](int x, int y) {
            if (!outer.contains(x, y) || inner.contains(x, y))
                return true;
            const bool black = ((x - outer.left()) / t + (y - outer.top()) / t) % 2 == 0;
            return image.pixel(x, y) == (black ? Black : White);
        });
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
        return;
    }
    // Otherwise dots of t by turns along each edge, a corner making at most one longer run.
    const auto runs = [&](bool horizontal, int at) {
        QList<int> lengths;
        const int from = horizontal ? outer.left() : outer.top();
        const int to = horizontal ? outer.right() : outer.bottom();
        QRgb last = 0;
        for (int i = from; i <= to; ++i) {
            const QRgb c = horizontal ? image.pixel(i, at) : image.pixel(at, i);
            if (i == from || c != last)
                lengths << 0;
            ++lengths.back();
            last = c;
        }
        return lengths;
    };
    for (const auto &[horizontal, at] :
         {std::pair{true, outer.top()}, std::pair{true, outer.bottom()},
          std::pair{false, outer.left()}, std::pair{false, outer.right()}}) {
        const QList<int> lengths = runs(horizontal, at);
        QString shown;
        for (const int length : lengths)
            shown += QString::number(length) + ' ';
        QVERIFY2(lengths.size() >= 4, qPrintable(shown));
        int longer = 0;
        for (const int length : lengths) {
            QVERIFY2(length >= 1 && length < 2 * t, qPrintable(shown));
            longer += length > t;
        }
        QVERIFY2(longer <= 2, qPrintable(shown));
    }
}

void TestGraphics::farFocusRectKeepsItsDots_data() {
    QTest::addColumn<double>("scale");
    for (const double scale : Scales)
        QTest::addRow("%g", scale) << scale;
}

void TestGraphics::farFocusRectKeepsItsDots() {
    QFETCH(double, scale);
    // The dots count from the far corners, whose device positions are -Far * scale exactly.
    constexpr std::int64_t Far = std::int64_t{1} << 61;
    const auto farDevice = static_cast<std::int64_t>(static_cast<double>(Far) * scale);
    const int t = PenWidth(scale);
    const QImage image = DrawScaled(scale, [](TCanvas &c) {
        c.DrawFocusRect(-Far, 3, 12, 9);
        c.DrawFocusRect(5, -Far, 12, 30);
    });
    const auto colourOf = [&](int at) { return (at + farDevice) / t % 2 == 0 ? Black : White; };
    for (int x = 0; x < D(5, scale); ++x)
        QVERIFY2(image.pixel(x, D(3, scale)) == colourOf(x), qPrintable(QString::number(x)));
    for (int y = 0; y < D(3, scale); ++y)
        QVERIFY2(image.pixel(D(5, scale), y) == colourOf(y), qPrintable(QString::number(y)));
}

void TestGraphics::farLineMatchesNearLine_data() {
    using Line = std::array<std::int64_t, 4>; // from x, y, to x, y
    QTest::addColumn<Line>("far");
    QTest::addColumn<Line>("near"); // the same path, with ends just outside the picture
    constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t P61 = std::int64_t{1} << 61, P62 = std::int64_t{1} << 62;
    // Through (20, 20) with slope 1/3; 3 * 2^62 pixels long, more than a signed 64-bit number.
    QTest::newRow("shallow, 3 x 2^62 long")
        << Line{20 - 3 * P61, 20 - P61, 20 + 3 * P61, 20 + P61} << Line{-10, 10, 50, 30};
    // Through (20, 20), two down for one left, from y = Min + 40 to y = Max - 1: every step
    // across is a tie.
    QTest::newRow("steep, leftwards, end to end")
        << Line{10 + P62, Min + 40, 31 - P62, Max - 1} << Line{40, -20, 0, 60};
    QTest::newRow("diagonal, corner to corner") << Line{Min, Min, Max, Max} << Line{-5, -5, 50, 50};
    QTest::newRow("diagonal, backwards") << Line{Max, Max, Min, Min} << Line{50, 50, -5, -5};
}

void TestGraphics::farLineMatchesNearLine() {
    using Line = std::array<std::int64_t, 4>;
    QFETCH(Line, far);
    QFETCH(Line, near);
    const auto line = [](const Line &l) {
        return [l](TCanvas &c) {
            c.MoveTo(l[0], l[1]);
            c.LineTo(l[2], l[3]);
        };
    };
    const QImage image = Draw(line(far));
    QVERIFY(image != Draw([](TCanvas &) {}));
    QCOMPARE(image, Draw(line(near)));
}

QTEST_MAIN(TestGraphics)
#include "test_Graphics.moc"
