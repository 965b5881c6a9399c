// The board's rules and its mouse: placing, turns, events and their order, the five-in-a-row
// test, clearing and resizing, and what each press on the board does.

#include "BoardFixture.h"
#include "FailingAllocator.h"

#include "platform/Errors.h"

#include <limits>
#include <new>
#include <random>
#include <vector>

namespace {

// The ends of the 32-bit range, used as cell coordinates, board sizes and distances, where a
// careless sum or difference would overflow.
constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t IntMin = std::numeric_limits<std::int32_t>::min();

// An independent answer to "does (x, y) lie on a line of five or more of v": every maximal run
// of v along every row, column and diagonal is found and measured.
bool OnLineOfFive(const std::vector<std::vector<int>> &cells, int x, int y, int v) {
    // The cells are indexed [x][y], column first, and at least one column must exist for cells[0]
    // to be read; the random games make 1 to 16.
    const int columns = static_cast<int>(cells.size());
    const int rows = static_cast<int>(cells[0].size());
    // A cell outside the grid counts as not being v, so runs begin and end at the edges without a
    // bounds check of their own.
    const auto at = [&](int cx, int cy) {
        return cx >= 0 && cy >= 0 && cx < columns && cy < rows && cells[cx][cy] == v;
    };
    // Four directions are enough: each run is followed from its first cell, and the opposite
    // directions would find the same runs again.
    const int directions[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (const auto &d : directions)
        for (int sx = 0; sx < columns; ++sx)
            for (int sy = 0; sy < rows; ++sy) {
                // A cell whose predecessor is also v lies inside a run already measured from its
                // start. Skipping it means each run is measured once, at its full length.
                if (!at(sx, sy) || at(sx - d[0], sy - d[1]))
                    continue; // not the start of a run
                int length = 0;
                bool containsMove = false;
                // The run is followed to its end and not stopped at five, so a move that is the
                // sixth stone is still found. A line of five elsewhere, left from an earlier win,
                // does not count unless (x, y) is on it.
                for (int cx = sx, cy = sy; at(cx, cy); cx += d[0], cy += d[1]) {
                    ++length;
                    containsMove |= cx == x && cy == y;
                }
                if (containsMove && length >= 5)
                    return true;
            }
    return false;
}

} // namespace

// The tests that play use BoardFixture, whose log holds repaint requests and events in the order
// they happen; Take() empties it, so each check sees just the steps since the one before. Tests
// that need no mouse or log use a bare TFiveGame.
class TestBoardRules : public QObject {
    Q_OBJECT
private slots:
    void newBoard();
    void placement_data();
    void placement();
    void placementOnTakenCell();
    void placingIsNotPlaying();
    void movesAlternateAndReport();
    void fiveInARow_data();
    void fiveInARow();
    void successHandlerDecidesWhoseLineIsTested();
    void movesWithoutHandlers();
    void restartKeepsTheTurn();
    void winDoesNotStopTheBoard();
    void resizeKeepsDropsAndRestores();
    void zeroRowsRefuseEverything();
    void negativeSizes();
    void enormousBoardPlays();
    void failedAllocationLeavesBoardPlayable();
    void presses_data();
    void presses();
    void doubleClickPlaysThenRefuses();
    void zeroCellWidthMakesNoMove();
    void hugeGeometryMapsWithoutOverflow();
    void disabledBoardIgnoresPresses();
    void randomGamesAgreeWithLineScan();
};

// The pixel positions in the other tests rest on these defaults: cell (0, 0) starts at (20, 20)
// and is 30 wide. LastPlayer names who moved last, so LpP2 on an untouched board lets player one
// open.
void TestBoardRules::newBoard() {
    TFiveGame board;
    QCOMPARE(board.Columns(), 5);
    QCOMPARE(board.Rows(), 5);
    QCOMPARE(board.CellWidth(), 30);
    QCOMPARE(board.AutoSize(), false);
    QCOMPARE(board.LineColor(), clRed);
    QCOMPARE(board.PlayerOneColor(), clBlack);
    QCOMPARE(board.PlayerTwoColor(), clYellow);
    QCOMPARE(board.HDistance(), 20);
    QCOMPARE(board.VDistance(), 20);
    QCOMPARE(board.LastPlayer(), LpP2);
    QVERIFY(!board.WinEvent());
    QVERIFY(!board.ErrorEvent());
    QVERIFY(!board.SuccessEvent());
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            QCOMPARE(board.Cell(x, y), 0);
    QVERIFY(board.Enabled());
}

// Cell (4, 9) is the mirror image of the valid (9, 4) on the board of ten columns and five rows,
// so swapped coordinates fail here although a square board would accept them.
void TestBoardRules::placement_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("placed");
    QTest::newRow("origin") << 5 << 5 << 0 << 0 << true;
    QTest::newRow("far corner") << 5 << 5 << 4 << 4 << true;
    QTest::newRow("left of grid") << 5 << 5 << -1 << 0 << false;
    QTest::newRow("above grid") << 5 << 5 << 0 << -1 << false;
    QTest::newRow("right of grid") << 5 << 5 << 5 << 0 << false;
    QTest::newRow("below grid") << 5 << 5 << 0 << 5 << false;
    QTest::newRow("wide: last cell") << 10 << 5 << 9 << 4 << true;
    QTest::newRow("wide: rows are short") << 10 << 5 << 4 << 9 << false;
    QTest::newRow("extreme coordinates") << 5 << 5 << IntMax << IntMin << false;
    QTest::newRow("lowest coordinates") << 5 << 5 << IntMin << IntMin << false;
    QTest::newRow("no rows") << 5 << 0 << 0 << 0 << false;
    QTest::newRow("no columns") << 0 << 5 << 0 << 0 << false;
}

