// The board's rules and its mouse: placing, turns, events and their order, the five-in-a-row
// test, clearing and resizing, and what each press on the board does.

#include "BoardFixture.h"
#include "FailingAllocator.h"
#include "RulesModel.h"

#include "platform/Errors.h"

#include <limits>
#include <new>
#include <random>
#include <stdexcept>

namespace {

// Sizes, coordinates and pixel offsets are tested at both ends of the 32-bit range, where a sum or
// product done in 32 bits would overflow.
constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t IntMin = std::numeric_limits<std::int32_t>::min();

// One write of Rows or Columns and what must follow it: whether it raises the range error,
// whether it asks for a repaint, and what cells (1, 1) and (4, 4) then read (they hold
// player one's and player two's stones before the first write).
struct SizeWrite {
    // True writes Rows, false writes Columns.
    bool Rows;
    std::int32_t Value;
    bool Throws;
    bool Repaints;
    // A read of 0 means either that the stone is gone or that the cell cannot be addressed at the
    // moment; a later write in the same list tells the two apart.
    int At11;
    int At44;
};

// How a press ends: no move at all, a refused move, or a stone on a cell.
enum class Outcome { Nothing, Refused, Played };

} // namespace

// Lets QVariant carry the types, which addColumn and QFETCH need. The macro has to stand at
// namespace scope, after the types are complete.
Q_DECLARE_METATYPE(QList<SizeWrite>)
Q_DECLARE_METATYPE(Outcome)

class TestBoardRules : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the private slots in this order, and a slot ending in _data fills the table for
    // the slot it is named after. Each slot builds its own board, so none depends on an earlier
    // one.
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
    void handlerErrorsReachTheCaller();
    void restartKeepsTheTurn();
    void winDoesNotStopTheBoard();
    void resizeKeepsDropsAndRestores();
    void zeroRowsRefuseEverything();
    void sizeWrites_data();
    void sizeWrites();
    void negativeSizeRefusesEveryCell();
    void enormousBoardPlays();
    void failedAllocationLeavesBoardPlayable();
    void presses_data();
    void presses();
    void doubleClickPlaysThenRefuses();
    void zeroCellWidthMakesNoMove();
    void hugeGeometryMapsWithoutOverflow();
    void disabledBoardIgnoresPresses();
    void randomGamesAgreeWithTheModel();
};

// Pins the defaults that later cases count on without setting them: a 5 by 5 grid, cells 30 wide
// and an offset of 20.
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
    // LastPlayer names who moved last, not who is next, so a new board with LpP2 lets player one
    // open.
    QCOMPARE(board.LastPlayer(), LpP2);
    QVERIFY(!board.WinEvent());
    QVERIFY(!board.ErrorEvent());
    QVERIFY(!board.SuccessEvent());
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            QCOMPARE(board.Cell(x, y), 0);
    QVERIFY(board.Enabled());
}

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
    // A grid that is not square shows up swapped axes: with 10 columns and 5 rows, (9, 4) is the
    // last cell, while (4, 9) would pass only if x and y were exchanged.
    QTest::newRow("wide: last cell") << 10 << 5 << 9 << 4 << true;
    QTest::newRow("wide: rows are short") << 10 << 5 << 4 << 9 << false;
    QTest::newRow("extreme coordinates") << 5 << 5 << IntMax << IntMin << false;
    QTest::newRow("lowest coordinates") << 5 << 5 << IntMin << IntMin << false;
    // With one size at zero there is no cell at all, so even the origin is refused.
    QTest::newRow("no rows") << 5 << 0 << 0 << 0 << false;
    QTest::newRow("no columns") << 0 << 5 << 0 << 0 << false;
}

// Each player gets a separate board, because the first placement would take the cell and the
// second would then be refused for that reason instead.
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
    // A cell outside the grid reads 0 like an empty one, so the read after a refused placement
    // needs no bounds check.
    QCOMPARE(board.Cell(x, y), placed ? 1 : 0);
    TFiveGame other;
    other.SetColumns(columns);
    other.SetRows(rows);
    QCOMPARE(other.AddP2Chessman(x, y), placed);
    QCOMPARE(other.Cell(x, y), placed ? 2 : 0);
}

