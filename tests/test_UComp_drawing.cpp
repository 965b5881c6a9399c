// The board's picture: grid, stones, colours, repaint requests and automatic sizing, read
// back pixel by pixel from the board rendered into an image.

#include "BoardFixture.h"

#include <QImage>

#include <functional>
#include <limits>

namespace {

constexpr QRgb Background = 0xFF808080; // what the parent would show; the board never paints it
// QImage::pixel returns an opaque value for a Format_RGB32 image, so the constants carry the FF
// alpha byte; without it no comparison would match.
constexpr QRgb Red = 0xFFFF0000, White = 0xFFFFFFFF, Black = 0xFF000000, Yellow = 0xFFFFFF00,
               Green = 0xFF008000;

// Fills the image first, so that a pixel the board leaves alone still reads as Background.
// DrawChildren without DrawWindowBackground keeps the widget's own backdrop out of the picture.
// The board need not be shown for this.
QImage Render(TFiveGame &board, QSize size = QSize(400, 300)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Background);
    board.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Colours are compared as hexadecimal text so that a failed check prints readable channels instead
// of one decimal number.
QString Hex(QRgb c) {
    return QString::number(c, 16);
}

} // namespace

// Every test builds its own board, so no stone, colour or size carries over from one to the next.
// Qt Test calls a slot ending in _data first and then runs the slot of the same name once for each
// row.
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
};

// The points follow from the defaults: five cells of 30 from 20 cover pixels 20 to 169, so the
// right and bottom edges are drawn at 169 and 170 is already outside. Inner lines fall at 50, 80,
// 110 and 140.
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
    // Pixel (22, 22) lies in the stone's box but outside its curve, which tells an ellipse from a
    // filled square.
    QTest::newRow("P1 corner is white") << 1 << QPoint(0, 0) << QPoint(22, 22) << White;
    // Cell (4, 4)'s stone is the ellipse (141, 141, 169, 169).
    QTest::newRow("P2 leftmost") << 2 << QPoint(4, 4) << QPoint(141, 155) << Yellow;
    QTest::newRow("P2 rightmost") << 2 << QPoint(4, 4) << QPoint(168, 155) << Yellow;
    QTest::newRow("P2 top") << 2 << QPoint(4, 4) << QPoint(155, 141) << Yellow;
    QTest::newRow("P2 bottom") << 2 << QPoint(4, 4) << QPoint(155, 168) << Yellow;
    QTest::newRow("P2 grid line left of it") << 2 << QPoint(4, 4) << QPoint(140, 155) << Red;
    // In the last column the grid's own edge takes pixel 169, the place where cell (0, 0) shows
    // its white gap at 49.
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

// Each writer sets the default value for false and a different one for true, so the false call
// must find nothing to change. A changed default has to be changed here too.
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

// The log is not cleared between the steps: one entry after the second write proves the change
// asked for a repaint, and still one after the third proves that repeating the value did not.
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

// The stones are placed before the colours change, so the test fails if a stone keeps the colour
// it had when placed. The sampled points are the left edge, the line at 20 + 2 * 30 = 80 and the
// middles of cells 0 and 1.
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

// A paint has to put back the pen and brush it borrows for lines and stones. If a stone's colour
// stayed in the brush, the next paint would fill the grid with it.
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

// The size is the grid plus a margin on both sides: 20 + 5 * 30 + 20 = 190, then 5 + 10 * 30 + 5 =
// 310 across. The height stays at 190 because neither later change touches the vertical.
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

// Unequal columns and rows make a mix-up of the two show, which the square default board would
// hide.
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

// The whole picture is checked against the expected stones first; comparing the parts with it
// alone would also pass if both lacked the same stone.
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
    // The two diagonals never share a cell, since i = 11 - i has no whole solution, so no stone is
    // refused and each row holds one of each colour.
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
            // Shifted boards push some stones off the image, where pixel() has nothing to read:
            // with width 31 and a distance of -45, column 0's middle is at -45 + 15 = -30.
            if (whole.rect().contains(middle))
                QCOMPARE(Hex(whole.pixel(middle)), Hex(colour));
        }
    }
    // The strip 21 wide ends exactly on the designed grid's left line at 20, and the single pixel
    // at 66 = 20 + 2 * 23 is a crossing of two lines, so off-by-one clipping shows.
    for (const QRect part : {QRect(37, 41, 60, 33), QRect(0, 0, 21, 300), QRect(250, 200, 150, 100),
                             QRect(66, 66, 1, 1)}) {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Background);
        // render() puts the region's top-left corner at the given offset, so passing the same
        // corner keeps the part where it lies in the whole picture.
        board.render(&image, part.topLeft(), QRegion(part), QWidget::DrawChildren);
        QCOMPARE(image.copy(part), whole.copy(part));
    }
}

// The grid's bottom would be at 20 + 5 * 2^29 = 2684354580, more than 32 bits hold, so the drawing
// has to work out its edges in a wider type or clip them first.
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

// QTEST_MAIN supplies a main() with the QApplication that widgets need. The .moc include after it
// is required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestBoardDrawing)
#include "test_UComp_drawing.moc"
