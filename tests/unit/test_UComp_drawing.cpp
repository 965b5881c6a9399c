// The board's picture: grid, stones, colours, repaint requests and automatic sizing, read
// back pixel by pixel from the board rendered into an image.

#include "BoardFixture.h"
#include "Pixels.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

namespace {

constexpr QRgb Background = 0xFF808080; // what the parent would show; the board never paints it
constexpr QRgb Red = 0xFFFF0000, White = 0xFFFFFFFF, Black = 0xFF000000, Yellow = 0xFFFFFF00,
               Green = 0xFF008000;

QImage Render(TFiveGame &board, QSize size = QSize(400, 300)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Background);
    board.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The board read at each screen scale: 12 x 9 cells of 23 pixels from (17, 21), an odd size
// and odd margins so that positions round every way at 1.25 and 1.5; stones down both
// diagonals of the top five rows and in the bottom right corner, none in columns 5 and 6 or
// in rows 5 to 7.
constexpr int H = 17, V = 21, W = 23, Columns = 12, Rows = 9;
const QSize ScaledSize(320, 250);

void SetUpScaledBoard(TFiveGame &board) {
    board.resize(ScaledSize);
    board.SetColumns(Columns);
    board.SetRows(Rows);
    board.SetCellWidth(W);
    board.SetHDistance(H);
    board.SetVDistance(V);
    for (int i = 0; i < 5; ++i) {
        board.AddP1Chessman(i, i);
        board.AddP2Chessman(Columns - 1 - i, i);
    }
    board.AddP1Chessman(Columns - 1, Rows - 1);
}

// The board rendered into an image with that device pixel ratio, whole or only a part of it.
QImage RenderScaled(TFiveGame &board, double scale, QRect part = QRect()) {
    QImage image(ScaledSize * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Background);
    if (part.isNull())
        board.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    else
        board.render(&image, part.topLeft(), QRegion(part), QWidget::DrawChildren);
    return image;
}

// Where pixel p starts in device pixels, and how many device pixels a line is thick.
int D(int p, double scale) {
    return static_cast<int>(std::floor(p * scale + 0.5));
}
int PenWidth(double scale) {
    return std::max(1, D(1, scale));
}

struct Run {
    int Start, Length;
};

// The runs of one colour along a device row (horizontal) or column.
QList<Run> Runs(const QImage &image, bool horizontal, int at, QRgb colour) {
    QList<Run> runs;
    const int length = horizontal ? image.width() : image.height();
    for (int i = 0; i < length; ++i) {
        const QRgb c = horizontal ? image.pixel(i, at) : image.pixel(at, i);
        if (c != colour)
            continue;
        if (runs.isEmpty() || runs.back().Start + runs.back().Length != i)
            runs.push_back({i, 0});
        ++runs.back().Length;
    }
    return runs;
}

QString Show(const QList<Run> &runs) {
    QStringList shown;
    for (const Run &run : runs)
        shown << QString("%1+%2").arg(run.Start).arg(run.Length);
    return shown.join(' ');
}

// The device positions where the grid's lines start across one axis: the inner lines and the
// outline's two edges, whose far one is the pen pixel before the grid's end.
QList<int> LineStarts(int origin, int count, double scale) {
    QList<int> starts;
    for (int a = 0; a < count; ++a)
        starts << D(origin + a * W, scale);
    starts << D(origin + count * W - 1, scale);
    return starts;
}

using ScaledCheck = std::function<void(TFiveGame &board, double scale, const QImage &image)>;

// Every grid line and both outline edges are t device pixels thick and start where their
// pixel starts: along a row of cells and a column of cells that hold no stones.
void LinesAreOneThickness(TFiveGame &, double scale, const QImage &image) {
    const int t = PenWidth(scale);
    for (const bool horizontal : {true, false}) {
        const int at = horizontal ? D(V + 6 * W + W / 2, scale) : D(H + 5 * W + W / 2, scale);
        const QList<Run> runs = Runs(image, horizontal, at, Red);
        const QList<int> starts =
            horizontal ? LineStarts(H, Columns, scale) : LineStarts(V, Rows, scale);
        QList<int> got;
        bool thick = true;
        for (const Run &run : runs) {
            got << run.Start;
            thick = thick && run.Length == t;
        }
        QVERIFY2(thick && got == starts, qPrintable(Show(runs)));
    }
}

// The outline is red all round, t thick, and each line runs from one edge of it to the other
// without a gap and without passing it; inside it every device pixel is painted, outside it
// none.
void OutlineIsClosed(TFiveGame &, double scale, const QImage &image) {
    const int t = PenWidth(scale);
    const QList<int> xs = LineStarts(H, Columns, scale), ys = LineStarts(V, Rows, scale);
    const QRect outer(QPoint(xs.front(), ys.front()), QPoint(xs.back() + t - 1, ys.back() + t - 1));
    const QString bad = FirstBadPixel(image, [&](int x, int y) {
        if (!outer.contains(x, y))
            return image.pixel(x, y) == Background;
        bool onLine = false;
        for (const int lineX : xs)
            onLine = onLine || (x >= lineX && x < lineX + t);
        for (const int lineY : ys)
            onLine = onLine || (y >= lineY && y < lineY + t);
        return onLine ? image.pixel(x, y) == Red : image.pixel(x, y) != Background;
    });
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
}

// Each stone is round at device resolution: a device pixel has the stone's colour exactly
// when its centre lies inside the ellipse inscribed in the stone's device bounds, which start
// after the pen pixel of the line before it. So it is symmetric, and where its edge is steep
// the edge moves at most one device pixel from one row to the next, and where it is flat, from
// one column to the next: a stone enlarged from an unscaled picture moves in steps of two at
// scale 2.
void StonesAreRound(TFiveGame &board, double scale, const QImage &image) {
    const int t = PenWidth(scale);
    for (int cx = 0; cx < Columns; ++cx)
        for (int cy = 0; cy < Rows; ++cy) {
            if (board.Cell(cx, cy) == 0)
                continue;
            const QRgb colour = board.Cell(cx, cy) == 1 ? Black : Yellow;
            const auto start = [&](int p) { return std::max(D(p, scale), D(p - 1, scale) + t); };
            const QRect bounds(
                QPoint(start(H + cx * W + 1), start(V + cy * W + 1)),
                QPoint(D(H + (cx + 1) * W - 1, scale) - 1, D(V + (cy + 1) * W - 1, scale) - 1));
            const QRect cell(
                QPoint(D(H + cx * W, scale), D(V + cy * W, scale)),
                QPoint(D(H + (cx + 1) * W, scale) + t - 1, D(V + (cy + 1) * W, scale) + t - 1));
            const double a = bounds.width() / 2.0, b = bounds.height() / 2.0;
            const double mx = bounds.left() + a, my = bounds.top() + b;
            const QString name = QString("stone %1,%2: ").arg(cx).arg(cy);
            const QString bad = FirstBadPixel(
                image,
                [&](int x, int y) {
                    const double u = (x + 0.5 - mx) / a, v = (y + 0.5 - my) / b;
                    const bool inside = bounds.contains(x, y) && u * u + v * v <= 1;
                    return (image.pixel(x, y) == colour) == inside;
                },
                cell);
            QVERIFY2(bad.isEmpty(), qPrintable(name + bad));
            const QImage stone = image.copy(bounds);
            QVERIFY2(stone.mirrored(true, false) == stone, qPrintable(name + "left and right"));
            QVERIFY2(stone.mirrored(false, true) == stone, qPrintable(name + "top and bottom"));
            for (const bool rows : {true, false}) {
                const int count = rows ? stone.height() : stone.width();
                const double middle = count / 2.0;
                QList<Run> edge;
                for (int i = 0; i < count; ++i)
                    edge << Runs(stone, rows, i, colour).front();
                for (int i = 0; i + 1 < count; ++i) {
                    const auto steep = [&](int k) {
                        return edge[k].Length / 2.0 >= std::abs(k + 0.5 - middle) + 1;
                    };
                    if (steep(i) && steep(i + 1))
                        QVERIFY2(std::abs(edge[i + 1].Start - edge[i].Start) <= 1,
                                 qPrintable(name + Show(edge)));
                }
            }
        }
}

// Cells differ by at most one device pixel: from line to line, and inside.
void CellsAreEven(TFiveGame &, double scale, const QImage &image) {
    for (const bool horizontal : {true, false}) {
        const int at = horizontal ? D(V + 6 * W + W / 2, scale) : D(H + 5 * W + W / 2, scale);
        const QList<Run> lines = Runs(image, horizontal, at, Red);
        QList<int> steps, insides;
        for (int i = 0; i + 2 < lines.size(); ++i) {
            steps << lines[i + 1].Start - lines[i].Start;
            insides << lines[i + 1].Start - lines[i].Start - lines[i].Length;
        }
        QVERIFY(!steps.isEmpty());
        for (const QList<int> &sizes : {steps, insides}) {
            const auto [low, high] = std::minmax_element(sizes.begin(), sizes.end());
            QVERIFY2(*high - *low <= 1, qPrintable(Show(lines)));
        }
        QVERIFY2(steps.contains(static_cast<int>(std::floor(W * scale))) ||
                     steps.contains(static_cast<int>(std::ceil(W * scale))),
                 qPrintable(Show(lines)));
    }
}

// Painting a part draws exactly the whole picture's pixels there, for parts whose edges fall
// inside device pixels, on boards placed as the design has it, off the top left, and reversed.
// The device pixels a part's edge cuts through may be left unpainted.
void PartialPaintMatchesFullPaint(TFiveGame &board, double scale, const QImage &) {
    struct Geometry {
        int CellWidth, HDistance, VDistance;
    };
    for (const Geometry g : {Geometry{W, H, V}, Geometry{31, -45, -70}, Geometry{-9, 300, 230}}) {
        board.SetCellWidth(g.CellWidth);
        board.SetHDistance(g.HDistance);
        board.SetVDistance(g.VDistance);
        const QImage whole = RenderScaled(board, scale);
        for (const QRect part :
             {QRect(37, 41, 60, 33), QRect(0, 0, 21, 250), QRect(250, 200, 70, 50),
              QRect(66, 66, 1, 1), QRect(101, 13, 3, 200), QRect(17, 21, 293, 2)}) {
            const QImage image = RenderScaled(board, scale, part);
            const auto device = [&](int p, bool up) {
                return static_cast<int>(up ? std::ceil(p * scale) : std::floor(p * scale));
            };
            const QRect inner(
                QPoint(device(part.left(), true), device(part.top(), true)),
                QPoint(device(part.right() + 1, false) - 1, device(part.bottom() + 1, false) - 1));
            const QRect outer(
                QPoint(device(part.left(), false), device(part.top(), false)),
                QPoint(device(part.right() + 1, true) - 1, device(part.bottom() + 1, true) - 1));
            const QString bad = FirstBadPixel(image, [&](int x, int y) {
                const QRgb got = image.pixel(x, y);
                if (inner.contains(x, y))
                    return got == whole.pixel(x, y);
                if (outer.contains(x, y))
                    return got == whole.pixel(x, y) || got == Background;
                return got == Background;
            });
            QVERIFY2(bad.isEmpty(), qPrintable(QString("cells of %1 from %2,%3, part %4,%5 %6x%7: ")
                                                   .arg(g.CellWidth)
                                                   .arg(g.HDistance)
                                                   .arg(g.VDistance)
                                                   .arg(part.x())
                                                   .arg(part.y())
                                                   .arg(part.width())
                                                   .arg(part.height()) +
                                               bad));
        }
    }
}

// At scale 1 every pixel is the picture the board drew before it drew in device pixels.
void SameAsBeforeAtScaleOne(TFiveGame &, double, const QImage &image) {
    const QImage before(":/board_scale1.png");
    QVERIFY(!before.isNull());
    QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
             before.convertToFormat(QImage::Format_RGB32));
}

} // namespace