// A taken cell refuses both players, its owner included, and keeps the first stone.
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
    // Take returns the entries logged since the previous Take, so each check sees just the steps
    // after the last one.
    QCOMPARE(f.Take(), QStringList());
    QCOMPARE(f.Board.LastPlayer(), LpP2);
}

void TestBoardRules::movesAlternateAndReport() {
    BoardFixture f;
    f.Move(0, 0);
    // The order matters as much as the content: the repaint request comes before the success
    // event, which names the player who has just moved.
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
    // The refused press did not use up the turn: the last mover is still player two, so this stone
    // is player one's.
    f.Move(2, 0);
    QCOMPARE(f.Take(), QStringList({"repaint", "success P1"}));
    QCOMPARE(f.Board.Cell(2, 0), 1);
}

void TestBoardRules::fiveInARow_data() {
    // Player one moves at '*'.
    QTest::addColumn<QStringList>("art");
    // The number of stones in line is not enough; they have to be joined to the new stone without
    // a break.
    QTest::addColumn<bool>("wins");
    QTest::newRow("filling the gap") << QStringList{"xx*xx"} << true;
    QTest::newRow("at the start") << QStringList{"*xxxx"} << true;
    QTest::newRow("at the end") << QStringList{"xxxx*"} << true;
    QTest::newRow("four only") << QStringList{"xxx*."} << false;
    // Five stones stand in the row after the move, but the run through the new one covers columns
    // 0 to 3 and stops at the gap in column 4.
    QTest::newRow("fifth beyond a gap") << QStringList{"xx*x.x"} << false;
    QTest::newRow("fifth beyond an opponent") << QStringList{"xx*xox"} << false;
    QTest::newRow("four against the edge") << QStringList{"xx*x"} << false;
    // A run longer than five also wins: columns 0 and 1, the new stone at 2, then 3 to 5 make six.
    QTest::newRow("six: two and three joined") << QStringList{"xx*xxx"} << true;
    // Player one's stone lands between four of player two's. The line is tested for the mover,
    // whose run here is one stone long.
    QTest::newRow("opponent's line") << QStringList{"oo*oo"} << false;
    QTest::newRow("vertical") << QStringList{"x", "x", "*", "x", "x"} << true;
    QTest::newRow("vertical four") << QStringList{".", "x", "*", "x", "x"} << false;
    QTest::newRow("diagonal down, corner to corner")
        << QStringList{"x....", ".x...", "..*..", "...x.", "....x"} << true;
    // The new stone is the end of the line, so all four others must be found on one side of it,
    // and the search in the other direction starts at the board's corner.
    QTest::newRow("diagonal down, ending in the corner")
        << QStringList{"x....", ".x...", "..x..", "...x.", "....*"} << true;
    QTest::newRow("diagonal up, corner to corner")
        << QStringList{"....x", "...x.", "..*..", ".x...", "x...."} << true;
    QTest::newRow("diagonal up, starting in the corner")
        << QStringList{"....x", "...x.", "..x..", ".x...", "*...."} << true;
    QTest::newRow("diagonal up, four")
        << QStringList{".....", "...x.", "..*..", ".x...", "x...."} << false;
    // The new stone at (2, 2) has exactly three neighbours joined to it along the row, the column
    // and each diagonal. That makes four in each direction, so a count that carried over from one
    // direction to the next would report a false win.
    QTest::newRow("four in every direction")
        << QStringList{"..x.x..", ".xxx...", "xx*x...", ".xxx...", "....x.."} << false;
    // The run covers columns 4 to 8, beyond the width of a default board, and so depends on the
    // column limit being 10.
    QTest::newRow("ten wide, along the row")
        << QStringList{"..........", "....xx*xx.", "..........", "..........", ".........."}
        << true;
    // The column has only four cells, all player one's after the move. The vertical search has to
    // stop at the row limit of 4, not at the column limit of 10.
    QTest::newRow("ten wide, short column")
        << QStringList{"...x......", "...x......", "...*......", "...x......"} << false;
}