// Player two gets a board of his own because the first one's cell is taken by then. Cell() must
// answer 0 for coordinates off the grid, the extreme ones included, instead of reading there.
void TestBoardRules::placement() {
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, placed);
    TFiveGame board;
    board.SetColumns(columns);
    board.SetRows(rows);
    QCOMPARE(board.AddP1Chessman(x, y), placed);
    QCOMPARE(board.Cell(x, y), placed ? 1 : 0);
    TFiveGame other;
    other.SetColumns(columns);
    other.SetRows(rows);
    QCOMPARE(other.AddP2Chessman(x, y), placed);
    QCOMPARE(other.Cell(x, y), placed ? 2 : 0);
}

// A taken cell refuses both players, its own included, and a refusal leaves the first stone in
// place.
void TestBoardRules::placementOnTakenCell() {
    TFiveGame board;
    QVERIFY(board.AddP1Chessman(0, 0));
    QVERIFY(!board.AddP1Chessman(0, 0));
    QVERIFY(!board.AddP2Chessman(0, 0));
    QCOMPARE(board.Cell(0, 0), 1);
}

void TestBoardRules::placingIsNotPlaying() {
    BoardFixture f;
    // Five in a row placed directly: no test, no turn change, no event, no repaint request.
    for (int x = 0; x < 5; ++x)
        QVERIFY(f.Board.AddP1Chessman(x, 0));
    QCOMPARE(f.Take(), QStringList());
    QCOMPARE(f.Board.LastPlayer(), LpP2);
}

// The repaint request comes before the success event, and by then the turn has passed: LastPlayer
// already names the player who has just moved. A refused press asks for no repaint and changes no
// turn.
void TestBoardRules::movesAlternateAndReport() {
    BoardFixture f;
    f.Move(0, 0);
    QCOMPARE(f.Take(), QStringList({"repaint", "success P1"}));
    QCOMPARE(f.Board.Cell(0, 0), 1);
    QCOMPARE(f.Board.LastPlayer(), LpP1);
    f.Move(1, 0);
    QCOMPARE(f.Take(), QStringList({"repaint", "success P2"}));
    QCOMPARE(f.Board.Cell(1, 0), 2);
    // Player one on player two's stone: refused, reported with the unchanged last mover,
    // and player one is still to move.
    f.Move(1, 0);
    QCOMPARE(f.Take(), QStringList({"error P2"}));
    QCOMPARE(f.Board.Cell(1, 0), 2);
    QCOMPARE(f.Board.LastPlayer(), LpP2);
    f.Move(2, 0);
    QCOMPARE(f.Take(), QStringList({"repaint", "success P1"}));
    QCOMPARE(f.Board.Cell(2, 0), 1);
}