class TestBoardDrawing : public QObject {
    Q_OBJECT
private slots:
    void emptyBoard_data();
    void emptyBoard();
    void stones_data();
    void stones();
    void accessorsRepaintOnlyOnChange_data();
    void accessorsRepaintOnlyOnChange();
    void newColoursShowAtNextPaint();
    void paintLeavesPenAndBrushAsFound();
    void autoSizeFitsGridAndMargins();
    void wideBoard();
    void partialPaintMatchesFullPaint_data();
    void partialPaintMatchesFullPaint();
    void hugeGeometryDrawsWithoutOverflow();
    void negativeSize_data();
    void negativeSize();
    void scaledBoard_data();
    void scaledBoard();
};

void TestBoardDrawing::emptyBoard_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("grid's top-left corner") << QPoint(20, 20) << Red;
    QTest::newRow("grid's right edge") << QPoint(169, 100) << Red;
    QTest::newRow("grid's bottom edge") << QPoint(100, 169) << Red;
    QTest::newRow("past the right edge") << QPoint(170, 100) << Background;
    QTest::newRow("past the bottom edge") << QPoint(100, 170) << Background;
    QTest::newRow("margin") << QPoint(10, 10) << Background;
    QTest::newRow("inner vertical line, top") << QPoint(50, 21) << Red;
    QTest::newRow("inner vertical line, bottom") << QPoint(140, 168) << Red;
    QTest::newRow("inner horizontal line, left") << QPoint(21, 80) << Red;
    QTest::newRow("inner horizontal line, right") << QPoint(168, 110) << Red;
    QTest::newRow("cell inside, left of a line") << QPoint(49, 35) << White;
    QTest::newRow("cell inside, right of a line") << QPoint(51, 35) << White;
    QTest::newRow("cell inside, below a line") << QPoint(35, 51) << White;
    QTest::newRow("last cell's inside") << QPoint(168, 168) << White;
}