void TestBoardRules::fiveInARow() {
    QFETCH(QStringList, art);
    QFETCH(bool, wins);
    BoardFixture f;
    const QPoint move = f.Setup(art);
    // Marks player two as the last mover, so that the stone at '*' is player one's.
    f.Board.SetLastPlayer(LpP2);
    f.Move(move.x(), move.y());
    // The win is reported after the success event, because the five-in-a-row test runs once the
    // success handler has returned.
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
        f.Board.Log << EventEntry("success", p);
        // From here the test looks for player two's stones: two to the left and two to the right,
        // plus the played cell, which counts as one although it holds player one's stone. That
        // gives 2 + 1 + 2 = 5.
        f.Board.SetLastPlayer(LpP2);
    });
    f.Move(move.x(), move.y());
    QCOMPARE(f.Take(), QStringList({"repaint", "success P1", "win P2"}));
    QCOMPARE(f.Board.Cell(move.x(), move.y()), 1);
}

void TestBoardRules::movesWithoutHandlers() {
    // False leaves the board without event handlers. The moves below complete a line of five for
    // each player, in rows 0 and 1, so success, win and refusal all occur with nobody to call.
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
    // Ten moves were played, the last by player two, and the refused eleventh did not change the
    // turn.
    QCOMPARE(f.Board.LastPlayer(), LpP2);
}

void TestBoardRules::handlerErrorsReachTheCaller() {
    BoardFixture f;
    const QPoint move = f.Setup({"xx*xx"});
    f.Board.SetLastPlayer(LpP2);
    f.Board.SetSuccessEvent([&](TObject *, TLastPlayer p) {
        f.Board.Log << EventEntry("success", p);
        throw std::runtime_error("handler failed");
    });
    // The board catches nothing: the error ends the move step after the placement and the
    // turn change, before the five-in-a-row test could raise the win.
    const QPoint at = CellCentre(f.Board, move.x(), move.y());
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, f.Board.MouseDown(mbLeft, at.x(), at.y()));
    QCOMPARE(f.Take(), QStringList({"repaint", "success P1"}));
    QCOMPARE(f.Board.Cell(move.x(), move.y()), 1);
    QCOMPARE(f.Board.LastPlayer(), LpP1);
    // A refusal handler's error goes the same way.
    f.Board.SetErrorEvent([](TObject *, TLastPlayer) { throw std::logic_error("refused"); });
    // The same point now holds a stone, so this press takes the refusal path; the turn stays with
    // player one as last mover.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, f.Board.MouseDown(mbLeft, at.x(), at.y()));
    QCOMPARE(f.Board.LastPlayer(), LpP1);
}

void TestBoardRules::restartKeepsTheTurn() {
    BoardFixture f;
    f.Setup({"xx*xx", ".....", "ooo.o"});
    f.Board.SetLastPlayer(LpP2);
    f.Move(2, 0);
    // Take also empties the log here, which leaves the repaint of ReStart as the only entry for
    // the next check.
    QCOMPARE(f.Take().last(), QString("win P1"));
    f.Board.ReStart();
    QCOMPARE(f.Take(), QStringList({"repaint"}));
    QCOMPARE(f.StoneCount(), 0);
    // ReStart clears the stones but not LastPlayer: the winner moved last, so the other player
    // opens.
    QCOMPARE(f.Board.LastPlayer(), LpP1);
    f.Move(3, 2); // player two opens the next game
    QCOMPARE(f.Board.Cell(3, 2), 2);
}