void TestBoardRules::fiveInARow_data() {
    // Player one moves at '*'.
    QTest::addColumn<QStringList>("art");
    QTest::addColumn<bool>("wins");
    // Each string is a row and the board takes the size of the drawing, so these lines are tested
    // on a board one row high, where any look above or below falls off the grid.
    QTest::newRow("filling the gap") << QStringList{"xx*xx"} << true;
    QTest::newRow("at the start") << QStringList{"*xxxx"} << true;
    QTest::newRow("at the end") << QStringList{"xxxx*"} << true;
    QTest::newRow("four only") << QStringList{"xxx*."} << false;
    QTest::newRow("fifth beyond a gap") << QStringList{"xx*x.x"} << false;
    QTest::newRow("fifth beyond an opponent") << QStringList{"xx*xox"} << false;
    // The board is just four columns wide, so the count must stop at the edge and not run on into
    // another row.
    QTest::newRow("four against the edge") << QStringList{"xx*x"} << false;
    // Joining two and three stones makes six, which wins too: five is the least, not the exact
    // length.
    QTest::newRow("six: two and three joined") << QStringList{"xx*xxx"} << true;
    QTest::newRow("opponent's line") << QStringList{"oo*oo"} << false;
    QTest::newRow("vertical") << QStringList{"x", "x", "*", "x", "x"} << true;
    QTest::newRow("vertical four") << QStringList{".", "x", "*", "x", "x"} << false;
    QTest::newRow("diagonal down, corner to corner")
        << QStringList{"x....", ".x...", "..*..", "...x.", "....x"} << true;
    QTest::newRow("diagonal down, ending in the corner")
        << QStringList{"x....", ".x...", "..x..", "...x.", "....*"} << true;
    QTest::newRow("diagonal up, corner to corner")
        << QStringList{"....x", "...x.", "..*..", ".x...", "x...."} << true;
    QTest::newRow("diagonal up, starting in the corner")
        << QStringList{"....x", "...x.", "..x..", ".x...", "*...."} << true;
    QTest::newRow("diagonal up, four")
        << QStringList{".....", "...x.", "..*..", ".x...", "x...."} << false;
    // Row, column and both diagonals each hold exactly four with the new stone. Adding the
    // directions together, or counting a part of one twice, would report a win here.
    QTest::newRow("four in every direction")
        << QStringList{"..x.x..", ".xxx...", "xx*x...", ".xxx...", "....x.."} << false;
    QTest::newRow("ten wide, along the row")
        << QStringList{"..........", "....xx*xx.", "..........", "..........", ".........."}
        << true;
    // Column 3 is full from top to bottom, but with four rows that is four stones.
    QTest::newRow("ten wide, short column")
        << QStringList{"...x......", "...x......", "...*......", "...x......"} << false;
}

// The stones are placed directly, which changes no turn, so naming player two as the last mover
// makes player one's press at '*' the move under test. A win is logged after the success event,
// not in its place.
void TestBoardRules::fiveInARow() {
    QFETCH(QStringList, art);
    QFETCH(bool, wins);
    BoardFixture f;
    const QPoint move = f.Setup(art);
    f.Board.SetLastPlayer(LpP2);
    f.Move(move.x(), move.y());
    QStringList expected{"repaint", "success P1"};
    if (wins)
        expected << "win P1";
    QCOMPARE(f.Take(), expected);
}

void TestBoardRules::successHandlerDecidesWhoseLineIsTested() {
    BoardFixture f;
    const QPoint move = f.Setup({"oo*oo"});
    f.Board.SetLastPlayer(LpP2);
    // A handler that hands the turn back: the line is then tested for player two's stones,
    // around player one's new stone, and the win is reported for player two.
    f.Board.SetSuccessEvent([&](TObject *, TLastPlayer p) {
        // This handler replaces the fixture's own, so it has to write the success entry itself for
        // the log to be complete.
        f.Board.Log << "success " + SideName(p);
        f.Board.SetLastPlayer(LpP2);
    });
    f.Move(move.x(), move.y());
    QCOMPARE(f.Take(), QStringList({"repaint", "success P1", "win P2"}));
    // The cell still holds player one's stone: the win came from player two's four stones at
    // columns 0, 1, 3 and 4 with the pressed cell counted as the fifth.
    QCOMPARE(f.Board.Cell(move.x(), move.y()), 1);
}