void TestBoardDrawing::emptyBoard() {
    QFETCH(QPoint, at);
    QFETCH(QRgb, colour);
    TFiveGame board;
    board.resize(400, 300);
    const QImage image = Render(board);
    QCOMPARE(Hex(image.pixel(at)), Hex(colour));
}

void TestBoardDrawing::stones_data() {
    QTest::addColumn<int>("player");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("colour");
    // Cell (0, 0)'s stone is the ellipse (21, 21, 49, 49): pixels 21 to 48.
    QTest::newRow("P1 leftmost") << 1 << QPoint(0, 0) << QPoint(21, 35) << Black;
    QTest::newRow("P1 rightmost") << 1 << QPoint(0, 0) << QPoint(48, 35) << Black;
    QTest::newRow("P1 top") << 1 << QPoint(0, 0) << QPoint(35, 21) << Black;
    QTest::newRow("P1 bottom") << 1 << QPoint(0, 0) << QPoint(35, 48) << Black;
    QTest::newRow("P1 centre") << 1 << QPoint(0, 0) << QPoint(35, 35) << Black;
    QTest::newRow("P1 leaves its line") << 1 << QPoint(0, 0) << QPoint(20, 35) << Red;
    QTest::newRow("P1 leaves a white gap") << 1 << QPoint(0, 0) << QPoint(49, 35) << White;
    QTest::newRow("P1 corner is white") << 1 << QPoint(0, 0) << QPoint(22, 22) << White;
    // Cell (4, 4)'s stone is the ellipse (141, 141, 169, 169).
    QTest::newRow("P2 leftmost") << 2 << QPoint(4, 4) << QPoint(141, 155) << Yellow;
    QTest::newRow("P2 rightmost") << 2 << QPoint(4, 4) << QPoint(168, 155) << Yellow;
    QTest::newRow("P2 top") << 2 << QPoint(4, 4) << QPoint(155, 141) << Yellow;
    QTest::newRow("P2 bottom") << 2 << QPoint(4, 4) << QPoint(155, 168) << Yellow;
    QTest::newRow("P2 grid line left of it") << 2 << QPoint(4, 4) << QPoint(140, 155) << Red;
    QTest::newRow("P2 grid edge right of it") << 2 << QPoint(4, 4) << QPoint(169, 155) << Red;
}