void TestBoardRules::winDoesNotStopTheBoard() {
    BoardFixture f;
    f.Setup({"xx*xx", "....."});
    f.Board.SetLastPlayer(LpP2);
    f.Move(2, 0);
    QCOMPARE(f.Take().last(), QString("win P1"));
    // The board keeps no state for a finished game; the next press is an ordinary move by player
    // two.
    f.Move(0, 1);
    QCOMPARE(f.Take(), QStringList({"repaint", "success P2"}));
}

void TestBoardRules::resizeKeepsDropsAndRestores() {
    BoardFixture f;
    f.Board.AddP1Chessman(4, 4);
    f.Board.AddP2Chessman(1, 1);
    // Shrinking to 4 columns removes column 4 and the stone at (4, 4) with it, while (1, 1) lies
    // inside both sizes and stays.
    f.Board.SetColumns(4);
    QCOMPARE(f.Take(), QStringList({"repaint"}));
    QCOMPARE(f.Board.AddP1Chessman(4, 4), false); // outside now
    f.Board.SetColumns(5);
    QCOMPARE(f.Board.Cell(4, 4), 0); // dropped for good
    QCOMPARE(f.Board.Cell(1, 1), 2);
    f.Board.SetRows(2);
    f.Board.SetRows(9);
    QCOMPARE(f.Board.Cell(1, 1), 2);
    // With 9 rows the last row is 8, so this cell exists only after the growth.
    QVERIFY(f.Board.AddP1Chessman(4, 8));
    // Neither resizing nor direct placement touches the turn.
    QCOMPARE(f.Board.LastPlayer(), LpP2);
    f.Take();
    // Writing the current size changes nothing and asks for no repaint.
    f.Board.SetRows(9);
    f.Board.SetColumns(5);
    QCOMPARE(f.Take(), QStringList());
}

void TestBoardRules::zeroRowsRefuseEverything() {
    BoardFixture f;
    f.Board.SetRows(0);
    f.Take();
    QVERIFY(!f.Board.AddP1Chessman(0, 0));
    // With no rows, top and bottom edge are both at y = 20. The edges count as inside the grid, so
    // the press is a move at row 0, which does not exist, and is refused instead of ignored.
    f.Press(QPoint(20, 20)); // the only row edge left is the top line
    QCOMPARE(f.Take(), QStringList({"error P2"}));
    f.Board.ReStart();
    QCOMPARE(f.Board.LastPlayer(), LpP2);
}

void TestBoardRules::sizeWrites_data() {
    QTest::addColumn<QList<SizeWrite>>("writes");
    constexpr bool Rows = true, Columns = false;
    // A negative size raises the error without a repaint and hides the stones, but does not
    // discard them: both read 0 until a valid size brings them back.
    QTest::newRow("negative rows, then positive")
        << QList<SizeWrite>{{Rows, -1, true, false, 0, 0}, {Rows, 7, false, true, 1, 2}};
    // The settings dialog writes Rows first: the corrected rows wait for the columns.
    QTest::newRow("negative columns, then both corrected")
        << QList<SizeWrite>{{Columns, -5, true, false, 0, 0},
                            {Rows, 15, false, true, 0, 0},
                            {Columns, 15, false, true, 1, 2}};
    // Stones are dropped by the sizes in force once both are valid: 3 by 3 keeps (1, 1) and loses
    // (4, 4).
    QTest::newRow("both negative") << QList<SizeWrite>{{Rows, -1, true, false, 0, 0},
                                                       {Columns, -2, true, false, 0, 0},
                                                       {Rows, 3, false, true, 0, 0},
                                                       {Columns, 3, false, true, 1, 0}};
    // The second write equals the stored value and so changes nothing: no error and no repaint,
    // even though the value is negative.
    QTest::newRow("the same negative value again")
        << QList<SizeWrite>{{Rows, -1, true, false, 0, 0},
                            {Rows, -1, false, false, 0, 0},
                            {Rows, 5, false, true, 1, 2}};
    // Rows = 2 takes effect only when Columns is valid again. Then (1, 1) is in the last row and
    // stays, while (4, 4) is outside.
    QTest::newRow("a smaller size waits, then drops the stones outside")
        << QList<SizeWrite>{{Columns, -1, true, false, 0, 0},
                            {Rows, 2, false, true, 0, 0},
                            {Columns, 5, false, true, 1, 0}};
    // Zero is a valid size, unlike a negative one. With Columns still 5 it applies at once and
    // drops both stones, so the later writes have nothing to bring back.
    QTest::newRow("zero rows empty the board for good")
        << QList<SizeWrite>{{Rows, 0, false, true, 0, 0},
                            {Columns, -1, true, false, 0, 0},
                            {Rows, 5, false, true, 0, 0},
                            {Columns, 5, false, true, 0, 0}};
    // Both stones survive a grid of 2^31 - 1 by 2^31 - 1, which rules out storage that grows with
    // the number of cells.
    QTest::newRow("the extremes") << QList<SizeWrite>{{Rows, IntMin, true, false, 0, 0},
                                                      {Columns, IntMax, false, true, 0, 0},
                                                      {Rows, IntMax, false, true, 1, 2}};
}