// With no handlers set, player one fills row 0 and player two row 1. Both complete five, so
// accepted, winning and refused presses all have to cope with an empty handler.
void TestBoardRules::movesWithoutHandlers() {
    BoardFixture f(false);
    for (int x = 0; x < 5; ++x) {
        f.Move(x, 0);
        f.Move(x, 1);
    }
    f.Move(0, 0); // refused, silently
    for (int x = 0; x < 5; ++x) {
        QCOMPARE(f.Board.Cell(x, 0), 1);
        QCOMPARE(f.Board.Cell(x, 1), 2);
    }
    QCOMPARE(f.Board.LastPlayer(), LpP2);
}

// Clearing the board asks for one repaint and leaves LastPlayer alone. Player one made the winning
// move, so player two opens the next game.
void TestBoardRules::restartKeepsTheTurn() {
    BoardFixture f;
    f.Setup({"xx*xx", ".....", "ooo.o"});
    f.Board.SetLastPlayer(LpP2);
    f.Move(2, 0);
    QCOMPARE(f.Take().last(), QString("win P1"));
    f.Board.ReStart();
    QCOMPARE(f.Take(), QStringList({"repaint"}));
    QCOMPARE(f.StoneCount(), 0);
    QCOMPARE(f.Board.LastPlayer(), LpP1);
    f.Move(3, 2); // player two opens the next game
    QCOMPARE(f.Board.Cell(3, 2), 2);
}

// A win is only reported: the board takes the next press as usual, so a program that wants the
// game to end there must see to it when the event comes.
void TestBoardRules::winDoesNotStopTheBoard() {
    BoardFixture f;
    f.Setup({"xx*xx", "....."});
    f.Board.SetLastPlayer(LpP2);
    f.Move(2, 0);
    QCOMPARE(f.Take().last(), QString("win P1"));
    f.Move(0, 1);
    QCOMPARE(f.Take(), QStringList({"repaint", "success P2"}));
}

void TestBoardRules::resizeKeepsDropsAndRestores() {
    BoardFixture f;
    f.Board.AddP1Chessman(4, 4);
    f.Board.AddP2Chessman(1, 1);
    // Four columns leave 0 to 3, so the stone at (4, 4) goes while the one at (1, 1) stays;
    // growing back brings empty cells, not the old stone.
    f.Board.SetColumns(4);
    QCOMPARE(f.Take(), QStringList({"repaint"}));
    QCOMPARE(f.Board.AddP1Chessman(4, 4), false); // outside now
    f.Board.SetColumns(5);
    QCOMPARE(f.Board.Cell(4, 4), 0); // dropped for good
    QCOMPARE(f.Board.Cell(1, 1), 2);
    f.Board.SetRows(2);
    f.Board.SetRows(9);
    QCOMPARE(f.Board.Cell(1, 1), 2);
    // Row 8 is the last of nine, so this proves the added rows can be used.
    QVERIFY(f.Board.AddP1Chessman(4, 8));
    QCOMPARE(f.Board.LastPlayer(), LpP2);
    f.Take();
    // Writing the current size changes nothing and asks for no repaint.
    f.Board.SetRows(9);
    f.Board.SetColumns(5);
    QCOMPARE(f.Take(), QStringList());
}

// With no rows the grid's top and bottom edges coincide at y = 20. A press there still counts as
// on the grid but finds no cell, hence an error naming the last mover, player two, and no move.
void TestBoardRules::zeroRowsRefuseEverything() {
    BoardFixture f;
    f.Board.SetRows(0);
    f.Take();
    QVERIFY(!f.Board.AddP1Chessman(0, 0));
    f.Press(QPoint(20, 20)); // the only row edge left is the top line
    QCOMPARE(f.Take(), QStringList({"error P2"}));
    f.Board.ReStart();
    QCOMPARE(f.Board.LastPlayer(), LpP2);
}