void TestBoardDrawing::stones() {
    QFETCH(int, player);
    QFETCH(QPoint, cell);
    QFETCH(QPoint, at);
    QFETCH(QRgb, colour);
    TFiveGame board;
    board.resize(400, 300);
    if (player == 1)
        board.AddP1Chessman(cell.x(), cell.y());
    else
        board.AddP2Chessman(cell.x(), cell.y());
    QCOMPARE(Hex(Render(board).pixel(at)), Hex(colour));
}

void TestBoardDrawing::accessorsRepaintOnlyOnChange_data() {
    QTest::addColumn<std::function<void(TFiveGame &, bool)>>("write"); // bool: a new value?
    using W = std::function<void(TFiveGame &, bool)>;
    QTest::newRow("Rows") << W([](TFiveGame &b, bool n) { b.SetRows(n ? 6 : 5); });
    QTest::newRow("Columns") << W([](TFiveGame &b, bool n) { b.SetColumns(n ? 6 : 5); });
    QTest::newRow("CellWidth") << W([](TFiveGame &b, bool n) { b.SetCellWidth(n ? 31 : 30); });
    QTest::newRow("AutoSize") << W([](TFiveGame &b, bool n) { b.SetAutoSize(n); });
    QTest::newRow("LineColor") << W(
        [](TFiveGame &b, bool n) { b.SetLineColor(n ? clGreen : clRed); });
    QTest::newRow("PlayerOneColor")
        << W([](TFiveGame &b, bool n) { b.SetPlayerOneColor(n ? clWhite : clBlack); });
    QTest::newRow("PlayerTwoColor")
        << W([](TFiveGame &b, bool n) { b.SetPlayerTwoColor(n ? clRed : clYellow); });
    QTest::newRow("HDistance") << W([](TFiveGame &b, bool n) { b.SetHDistance(n ? 0 : 20); });
    QTest::newRow("VDistance") << W([](TFiveGame &b, bool n) { b.SetVDistance(n ? -5 : 20); });
}