void TestBoardRules::sizeWrites() {
    QFETCH(QList<SizeWrite>, writes);
    BoardFixture f;
    f.Board.AddP1Chessman(1, 1);
    f.Board.AddP2Chessman(4, 4);
    f.Take();
    std::int32_t rows = 5, columns = 5;
    for (qsizetype i = 0; i < writes.size(); ++i) {
        const SizeWrite &w = writes[i];
        // QVERIFY2 takes a message as const char *, which QByteArray converts to; a failure then
        // shows the index of the write that caused it.
        const QByteArray step = QByteArray::number(i);
        bool threw = false;
        try {
            w.Rows ? f.Board.SetRows(w.Value) : f.Board.SetColumns(w.Value);
        } catch (const ERangeError &error) {
            threw = true;
            QCOMPARE(QString(error.what()), QString("Range check error"));
        }
        (w.Rows ? rows : columns) = w.Value;
        // A write that should raise but does not is caught here, since the catch block alone would
        // pass it silently.
        QVERIFY2(threw == w.Throws, step);
        // The value is stored in every case.
        QCOMPARE(f.Board.Rows(), rows);
        QCOMPARE(f.Board.Columns(), columns);
        QVERIFY2(f.Take() == (w.Repaints ? QStringList{"repaint"} : QStringList{}), step);
        QVERIFY2(f.Board.Cell(1, 1) == w.At11, step);
        QVERIFY2(f.Board.Cell(4, 4) == w.At44, step);
    }
    // Both sizes valid again: the grid takes stones up to its last cell.
    f.Board.ReStart();
    // ReStart is needed first, because a stone may still stand on the last cell, as at (4, 4)
    // after the row that ends at 5 by 5. The two refusals then go one step past the grid on each
    // axis.
    QVERIFY(f.Board.AddP1Chessman(columns - 1, rows - 1));
    QVERIFY(!f.Board.AddP1Chessman(columns, rows - 1));
    QVERIFY(!f.Board.AddP1Chessman(columns - 1, rows));
}

void TestBoardRules::negativeSizeRefusesEveryCell() {
    BoardFixture f;
    f.Board.AddP1Chessman(1, 1);
    QVERIFY_THROWS_EXCEPTION(ERangeError, f.Board.SetColumns(-3));
    f.Take();
    // No cell is addressable along a negative size: placements, moves and "开始" find none.
    QVERIFY(!f.Board.AddP1Chessman(0, 0));
    QVERIFY(!f.Board.AddP2Chessman(1, 1));
    // Three columns to the left put the far edge at 20 - 3 * 30 = -70, so no x lies between the
    // near edge at 20 and the far one. The press is ignored, not refused.
    f.Press(QPoint(20, 20)); // the grid reaches leftwards now: no press falls inside it
    QCOMPARE(f.Take(), QStringList());
    // ReStart asks for a repaint but clears no cell while a size is negative, which is why the
    // stone at (1, 1) is back once Columns is 5.
    f.Board.ReStart();
    QCOMPARE(f.Take(), QStringList({"repaint"}));
    f.Board.SetColumns(5);
    QCOMPARE(f.Board.Cell(1, 1), 1);
    f.Take();
    f.Move(2, 2);
    QCOMPARE(f.Take(), QStringList({"repaint", "success P1"}));
}