// A failing resize still stores the new number, so Rows() reads -1 afterwards, while the stones
// are kept aside untouched until both sizes are valid again.
void TestBoardRules::negativeSizes() {
    BoardFixture f;
    f.Board.AddP1Chessman(1, 1);
    f.Board.AddP2Chessman(4, 4);
    f.Take();
    try {
        f.Board.SetRows(-1);
        QFAIL("a negative size must fail");
    } catch (const ERangeError &error) {
        QCOMPARE(QString(error.what()), QString("Range check error"));
    }
    QCOMPARE(f.Board.Rows(), -1);
    QCOMPARE(f.Take(), QStringList()); // the failure comes before the repaint request
    QVERIFY(!f.Board.AddP1Chessman(0, 0));
    QVERIFY(!f.Board.AddP2Chessman(2, 2));
    f.Board.ReStart(); // clears nothing while no row exists
    QImage image(200, 200, QImage::Format_RGB32);
    f.Board.render(&image); // paints without cells
    // A negative column count makes every resize fail, even one to a good row count.
    QVERIFY_THROWS_EXCEPTION(ERangeError, f.Board.SetColumns(-3));
    // The row count becomes 7 although the call throws, because the columns are still -3. The next
    // SetColumns(5) then builds a board of 5 by 7, and both early stones are back on it.
    QVERIFY_THROWS_EXCEPTION(ERangeError, f.Board.SetRows(7));
    QCOMPARE(f.Board.Rows(), 7);
    f.Board.SetColumns(5);
    QCOMPARE(f.Board.Cell(1, 1), 1);
    QCOMPARE(f.Board.Cell(4, 4), 2);
    QVERIFY(f.Board.AddP1Chessman(0, 6));
    f.Take();
    f.Move(2, 2);
    QCOMPARE(f.Take(), QStringList({"repaint", "success P1"}));
}

// A grid of (2^31 - 1) by (2^31 - 1) cells cannot have memory for each cell, so storing, painting
// and clearing must cost by the stones or the visible part, not by the size of the grid.
void TestBoardRules::enormousBoardPlays() {
    BoardFixture f;
    f.Board.AddP1Chessman(1, 1);
    f.Board.SetColumns(IntMax);
    f.Board.SetRows(IntMax);
    QCOMPARE(f.Board.Cell(1, 1), 1);
    f.Take();
    // One-pixel cells shifted so that the far corner cell is the pixel (100, 100).
    f.Board.SetCellWidth(1);
    // Cell IntMax - 1 then starts at 101 - IntMax + (IntMax - 1) = 100. The sum has to be ordered
    // or widened so that no step leaves the 32-bit range.
    f.Board.SetHDistance(101 - IntMax);
    f.Board.SetVDistance(101 - IntMax);
    f.Take();
    // Five along the far bottom edge, ending in the far corner.
    for (std::int32_t x = IntMax - 5; x < IntMax - 1; ++x)
        QVERIFY(f.Board.AddP1Chessman(x, IntMax - 1));
    // The loop placed four stones, at IntMax - 5 to IntMax - 2; this press adds the fifth at
    // IntMax - 1. Looking for a sixth beyond it must not overflow the coordinate.
    f.Press(QPoint(100, 100));
    QCOMPARE(f.Take(), QStringList({"repaint", "success P1", "win P1"}));
    QCOMPARE(f.Board.Cell(IntMax - 1, IntMax - 1), 1);
    f.Press(QPoint(101, 100)); // the far edge: column 2^31 - 1, which does not exist
    QCOMPARE(f.Take(), QStringList({"error P1"}));
    QImage image(726, 563, QImage::Format_RGB32);
    f.Board.render(&image);
    f.Board.ReStart();
    QCOMPARE(f.Board.Cell(IntMax - 1, IntMax - 1), 0);
    QCOMPARE(f.Board.Cell(1, 1), 0);
}

// An allocation that fails while a stone is placed must leave the board as it was: the cell empty,
// the other stone kept and the turn unchanged, so that a later press on the same cell succeeds.
void TestBoardRules::failedAllocationLeavesBoardPlayable() {
    BoardFixture f;
    f.Board.AddP1Chessman(0, 0);
    bool threw = false;
    try {
        // Its scope ends with the try block, before the checks, which need memory themselves.
        FailingAllocations failing;
        f.Board.AddP2Chessman(1, 1);
    } catch (const std::bad_alloc &) {
        threw = true;
    }
    // The flag is checked out here because a check inside the catch block would be skipped, and
    // the test would pass, if nothing were thrown.
    QVERIFY(threw);
    QCOMPARE(f.Board.Cell(1, 1), 0);
    QCOMPARE(f.Board.Cell(0, 0), 1);
    f.Take();
    f.Move(1, 1);
    QCOMPARE(f.Take(), QStringList({"repaint", "success P1"}));
    QCOMPARE(f.Board.Cell(1, 1), 1);
}