void TestBoardDrawing::accessorsRepaintOnlyOnChange() {
    QFETCH(std::function<void(TFiveGame &, bool)>, write);
    LoggingBoard board;
    write(board, false);
    QCOMPARE(board.Log, QStringList());
    write(board, true);
    QCOMPARE(board.Log, QStringList({"repaint"}));
    write(board, true);
    QCOMPARE(board.Log, QStringList({"repaint"}));
}

void TestBoardDrawing::newColoursShowAtNextPaint() {
    TFiveGame board;
    board.resize(400, 300);
    board.AddP1Chessman(0, 0);
    board.AddP2Chessman(1, 0);
    board.SetLineColor(clGreen);
    board.SetPlayerOneColor(clYellow);
    board.SetPlayerTwoColor(clBlack);
    const QImage image = Render(board);
    QCOMPARE(Hex(image.pixel(20, 100)), Hex(Green));
    QCOMPARE(Hex(image.pixel(80, 100)), Hex(Green));
    QCOMPARE(Hex(image.pixel(35, 35)), Hex(Yellow));
    QCOMPARE(Hex(image.pixel(65, 35)), Hex(Black));
}

void TestBoardDrawing::paintLeavesPenAndBrushAsFound() {
    TFiveGame board;
    board.resize(400, 300);
    board.AddP1Chessman(0, 0);
    board.AddP2Chessman(1, 1);
    Render(board);
    QCOMPARE(board.Canvas()->Pen.Color, clBlack);
    QCOMPARE(board.Canvas()->Brush.Color, clWhite);
    board.Canvas()->Pen.Color = clGreen;
    board.Canvas()->Brush.Color = clYellow;
    const QImage image = Render(board);
    QCOMPARE(board.Canvas()->Pen.Color, clGreen);
    QCOMPARE(board.Canvas()->Brush.Color, clYellow);
    // The grid is filled with whatever brush the canvas has.
    QCOMPARE(Hex(image.pixel(100, 100)), Hex(Yellow));
}