void TestBoardRules::enormousBoardPlays() {
    BoardFixture f;
    f.Board.AddP1Chessman(1, 1);
    f.Board.SetColumns(IntMax);
    f.Board.SetRows(IntMax);
    QCOMPARE(f.Board.Cell(1, 1), 1);
    f.Take();
    // One-pixel cells shifted so that the far corner cell is the pixel (100, 100).
    f.Board.SetCellWidth(1);
    // The last column is IntMax - 1, so it starts at (101 - IntMax) + (IntMax - 1) = 100. The rows
    // work out the same way.
    f.Board.SetHDistance(101 - IntMax);
    f.Board.SetVDistance(101 - IntMax);
    f.Take();
    // Five along the far bottom edge, ending in the far corner.
    for (std::int32_t x = IntMax - 5; x < IntMax - 1; ++x)
        QVERIFY(f.Board.AddP1Chessman(x, IntMax - 1));
    f.Press(QPoint(100, 100));
    QCOMPARE(f.Take(), QStringList({"repaint", "success P1", "win P1"}));
    QCOMPARE(f.Board.Cell(IntMax - 1, IntMax - 1), 1);
    f.Press(QPoint(101, 100)); // the far edge: column 2^31 - 1, which does not exist
    QCOMPARE(f.Take(), QStringList({"error P1"}));
    QImage image(726, 563, QImage::Format_RGB32);
    // Nothing is compared in the image. The call has to return with 2^31 - 1 columns and rows,
    // most of them far outside the picture.
    f.Board.render(&image);
    f.Board.ReStart();
    QCOMPARE(f.Board.Cell(IntMax - 1, IntMax - 1), 0);
    QCOMPARE(f.Board.Cell(1, 1), 0);
}

void TestBoardRules::failedAllocationLeavesBoardPlayable() {
    BoardFixture f;
    f.Board.AddP1Chessman(0, 0);
    bool threw = false;
    try {
        // Lives only inside the try block. Unwinding destroys it before the catch body runs, so
        // the checks below are outside its scope.
        FailingAllocations failing;
        f.Board.AddP2Chessman(1, 1);
    } catch (const std::bad_alloc &) {
        threw = true;
    }
    // Without this check the case would pass even if the placement had never needed memory.
    QVERIFY(threw);
    QCOMPARE(f.Board.Cell(1, 1), 0);
    QCOMPARE(f.Board.Cell(0, 0), 1);
    f.Take();
    // The failed placement left the cell free and the turn as it was, so player one can move
    // there.
    f.Move(1, 1);
    QCOMPARE(f.Take(), QStringList({"repaint", "success P1"}));
    QCOMPARE(f.Board.Cell(1, 1), 1);
}