// A pixel on a line belongs to the cell right of or below it: (49 - 20) / 30 = 0, but (50 - 20) /
// 30 = 1. The far edge at 20 + 150 = 170 still counts as on the grid and gives column 5, which
// does not exist, hence an error; 171 is outside and ignored.
void TestBoardRules::presses_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("outcome"); // "x,y" the cell played, "error", or "none"
    const int left = Qt::LeftButton;
    QTest::newRow("grid corner") << 5 << QPoint(20, 20) << left << "0,0";
    QTest::newRow("last pixel of first cell") << 5 << QPoint(49, 49) << left << "0,0";
    QTest::newRow("crossing of inner lines") << 5 << QPoint(50, 50) << left << "1,1";
    QTest::newRow("on an inner vertical line") << 5 << QPoint(80, 25) << left << "2,0";
    QTest::newRow("on an inner horizontal line") << 5 << QPoint(25, 140) << left << "0,4";
    QTest::newRow("last cell") << 5 << QPoint(169, 169) << left << "4,4";
    QTest::newRow("left of grid") << 5 << QPoint(19, 100) << left << "none";
    QTest::newRow("above grid") << 5 << QPoint(100, 19) << left << "none";
    QTest::newRow("right of grid") << 5 << QPoint(171, 100) << left << "none";
    QTest::newRow("below grid") << 5 << QPoint(100, 171) << left << "none";
    QTest::newRow("on the right edge") << 5 << QPoint(170, 100) << left << "error";
    QTest::newRow("on the bottom edge") << 5 << QPoint(100, 170) << left << "error";
    QTest::newRow("on the far corner") << 5 << QPoint(170, 170) << left << "error";
    QTest::newRow("right button") << 5 << QPoint(35, 35) << int(Qt::RightButton) << "none";
    QTest::newRow("middle button") << 5 << QPoint(35, 35) << int(Qt::MiddleButton) << "none";
    QTest::newRow("wide: last column") << 10 << QPoint(305, 30) << left << "9,0";
    // Ten columns move the far edge to 20 + 300 = 320.
    QTest::newRow("wide: right edge") << 10 << QPoint(320, 30) << left << "error";
    QTest::newRow("wide: past the edge") << 10 << QPoint(321, 30) << left << "none";
}

void TestBoardRules::presses() {
    QFETCH(int, columns);
    QFETCH(QPoint, at);
    QFETCH(int, button);
    QFETCH(QString, outcome);
    BoardFixture f;
    f.Board.SetColumns(columns);
    f.Take();
    f.Press(at, static_cast<Qt::MouseButton>(button));
    const QStringList log = f.Take();
    if (outcome == "none") {
        QCOMPARE(log, QStringList());
    } else if (outcome == "error") {
        // Nobody has moved yet, so the refusal names player two, the last mover of a new board.
        QCOMPARE(log, QStringList({"error P2"}));
    } else {
        QCOMPARE(log, QStringList({"repaint", "success P1"}));
        const QStringList xy = outcome.split(',');
        QCOMPARE(f.Board.Cell(xy[0].toInt(), xy[1].toInt()), 1);
        // Counting all stones shows that the press filled the expected cell and no other.
        QCOMPARE(f.StoneCount(), 1);
    }
}

void TestBoardRules::doubleClickPlaysThenRefuses() {
    BoardFixture f;
    // What the window system delivers for a double-click: a press and release, then the
    // second press as a double-click event.
    QTest::mouseClick(&f.Board, Qt::LeftButton, {}, QPoint(35, 35));
    QTest::mouseDClick(&f.Board, Qt::LeftButton, {}, QPoint(35, 35));
    // The second press counts as player two's attempt on a taken cell; the error names player one,
    // who moved last, and the turn stays with player two.
    QCOMPARE(f.Take(), QStringList({"repaint", "success P1", "error P1"}));
    QCOMPARE(f.Board.Cell(0, 0), 1);
    QCOMPARE(f.Board.LastPlayer(), LpP1);
}

// A cell width of zero would be a divisor when a point is turned into a column. The press must end
// without a move, and without the error event that a board with no rows gives.
void TestBoardRules::zeroCellWidthMakesNoMove() {
    BoardFixture f;
    f.Board.SetCellWidth(0);
    f.Take();
    f.Press(QPoint(20, 20)); // the one point inside the empty grid
    f.Press(QPoint(21, 20));
    QCOMPARE(f.Take(), QStringList());
}