void TestBoardDrawing::autoSizeFitsGridAndMargins() {
    TFiveGame board;
    board.resize(50, 60);
    board.SetAutoSize(true);
    Render(board);
    QCOMPARE(board.Width(), 190);
    QCOMPARE(board.Height(), 190);
    board.SetColumns(10);
    board.SetHDistance(5);
    Render(board);
    QCOMPARE(board.Width(), 310);
    QCOMPARE(board.Height(), 190);
}

void TestBoardDrawing::wideBoard() {
    TFiveGame board;
    board.resize(400, 300);
    board.SetColumns(10);
    board.AddP1Chessman(9, 0);
    const QImage image = Render(board);
    QCOMPARE(Hex(image.pixel(319, 100)), Hex(Red));        // right edge: 20 + 300 - 1
    QCOMPARE(Hex(image.pixel(320, 100)), Hex(Background)); // 300 wide
    QCOMPARE(Hex(image.pixel(100, 169)), Hex(Red));        // 150 high
    QCOMPARE(Hex(image.pixel(305, 35)), Hex(Black));       // the stone in column 9
    QCOMPARE(Hex(image.pixel(290, 35)), Hex(Red));         // the line left of column 9
}

void TestBoardDrawing::partialPaintMatchesFullPaint_data() {
    QTest::addColumn<int>("cellWidth");
    QTest::addColumn<int>("hDistance");
    QTest::addColumn<int>("vDistance");
    QTest::newRow("as designed") << 23 << 20 << 20;
    QTest::newRow("shifted off the top left") << 31 << -45 << -70;
    // Reversed cells: each stone's box lies left of and above its cell's origin, and
    // neighbouring stones overlap, so the order of drawing shows.
    QTest::newRow("negative width") << -9 << 350 << 250;
}

void TestBoardDrawing::partialPaintMatchesFullPaint() {
    QFETCH(int, cellWidth);
    QFETCH(int, hDistance);
    QFETCH(int, vDistance);
    // Painting a part of the board draws exactly the pixels of that part of the whole picture.
    TFiveGame board;
    board.resize(400, 300);
    board.SetColumns(12);
    board.SetRows(9);
    board.SetCellWidth(cellWidth);
    board.SetHDistance(hDistance);
    board.SetVDistance(vDistance);
    for (int i = 0; i < 9; ++i) {
        board.AddP1Chessman(i, i);
        board.AddP2Chessman(11 - i, i);
    }
    const QImage whole = Render(board);
    // The whole picture shows every stone whose middle is on it.
    for (int i = 0; i < 9; ++i) {
        for (const auto &[x, colour] : {std::pair{i, Black}, std::pair{11 - i, Yellow}}) {
            const QPoint middle(hDistance + x * cellWidth + cellWidth / 2,
                                vDistance + i * cellWidth + cellWidth / 2);
            if (whole.rect().contains(middle))
                QCOMPARE(Hex(whole.pixel(middle)), Hex(colour));
        }
    }
    for (const QRect part : {QRect(37, 41, 60, 33), QRect(0, 0, 21, 300), QRect(250, 200, 150, 100),
                             QRect(66, 66, 1, 1)}) {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Background);
        board.render(&image, part.topLeft(), QRegion(part), QWidget::DrawChildren);
        QCOMPARE(image.copy(part), whole.copy(part));
    }
}