void TestBoardRules::presses_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QPoint>("cell"); // the cell played
    const Qt::MouseButton left = Qt::LeftButton;
    const QPoint none(-1, -1);
    // With an offset of 20 and cells 30 wide, column c covers x from 20 + 30c to 49 + 30c, and
    // rows follow the same rule. Pixel 49 is thus still cell 0 and pixel 50 is cell 1.
    QTest::newRow("grid corner") << 5 << QPoint(20, 20) << left << Outcome::Played << QPoint(0, 0);
    QTest::newRow("last pixel of first cell")
        << 5 << QPoint(49, 49) << left << Outcome::Played << QPoint(0, 0);
    QTest::newRow("crossing of inner lines")
        << 5 << QPoint(50, 50) << left << Outcome::Played << QPoint(1, 1);
    // A line belongs to the cell it opens: (80 - 20) / 30 = 2, and (25 - 20) / 30 rounds down to
    // 0.
    QTest::newRow("on an inner vertical line")
        << 5 << QPoint(80, 25) << left << Outcome::Played << QPoint(2, 0);
    QTest::newRow("on an inner horizontal line")
        << 5 << QPoint(25, 140) << left << Outcome::Played << QPoint(0, 4);
    QTest::newRow("last cell") << 5 << QPoint(169, 169) << left << Outcome::Played << QPoint(4, 4);
    QTest::newRow("left of grid") << 5 << QPoint(19, 100) << left << Outcome::Nothing << none;
    QTest::newRow("above grid") << 5 << QPoint(100, 19) << left << Outcome::Nothing << none;
    QTest::newRow("right of grid") << 5 << QPoint(171, 100) << left << Outcome::Nothing << none;
    QTest::newRow("below grid") << 5 << QPoint(100, 171) << left << Outcome::Nothing << none;
    // The far edge is at 20 + 5 * 30 = 170 and counts as inside the grid, yet it maps to column 5,
    // which does not exist, so the move is refused. One pixel further, at 171, the press is
    // ignored.
    QTest::newRow("on the right edge") << 5 << QPoint(170, 100) << left << Outcome::Refused << none;
    QTest::newRow("on the bottom edge")
        << 5 << QPoint(100, 170) << left << Outcome::Refused << none;
    QTest::newRow("on the far corner") << 5 << QPoint(170, 170) << left << Outcome::Refused << none;
    QTest::newRow("right button") << 5 << QPoint(35, 35) << Qt::RightButton << Outcome::Nothing
                                  << none;
    QTest::newRow("middle button")
        << 5 << QPoint(35, 35) << Qt::MiddleButton << Outcome::Nothing << none;
    // (305 - 20) / 30 rounds down to 9, the last of ten columns; the far edge moves to 20 + 10 *
    // 30 = 320.
    QTest::newRow("wide: last column")
        << 10 << QPoint(305, 30) << left << Outcome::Played << QPoint(9, 0);
    QTest::newRow("wide: right edge") << 10 << QPoint(320, 30) << left << Outcome::Refused << none;
    QTest::newRow("wide: past the edge")
        << 10 << QPoint(321, 30) << left << Outcome::Nothing << none;
}

void TestBoardRules::presses() {
    QFETCH(int, columns);
    QFETCH(QPoint, at);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Outcome, outcome);
    QFETCH(QPoint, cell);
    BoardFixture f;
    f.Board.SetColumns(columns);
    // Discards the repaint that a change of Columns asks for, which would otherwise appear in
    // front of the press's own entries.
    f.Take();
    f.Press(at, button);
    const QStringList log = f.Take();
    switch (outcome) {
    case Outcome::Nothing:
        QCOMPARE(log, QStringList());
        break;
    case Outcome::Refused:
        QCOMPARE(log, QStringList({"error P2"}));
        break;
    case Outcome::Played:
        QCOMPARE(log, QStringList({"repaint", "success P1"}));
        QCOMPARE(f.Board.Cell(cell.x(), cell.y()), 1);
        break;
    }
    // Counting the stones also catches one placed on a wrong cell, which the log would not show.
    QCOMPARE(f.StoneCount(), outcome == Outcome::Played ? 1 : 0);
}

void TestBoardRules::doubleClickPlaysThenRefuses() {
    BoardFixture f;
    // What the window system delivers for a double-click: a press and release, then the
    // second press as a double-click event.
    QTest::mouseClick(&f.Board, Qt::LeftButton, {}, QPoint(35, 35));
    // The double-click event is handled as one more press. It meets the stone just placed and is
    // refused, with player one still the last mover.
    QTest::mouseDClick(&f.Board, Qt::LeftButton, {}, QPoint(35, 35));
    QCOMPARE(f.Take(), QStringList({"repaint", "success P1", "error P1"}));
    QCOMPARE(f.Board.Cell(0, 0), 1);
    QCOMPARE(f.Board.LastPlayer(), LpP1);
}