void TestBoardRules::hugeGeometryMapsWithoutOverflow() {
    BoardFixture f;
    // Cells 2^29 wide; column 3 starts at x = 10, and the grid's far edges lie beyond what
    // 32 bits can hold.
    f.Board.SetCellWidth(1 << 29);
    f.Board.SetHDistance(10 - 3 * (1 << 29));
    f.Board.SetVDistance(IntMin);
    f.Take();
    // Column (15 - 10 + 3 * 2^29) / 2^29 = 3. The row needs 100 + 2^31 on the way, which is more
    // than 32 bits hold, so the subtraction must be done in a wider type.
    f.Press(QPoint(15, 100));
    QCOMPARE(f.Take(), QStringList({"repaint", "success P1"}));
    QCOMPARE(f.Board.Cell(3, 4), 1); // row (100 + 2^31) / 2^29 = 4
    // Pixel 9 is just left of column 3's line at 10, so it belongs to column 2, and the stone is
    // player two's because the turn has passed.
    f.Press(QPoint(9, 100));
    QCOMPARE(f.Board.Cell(2, 4), 2);
}

// A press on a disabled board must not use up the turn either: once enabled again, the same cell
// is free and player one still opens.
void TestBoardRules::disabledBoardIgnoresPresses() {
    BoardFixture f;
    f.Board.SetEnabled(false);
    f.Move(0, 0);
    QCOMPARE(f.Take(), QStringList());
    f.Board.SetEnabled(true);
    f.Move(0, 0);
    QCOMPARE(f.Take(), QStringList({"repaint", "success P1"}));
}

// Plays random presses on boards of random size beside a plain model, and compares the log after
// each press with what the model and OnLineOfFive expect.
void TestBoardRules::randomGamesAgreeWithLineScan() {
    BoardFixture f;
    // Sixteen cells of 8 end at 20 + 128 = 148, so the largest board fits the 400 by 300 widget
    // and every press can land on it.
    f.Board.SetCellWidth(8);
    for (unsigned seed = 1; seed <= 150; ++seed) {
        std::mt19937 random(seed);
        const int columns = std::uniform_int_distribution(1, 16)(random);
        const int rows = std::uniform_int_distribution(1, 16)(random);
        f.Board.SetRows(rows);
        f.Board.SetColumns(columns);
        // Resizing keeps the stones that still fit, so the board must be cleared before it can
        // match the empty model. Clearing keeps the turn, which is why the opener is then set at
        // random.
        f.Board.ReStart();
        f.Board.SetLastPlayer(random() % 2 ? LpP1 : LpP2);
        f.Take();
        std::vector<std::vector<int>> model(columns, std::vector<int>(rows, 0));
        // Twice as many presses as cells means that at least half of them hit a taken cell, so
        // refusals are tested as well as moves.
        const int presses = columns * rows * 2;
        for (int i = 0; i < presses; ++i) {
            const int x = std::uniform_int_distribution(0, columns - 1)(random);
            const int y = std::uniform_int_distribution(0, rows - 1)(random);
            // Read before the press, because a move changes it: an error names this player, a
            // success the other one.
            const TLastPlayer before = f.Board.LastPlayer();
            f.Move(x, y);
            QStringList expected;
            if (model[x][y] != 0) {
                expected << "error " + SideName(before);
            } else {
                const TLastPlayer mover = before == LpP1 ? LpP2 : LpP1;
                // The enumerators count from 0 and the cells from 1, so mover + 1 is the stone's
                // value. The model takes the stone before the line scan, which has to find it
                // there.
                model[x][y] = mover + 1;
                expected << "repaint"
                         << "success " + SideName(mover);
                if (OnLineOfFive(model, x, y, mover + 1))
                    expected << "win " + SideName(mover);
            }
            const QStringList log = f.Take();
            if (log != expected)
                QFAIL(qPrintable(QString("seed %1, %2x%3, press %4 at (%5,%6): got [%7], want [%8]")
                                     .arg(seed)
                                     .arg(columns)
                                     .arg(rows)
                                     .arg(i)
                                     .arg(x)
                                     .arg(y)
                                     .arg(log.join(", "), expected.join(", "))));
        }
        // The log cannot show a stone that landed in the wrong cell, so the whole board is
        // compared at the end of each game.
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y)
                QCOMPARE(f.Board.Cell(x, y), model[x][y]);
    }
}

// The QApplication that this main() creates must exist before a fixture builds its board, since a
// widget cannot be made without one.
QTEST_MAIN(TestBoardRules)
#include "test_UComp_rules.moc"