void TestBoardDrawing::hugeGeometryDrawsWithoutOverflow() {
    TFiveGame board;
    board.resize(200, 200);
    // Cells 2^29 wide, the grid starting far left so that column 3's line falls on x = 10;
    // everything right of it is the inside of one huge cell.
    board.SetCellWidth(1 << 29);
    board.SetHDistance(10 - 3 * (1 << 29));
    QImage image = Render(board, QSize(200, 200));
    QCOMPARE(Hex(image.pixel(10, 100)), Hex(Red));   // column 3's left line
    QCOMPARE(Hex(image.pixel(11, 100)), Hex(White)); // inside the cell
    QCOMPARE(Hex(image.pixel(11, 20)), Hex(Red));    // the grid's top edge
    QCOMPARE(Hex(image.pixel(11, 19)), Hex(Background));
    // Centred on the picture instead, the cell holds a stone 2^29 across whose top touches
    // row 21.
    board.SetHDistance(100 - 7 * (1 << 28));
    board.AddP1Chessman(3, 0);
    image = Render(board, QSize(200, 200));
    QCOMPARE(Hex(image.pixel(100, 20)), Hex(Red));
    QCOMPARE(Hex(image.pixel(0, 21)), Hex(Black));
    QCOMPARE(Hex(image.pixel(199, 21)), Hex(Black));
    QCOMPARE(Hex(image.pixel(100, 150)), Hex(Black));
}

void TestBoardDrawing::negativeSize_data() {
    QTest::addColumn<bool>("rows"); // which size is negative: Rows, or else Columns
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("colour");
    // Columns -2: the grid's rectangle runs from x = 20 back to x = -40, its right edge on
    // x = 19; the row lines run from x = 20 leftwards; no column line, no stone.
    QTest::newRow("columns: the rectangle's near edge") << false << QPoint(19, 100) << Red;
    QTest::newRow("columns: its inside") << false << QPoint(10, 100) << White;
    QTest::newRow("columns: its top edge") << false << QPoint(10, 20) << Red;
    QTest::newRow("columns: a row line's first pixel") << false << QPoint(20, 50) << Red;
    QTest::newRow("columns: beside the rectangle") << false << QPoint(20, 100) << Background;
    QTest::newRow("columns: where the stone was") << false << QPoint(65, 65) << Background;
    // Rows -1: the rectangle runs from y = 20 up to y = -10, its bottom edge on y = 19; the
    // column lines run from y = 20 upwards.
    QTest::newRow("rows: the rectangle's near edge") << true << QPoint(100, 19) << Red;
    QTest::newRow("rows: its inside") << true << QPoint(100, 10) << White;
    QTest::newRow("rows: a column line's first pixel") << true << QPoint(50, 20) << Red;
    QTest::newRow("rows: below the rectangle") << true << QPoint(51, 20) << Background;
    QTest::newRow("rows: where the stone was") << true << QPoint(65, 65) << Background;
}

void TestBoardDrawing::negativeSize() {
    QFETCH(bool, rows);
    QFETCH(QPoint, at);
    QFETCH(QRgb, colour);
    TFiveGame board;
    board.resize(400, 300);
    board.AddP1Chessman(1, 1);
    // The size is stored, the cells keep their stones but none is addressable: the picture
    // is drawn from the stored sizes, with no stone.
    QVERIFY_THROWS_EXCEPTION(std::range_error, rows ? board.SetRows(-1) : board.SetColumns(-2));
    QCOMPARE(Hex(Render(board).pixel(at)), Hex(colour));
}

void TestBoardDrawing::scaledBoard_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<ScaledCheck>("check");
    for (const double scale : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        for (const auto &[name, check] :
             {std::pair{"lines one thickness", ScaledCheck(LinesAreOneThickness)},
              std::pair{"outline closed", ScaledCheck(OutlineIsClosed)},
              std::pair{"stones round", ScaledCheck(StonesAreRound)},
              std::pair{"cells even", ScaledCheck(CellsAreEven)},
              std::pair{"partial paint", ScaledCheck(PartialPaintMatchesFullPaint)}})
            QTest::addRow("%s at %g", name, scale) << scale << check;
    }
    QTest::newRow("same as before at 1") << 1.0 << ScaledCheck(SameAsBeforeAtScaleOne);
}

void TestBoardDrawing::scaledBoard() {
    QFETCH(double, scale);
    QFETCH(ScaledCheck, check);
    TFiveGame board;
    SetUpScaledBoard(board);
    const QImage image = RenderScaled(board, scale);
    QCOMPARE(image.size(), ScaledSize * scale);
    check(board, scale, image);
}

QTEST_MAIN(TestBoardDrawing)
#include "test_UComp_drawing.moc"