void TestBoardRules::zeroCellWidthMakesNoMove() {
    BoardFixture f;
    f.Board.SetCellWidth(0);
    f.Take();
    // Both edges coincide at 20, so this point passes as inside, but there is no width to divide
    // by. The press must end before the division, with no refusal either.
    f.Press(QPoint(20, 20)); // the one point inside the empty grid
    f.Press(QPoint(21, 20));
    QCOMPARE(f.Take(), QStringList());
}

void TestBoardRules::hugeGeometryMapsWithoutOverflow() {
    BoardFixture f;
    // Cells 2^29 wide; column 3 starts at x = 10, and the grid's far edges lie beyond what
    // 32 bits can hold.
    f.Board.SetCellWidth(1 << 29);
    // Column 3 starts at 10 because 3 * 2^29 is taken off the offset. The five columns together
    // are 5 * 2^29 = 2684354560 wide, more than a signed 32-bit value holds.
    f.Board.SetHDistance(10 - 3 * (1 << 29));
    f.Board.SetVDistance(IntMin);
    f.Take();
    f.Press(QPoint(15, 100));
    QCOMPARE(f.Take(), QStringList({"repaint", "success P1"}));
    QCOMPARE(f.Board.Cell(3, 4), 1); // row (100 + 2^31) / 2^29 = 4
    // One pixel left of column 3: the distance from the grid's start is 3 * 2^29 - 1, which
    // divides to column 2. The stone is player two's, as the turn has passed.
    f.Press(QPoint(9, 100));
    QCOMPARE(f.Board.Cell(2, 4), 2);
}

void TestBoardRules::disabledBoardIgnoresPresses() {
    BoardFixture f;
    f.Board.SetEnabled(false);
    // Qt does not deliver mouse events to a disabled widget, so the press leaves neither a log
    // entry nor a turn change, and the same move succeeds once the board is enabled.
    f.Move(0, 0);
    QCOMPARE(f.Take(), QStringList());
    f.Board.SetEnabled(true);
    f.Move(0, 0);
    QCOMPARE(f.Take(), QStringList({"repaint", "success P1"}));
}

void TestBoardRules::randomGamesAgreeWithTheModel() {
    BoardFixture f;
    f.Board.SetCellWidth(8);
    // One board serves all the seeds, so each round also resizes a board left over from the
    // previous game. A seed repeats its game with the same standard library; the distributions may
    // differ between libraries.
    for (unsigned seed = 1; seed <= 150; ++seed) {
        std::mt19937 random(seed);
        const int columns = std::uniform_int_distribution(1, 16)(random);
        const int rows = std::uniform_int_distribution(1, 16)(random);
        f.Board.SetRows(rows);
        f.Board.SetColumns(columns);
        f.Board.ReStart();
        TRulesModel model;
        model.Columns = columns;
        model.Rows = rows;
        model.LastPlayer = random() % 2 ? LpP1 : LpP2;
        // ReStart keeps the turn of the previous game, so board and model have to be given the
        // same last mover explicitly.
        f.Board.SetLastPlayer(model.LastPlayer);
        f.Take();
        // Twice as many presses as cells: at most one stone fits on each cell, so at least half
        // the presses are refused and both paths are exercised in every game.
        const int presses = columns * rows * 2;
        for (int i = 0; i < presses; ++i) {
            const int x = std::uniform_int_distribution(0, columns - 1)(random);
            const int y = std::uniform_int_distribution(0, rows - 1)(random);
            f.Move(x, y);
            const QStringList expected = model.Move(x, y);
            const QStringList log = f.Take();
            // Compared after each press, so that the first difference is reported with its seed
            // and position before later moves can hide the cause.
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
        // The logs do not say where a stone went, so the cells are compared with the model's at
        // the end of each game.
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y)
                QCOMPARE(f.Board.Cell(x, y), model.Reads(x, y));
    }
}

// Supplies main together with the application object that a widget needs. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestBoardRules)
#include "test_UComp_rules.moc"
