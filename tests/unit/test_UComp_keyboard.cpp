// The board by keyboard and through a screen reader's eyes: the cursor cell, the keys that
// move and play it, the cells it may reach, when it shows, and what the accessibility layer
// is told.

#include "BoardFixture.h"

#include "UComp/BoardAccessible.h"
#include "platform/Accessibility.h"
#include "platform/Modality.h"
#include "platform/ReaderNotice.h"
#include "platform/ScreenReader.h"

#include <QAccessible>
#include <QDialog>
#include <QImage>

#include <QSet>
#include <QTimer>

#include <functional>
#include <limits>
#include <utility>

namespace {

using Setup = std::function<void(TFiveGame &)>;
using Keys = QList<QKeyCombination>;

constexpr QKeyCombination Enter = Qt::KeypadModifier | Qt::Key_Enter; // the keypad's Enter

void Press(QWidget *board, QKeyCombination key) {
    QTest::keyClick(board, key.key(), key.keyboardModifiers());
}

// What the accessibility layer is told: "board NAME DESCRIPTION" for a focus event to the
// board itself, read as a screen reader reads it, "focus NAME new" for one to a cell object
// never told before, "focus NAME again" for one told before, "notice TEXT" for a notice.
QStringList Told;
QSet<QAccessible::Id> ToldIds;

void Listen(QAccessibleEvent &event) {
    QAccessibleInterface *source = event.accessibleInterface();
    if (source == nullptr)
        return;
    if (const auto notice = NoticeText(event)) {
        Told << "notice " + *notice;
    } else if (event.type() == QAccessible::Focus && source->role() == QAccessible::Table) {
        Told << QString("board %1 %2")
                    .arg(source->text(QAccessible::Name), source->text(QAccessible::Description));
    } else if (event.type() == QAccessible::Focus &&
               qobject_cast<TFiveGame *>(event.object()) != nullptr) {
        const QAccessible::Id id = QAccessible::uniqueId(source);
        Told << QString("focus %1 %2")
                    .arg(source->text(QAccessible::Name), ToldIds.contains(id) ? "again" : "new");
        ToldIds.insert(id);
    }
}

// What was told since the last call, once the event loop has run.
QStringList TakeTold() {
    QCoreApplication::processEvents();
    return std::exchange(Told, {});
}

// A board on screen with the keyboard focus, past its first telling (the board itself, then
// its focus cell).
struct KeyboardFixture : BoardFixture {
    KeyboardFixture() {
        Board.activateWindow();
        Board.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&Board));
        QVERIFY(Board.hasFocus());
        QStringList told;
        QTRY_VERIFY((told += TakeTold()).contains("focus 第3列第3行，空 new"));
        Take();
    }
};

QImage Render(TFiveGame &board) {
    QImage image(board.size(), QImage::Format_RGB32);
    image.fill(Qt::gray);
    board.render(&image);
    return image;
}

} // namespace

Q_DECLARE_METATYPE(Setup)

class TestBoardKeyboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void keys_data();
    void keys();
    void cursorShowsOnceAKeyIsUsed();
    void clickMovesTheCursor();
    void stoppedBoardReadsButPlaysNothing();
    void otherKeysGoOn();
    void accessibleBoard();
    void accessibleEvents_data();
    void accessibleEvents();
    void focusEnteredTellsTheCell();
    void boardNamedOnceASize();
    void cellWaitsForTheBoardsReading();
    void playedCellToldBeforeHandlers_data();
    void playedCellToldBeforeHandlers();
    void accessibleOnAHugeBoard();
    void keptCellsAreTheVisibleOnes();
    void screenReaderActionsPlay();
    void cellActions_data();
    void cellActions();
    void boardAsAGrid();
};

void TestBoardKeyboard::initTestCase() {
    InstallBoardAccessibility();
    SetAccessibilityListener(Listen);
}

void TestBoardKeyboard::keys_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QStringList>("log");
    const Setup none = [](TFiveGame &) {};
    // The first key shows the cursor (one repaint) on the middle cell of the 5 x 5 grid.
    QTest::newRow("space plays the middle cell") << none << Keys{Qt::Key_Space} << QPoint(2, 2)
                                                 << QStringList{"repaint", "repaint", "success P1"};
    QTest::newRow("enter plays") << none << Keys{Qt::Key_Return} << QPoint(2, 2)
                                 << QStringList{"repaint", "repaint", "success P1"};
    QTest::newRow("keypad enter plays")
        << none << Keys{Enter} << QPoint(2, 2) << QStringList{"repaint", "repaint", "success P1"};
    QTest::newRow("one step each way")
        << none << Keys{Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}
        << QPoint(3, 2) << QStringList(5, "repaint");
    QTest::newRow("left stops at the edge")
        << none << Keys{Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left} << QPoint(0, 2)
        << QStringList{"repaint", "repaint"};
    QTest::newRow("down stops at the edge, then plays")
        << none << Keys{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Space} << QPoint(2, 4)
        << QStringList{"repaint", "repaint", "repaint", "success P1"};
    QTest::newRow("home and end") << none << Keys{Qt::Key_End, Qt::Key_Up, Qt::Key_Home}
                                  << QPoint(0, 1) << QStringList(3, "repaint");
    QTest::newRow("a taken cell is refused")
        << none << Keys{Qt::Key_Space, Qt::Key_Space} << QPoint(2, 2)
        << QStringList{"repaint", "repaint", "success P1", "error P1"};
    QTest::newRow("five by keyboard wins")
        << Setup([](TFiveGame &b) {
               for (int x = 0; x < 4; ++x)
                   b.AddP1Chessman(x, 2);
           })
        << Keys{Qt::Key_End, Qt::Key_Space} << QPoint(4, 2)
        << QStringList{"repaint", "repaint", "success P1", "win P1"};
    // 100 x 100 cells in a 400 x 300 control: columns 0 to 12 and rows 0 to 9 show; the
    // middle of what shows is (209, 159), in cell (6, 4).
    const Setup large = [](TFiveGame &b) {
        b.SetColumns(100);
        b.SetRows(100);
    };
    QTest::newRow("large: starts in the middle of what shows")
        << large << Keys{Qt::Key_Space} << QPoint(6, 4)
        << QStringList{"repaint", "repaint", "success P1"};
    QTest::newRow("large: end is the last column that shows")
        << large << Keys{Qt::Key_End} << QPoint(12, 4) << QStringList{"repaint"};
    QTest::newRow("large: down stops at the last row that shows")
        << large << Keys(8, Qt::Key_Down) << QPoint(6, 9) << QStringList(5, "repaint");
    // Shifted left and up: column 1's square [-14, 17) is the first that shows, and row 2's;
    // the middle of what shows is in row 7.
    QTest::newRow("shifted: home is the first column that shows") << Setup([](TFiveGame &b) {
        b.SetColumns(30);
        b.SetRows(30);
        b.SetCellWidth(31);
        b.SetHDistance(-45);
        b.SetVDistance(-70);
    }) << Keys{Qt::Key_Home, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up,
               Qt::Key_Up,   Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}
                                                                  << QPoint(1, 2)
                                                                  << QStringList(6, "repaint");
    QTest::newRow("no cell shows: keys do nothing")
        << Setup([](TFiveGame &b) { b.SetHDistance(1000); }) << Keys{Qt::Key_Left, Qt::Key_Space}
        << QPoint(-1, -1) << QStringList();
    QTest::newRow("no rows: keys do nothing")
        << Setup([](TFiveGame &b) { b.SetRows(0); }) << Keys{Qt::Key_Space} << QPoint(-1, -1)
        << QStringList();
    QTest::newRow("keys with control or alt are not the board's")
        << none << Keys{Qt::ControlModifier | Qt::Key_Right, Qt::AltModifier | Qt::Key_Space}
        << QPoint(-1, -1) << QStringList();
}

void TestBoardKeyboard::keys() {
    QFETCH(Setup, setup);
    QFETCH(Keys, keys);
    QFETCH(QPoint, cursor);
    QFETCH(QStringList, log);
    KeyboardFixture f;
    setup(f.Board);
    f.Take();
    for (const QKeyCombination key : keys)
        Press(&f.Board, key);
    QCOMPARE(f.Take(), log);
    const auto cell = f.Board.CursorCell();
    QCOMPARE(cell ? QPoint(int(cell->X), int(cell->Y)) : QPoint(-1, -1), cursor);
    // Whatever plays, plays at the cursor.
    if (log.contains("success P1"))
        QCOMPARE(f.Board.Cell(cursor.x(), cursor.y()), 1);
}

void TestBoardKeyboard::cursorShowsOnceAKeyIsUsed() {
    KeyboardFixture f;
    f.Board.SetLineColor(clGreen);
    f.Board.SetPlayerOneColor(clWhite);
    const QImage untouched = Render(f.Board);
    // Played with the mouse only, the board looks as it always did.
    f.Move(2, 2);
    f.Move(3, 3);
    QVERIFY(!f.Board.CursorShown());
    QImage image = Render(f.Board);
    QCOMPARE(image.pixel(82, 82), qRgb(255, 255, 255)); // a corner of cell (2, 2), white
    f.Board.ReStart();
    QCOMPARE(Render(f.Board), untouched);
    // A key shows the cursor on the last clicked cell: a dotted frame inside cell (3, 3),
    // from (112, 112) to (138, 138), alternating black and white, clear of the grid lines.
    QTest::keyClick(&f.Board, Qt::Key_Space);
    QVERIFY(f.Board.CursorShown());
    image = Render(f.Board);
    QCOMPARE(image.pixel(112, 112), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(113, 112), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(112, 113), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(138, 138), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(111, 112), qRgb(255, 255, 255)); // outside the frame
    QCOMPARE(image.pixel(110, 125), qRgb(0, 128, 0));     // the grid line, untouched
    // On the white stone the frame still shows its black dots.
    QCOMPARE(f.Board.Cell(3, 3), 1);
    QCOMPARE(image.pixel(126, 112), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(125, 125), qRgb(255, 255, 255)); // the stone's middle
    // Without the focus the frame goes away.
    f.Board.clearFocus();
    QVERIFY(!f.Board.CursorShown());
    QCOMPARE(Render(f.Board).pixel(112, 112), qRgb(255, 255, 255));
}

void TestBoardKeyboard::clickMovesTheCursor() {
    KeyboardFixture f;
    f.Move(3, 1);
    QCOMPARE(f.Board.CursorCell()->X, 3);
    QCOMPARE(f.Board.CursorCell()->Y, 1);
    f.Take();
    QTest::keyClick(&f.Board, Qt::Key_Right);
    QTest::keyClick(&f.Board, Qt::Key_Space);
    QCOMPARE(f.Take(), QStringList({"repaint", "repaint", "success P2"}));
    QCOMPARE(f.Board.Cell(4, 1), 2);
    // A press on the grid's far edge is no cell: the cursor stays.
    f.Press(QPoint(170, 100));
    QCOMPARE(f.Board.CursorCell()->X, 4);
}

// Stopped after a win, the board keeps the focus, so that a screen reader stays on it: the
// cursor still moves over the last game, and nothing is played.
void TestBoardKeyboard::stoppedBoardReadsButPlaysNothing() {
    KeyboardFixture f;
    f.Board.SetEnabled(false);
    QVERIFY(f.Board.hasFocus());
    QTest::keyClick(&f.Board, Qt::Key_Space);
    QTest::keyClick(&f.Board, Qt::Key_Left);
    f.Move(4, 4);
    QCOMPARE(f.StoneCount(), 0);
    QCOMPARE(f.Board.CursorCell()->X, 1);
    QCOMPARE(f.Board.CursorCell()->Y, 2);
    QCOMPARE(TakeTold(), QStringList({"focus 第3列第3行，空 new", "focus 第2列第3行，空 new"}));
    QVERIFY(QAccessible::queryAccessibleInterface(&f.Board)->state().disabled);
    // Enabled again while its window has no focus, the board takes it back.
    f.Board.clearFocus();
    f.Board.SetEnabled(true);
    QVERIFY(f.Board.hasFocus());
    QTest::keyClick(&f.Board, Qt::Key_Space);
    QCOMPARE(f.StoneCount(), 1);
}

void TestBoardKeyboard::otherKeysGoOn() {
    // A key the board does not act on reaches its parent.
    QWidget parent;
    int heard = 0;
    struct Parent : QWidget {
        int *Heard;
        void keyPressEvent(QKeyEvent *) override { ++*Heard; }
    };
    Parent window;
    window.Heard = &heard;
    auto *board = new LoggingBoard;
    board->setParent(&window);
    board->resize(300, 300);
    window.resize(300, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    board->setFocus();
    QTest::keyClick(board, Qt::Key_A);
    QTest::keyClick(board, Qt::Key_F10);
    QTest::keyClick(board, Qt::Key_Right);
    QCOMPARE(heard, 2);
}

void TestBoardKeyboard::accessibleBoard() {
    KeyboardFixture f;
    QAccessibleInterface *board = QAccessible::queryAccessibleInterface(&f.Board);
    QVERIFY(board != nullptr);
    QCOMPARE(board->role(), QAccessible::Table);
    QCOMPARE(board->text(QAccessible::Name), QString("棋盘"));
    QCOMPARE(board->text(QAccessible::Description), QString("5列 × 5行"));
    // Before any key, the focus is on the cell the first key starts from.
    QAccessibleInterface *middle = board->focusChild();
    QVERIFY(middle != nullptr);
    QCOMPARE(middle->text(QAccessible::Name), QString("第3列第3行，空"));
    QTest::keyClick(&f.Board, Qt::Key_Left);
    QAccessibleInterface *cell = board->focusChild();
    QVERIFY(cell != middle);
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->text(QAccessible::Name), QString("第2列第3行，空"));
    QVERIFY(cell->state().focused);
    QVERIFY(!middle->state().focused);
    // The cells visited stay, each the same object, while they show.
    QCOMPARE(board->childCount(), 2);
    QCOMPARE(board->child(board->indexOfChild(middle)), middle);
    QCOMPARE(cell->parent(), board);
    QCOMPARE(cell->rect(), QRect(f.Board.mapToGlobal(QPoint(50, 80)), QSize(30, 30)));
    QCOMPARE(board->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
    QCOMPARE(middle->text(QAccessible::Name), QString("第3列第3行，空"));
    QTest::keyClick(&f.Board, Qt::Key_Space);
    cell = board->focusChild();
    QCOMPARE(cell->text(QAccessible::Name), QString("第2列第3行，第一位选手"));
    QTest::keyClick(&f.Board, Qt::Key_Right);
    QCOMPARE(board->focusChild(), middle);
    QTest::keyClick(&f.Board, Qt::Key_Space);
    QCOMPARE(board->focusChild()->text(QAccessible::Name), QString("第3列第3行，第二位选手"));
}

void TestBoardKeyboard::accessibleEvents_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QStringList>("told");
    const Setup none = [](TFiveGame &) {};
    QTest::newRow("an arrow") << none << Keys{Qt::Key_Up}
                              << QStringList{"focus 第3列第2行，空 new"};
    // A screen reader speaks a focus change only to another object: the same cell told again
    // is a new object.
    QTest::newRow("the edge") << none << Keys{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}
                              << QStringList{"focus 第3列第2行，空 new", "focus 第3列第1行，空 new",
                                             "focus 第3列第1行，空 new"};
    QTest::newRow("home twice") << none << Keys{Qt::Key_Home, Qt::Key_Home}
                                << QStringList{"focus 第1列第3行，空 new",
                                               "focus 第1列第3行，空 new"};
    QTest::newRow("back to a cell visited")
        << none << Keys{Qt::Key_End, Qt::Key_Home, Qt::Key_End}
        << QStringList{"focus 第5列第3行，空 new", "focus 第1列第3行，空 new",
                       "focus 第5列第3行，空 again"};
    QTest::newRow("a move") << none << Keys{Qt::Key_Space}
                            << QStringList{"focus 第3列第3行，第一位选手 new"};
    QTest::newRow("a refusal") << none << Keys{Qt::Key_Space, Qt::Key_Space}
                               << QStringList{"focus 第3列第3行，第一位选手 new",
                                              "focus 第3列第3行，第一位选手 new"};
    // The winner's box follows at once, and a screen reader drops a focus change that a newer
    // one follows closely; a notice it speaks.
    QTest::newRow("the winning move")
        << Setup([](TFiveGame &b) {
               for (int x = 0; x < 4; ++x)
                   b.AddP1Chessman(x, 2);
           })
        << Keys{Qt::Key_End, Qt::Key_Space}
        << QStringList{"focus 第5列第3行，空 new", "notice 第5列第3行，第一位选手"};
}

void TestBoardKeyboard::accessibleEvents() {
    QFETCH(Setup, setup);
    QFETCH(Keys, keys);
    QFETCH(QStringList, told);
    KeyboardFixture f;
    setup(f.Board);
    for (const QKeyCombination key : keys)
        Press(&f.Board, key);
    QCOMPARE(TakeTold(), told);
    // A click is a move too, and tells the cell it went to.
    f.Board.SetEnabled(true);
    f.Move(0, 0);
    QCOMPARE(TakeTold(),
             QStringList({QString("focus 第1列第1行，%1 new")
                              .arg(f.Board.LastPlayer() == LpP1 ? "第一位选手" : "第二位选手")}));
}

// The toolkit tells of the board's own focus after the board hears of it; the cell follows,
// through the object it was told on last, which a screen reader has left, unless what the cell
// holds has changed since (a reader may remember what it was told).
void TestBoardKeyboard::focusEnteredTellsTheCell() {
    KeyboardFixture f;
    QWidget other(&f.Board);
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.setFocus();
    QVERIFY(!f.Board.hasFocus());
    TakeTold();
    f.Board.setFocus();
    QCOMPARE(Told, QStringList());
    QCOMPARE(TakeTold(), QStringList({"focus 第3列第3行，空 again"}));
    other.setFocus();
    f.Board.AddP1Chessman(2, 2);
    TakeTold();
    f.Board.setFocus();
    QCOMPARE(TakeTold(), QStringList({"focus 第3列第3行，第一位选手 new"}));
    // A key before the event loop runs tells the cell itself, once.
    other.setFocus();
    TakeTold();
    f.Board.setFocus();
    QTest::keyClick(&f.Board, Qt::Key_Up);
    QCOMPARE(TakeTold(), QStringList({"focus 第3列第2行，空 new"}));
}

// A screen reader hears the board itself, its name and size, before its cell: the first time
// it gets the focus and whenever its size has changed since; at other times only the cell.
// What is announced as it gets the focus (who is to move) comes after the cell.
void TestBoardKeyboard::boardNamedOnceASize() {
    BoardFixture f;
    QWidget other(&f.Board);
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    const auto enter = [&] {
        other.setFocus();
        TakeTold();
        f.Board.setFocus();
        Announce("who moves", &f.Board);
        QStringList told;
        QDeadlineTimer deadline(3000);
        while (!(told += TakeTold()).contains("notice who moves") && !deadline.hasExpired())
            QTest::qWait(10);
        // Whether the cell's object is a new one does not matter here.
        return told.replaceInStrings(QRegularExpression(" (new|again)$"), "");
    };
    f.Board.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.Board));
    const QStringList cell = {"focus 第3列第3行，空", "notice who moves"};
    QCOMPARE(enter(), QStringList{"board 棋盘 5列 × 5行"} + cell);
    QCOMPARE(enter(), cell);
    f.Board.SetColumns(8);
    f.Board.SetRows(6);
    QCOMPARE(enter(),
             QStringList({"board 棋盘 8列 × 6行", "focus 第4列第3行，空", "notice who moves"}));
    QCOMPARE(enter(), QStringList({"focus 第4列第3行，空", "notice who moves"}));
    // Back to the size it was named at first: a change all the same.
    f.Board.SetColumns(5);
    f.Board.SetRows(5);
    QCOMPARE(enter(), QStringList{"board 棋盘 5列 × 5行"} + cell);
    // A key while the board is named: the cell it goes to is told, once, and no other.
    f.Board.SetRows(7);
    other.setFocus();
    TakeTold();
    f.Board.setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(&f.Board, Qt::Key_Up);
    QTest::qWait(1200);
    QCOMPARE(TakeTold().replaceInStrings(QRegularExpression(" (new|again)$"), ""),
             QStringList({"board 棋盘 5列 × 7行", "focus 第3列第3行，空"}));
}

// A busy screen reader reads the board more than once before it has taken it in (the
// toolkit's own focus event first, then the board's), and the focus comes twice as a window is
// activated: the cell follows, once, only when the readings have ceased.
void TestBoardKeyboard::cellWaitsForTheBoardsReading() {
    BoardFixture f;
    QWidget other(&f.Board);
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    f.Board.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.Board));
    other.setFocus();
    TakeTold();
    f.Board.setFocus();
    // The reader: a reading every 30 ms, five in all, from the board's first telling on.
    int readings = 0;
    QTimer reader;
    reader.setInterval(30);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        QAccessible::queryAccessibleInterface(&f.Board)->text(QAccessible::Description);
        Told << "read";
        if (++readings == 5)
            reader.stop();
    });
    QStringList told;
    QTRY_VERIFY((told += TakeTold()).contains("board 棋盘 5列 × 5行"));
    reader.start();
    // The focus again, as a window manager's activation gives it.
    other.setFocus();
    f.Board.setFocus();
    QTRY_VERIFY((told += TakeTold()).filter("focus").size() == 1);
    QTest::qWait(200);
    told += TakeTold();
    told.replaceInStrings(QRegularExpression(" (new|again)$"), "");
    QCOMPARE(told, QStringList({"board 棋盘 5列 × 5行", "read", "read", "read", "read", "read",
                                "focus 第3列第3行，空"}));
}

void TestBoardKeyboard::playedCellToldBeforeHandlers_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("by key") << true;
    QTest::newRow("by click") << false;
}

// A screen reader hears the stone before anything the winner's handler does, such as opening
// the winner's box, which holds them until it is closed.
void TestBoardKeyboard::playedCellToldBeforeHandlers() {
    QFETCH(bool, byKey);
    KeyboardFixture f;
    for (int x = 0; x < 4; ++x)
        f.Board.AddP1Chessman(x, 2);
    QTest::keyClick(&f.Board, Qt::Key_End); // the cursor on (4, 2), which wins
    TakeTold();
    QStringList atWin;
    f.Board.SetWinEvent([&](TObject *, TLastPlayer) { atWin = Told; });
    if (byKey)
        QTest::keyClick(&f.Board, Qt::Key_Space);
    else
        f.Move(4, 2);
    QCOMPARE(atWin, QStringList({"notice 第5列第3行，第一位选手"}));
    QCOMPARE(TakeTold(), atWin);
}

void TestBoardKeyboard::accessibleOnAHugeBoard() {
    KeyboardFixture f;
    constexpr int Huge = 100000;
    f.Board.SetColumns(Huge);
    f.Board.SetRows(Huge);
    QTest::keyClick(&f.Board, Qt::Key_End);
    QAccessibleInterface *board = QAccessible::queryAccessibleInterface(&f.Board);
    // The cells visited, whatever the number of cells.
    QCOMPARE(board->childCount(), 2);
    QCOMPARE(board->text(QAccessible::Description), QString("100000列 × 100000行"));
    QCOMPARE(board->focusChild()->text(QAccessible::Name), QString("第13列第5行，空"));
    QCOMPARE(BoardAccessibility::CellName(Huge - 1, std::numeric_limits<int>::max() - 1, 2),
             QString("第100000列第2147483647行，第二位选手"));
}

// However many cells the cursor visits, a screen reader keeps at most those that show, and none
// that no longer shows.
void TestBoardKeyboard::keptCellsAreTheVisibleOnes() {
    KeyboardFixture f;
    f.Board.SetColumns(100);
    f.Board.SetRows(100);
    QAccessibleInterface *board = QAccessible::queryAccessibleInterface(&f.Board);
    // Columns 0 to 12 and rows 0 to 9 show: every one visited, row by row, then again.
    QTest::keyClick(&f.Board, Qt::Key_Home);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&f.Board, Qt::Key_Up);
    for (int pass = 0; pass < 2; ++pass)
        for (int row = 0; row < 10; ++row) {
            for (int column = 0; column < 12; ++column)
                QTest::keyClick(&f.Board, row % 2 == 0 ? Qt::Key_Right : Qt::Key_Left);
            QTest::keyClick(&f.Board, row < 9 ? Qt::Key_Down : Qt::Key_Up);
        }
    QVERIFY2(board->childCount() <= 13 * 10, qPrintable(QString::number(board->childCount())));
    QVERIFY(board->childCount() >= 100);
    // Narrower: columns 0 to 5 show, and only their cells stay.
    f.Board.resize(200, 300);
    for (int i = 0; i < board->childCount(); ++i)
        QVERIFY(board->child(i)->rect().left() < f.Board.mapToGlobal(QPoint(200, 0)).x());
    QVERIFY(board->childCount() <= 6 * 10);
    QVERIFY(board->focusChild() != nullptr);
}

void TestBoardKeyboard::screenReaderActionsPlay() {
    KeyboardFixture f;
    QAccessibleInterface *board = QAccessible::queryAccessibleInterface(&f.Board);
    QAccessibleActionInterface *actions = board->actionInterface();
    QVERIFY(actions != nullptr);
    const QString press = QAccessibleActionInterface::pressAction();
    const QString left = QAccessibleActionInterface::scrollLeftAction();
    const QString down = QAccessibleActionInterface::scrollDownAction();
    for (const QString &name : {press, left, QAccessibleActionInterface::scrollRightAction(),
                                QAccessibleActionInterface::scrollUpAction(), down})
        QVERIFY2(actions->actionNames().contains(name), qPrintable(name));
    // An action answers at once; the key it stands for then does its work, as typed.
    actions->doAction(left);
    QVERIFY(!f.Board.CursorCell());
    QTRY_VERIFY(f.Board.CursorCell().has_value());
    QCOMPARE(f.Board.CursorCell()->X, 1);
    // The cursor's cell offers the same actions; its "Press" plays that cell, wherever the
    // cursor has gone meanwhile, as a click on it would.
    QAccessibleActionInterface *cell = board->focusChild()->actionInterface();
    QVERIFY(cell != nullptr);
    QCOMPARE(cell->actionNames(), actions->actionNames().mid(0, 5));
    cell->doAction(down);
    QTRY_COMPARE(f.Board.CursorCell()->Y, 3);
    cell->doAction(press);
    QCOMPARE(f.Board.Cell(1, 2), 0);
    QTRY_COMPARE(f.Board.Cell(1, 2), 1);
    QCOMPARE(f.Board.Cell(1, 3), 0);
    QCOMPARE(board->focusChild()->text(QAccessible::Name), QString("第2列第3行，第一位选手"));
    // On the stopped board the actions move and play nothing, as keys do.
    f.Board.SetEnabled(false);
    actions->doAction(left);
    actions->doAction(press);
    QCoreApplication::processEvents();
    QCOMPARE(f.Board.CursorCell()->X, 0);
    QCOMPARE(f.StoneCount(), 1);
}

void TestBoardKeyboard::cellActions_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QStringList>("told");
    const QString press = QAccessibleActionInterface::pressAction();
    const QString focus = QAccessibleActionInterface::setFocusAction();
    const Setup none = [](TFiveGame &) {};
    const Setup taken = [](TFiveGame &b) { b.AddP2Chessman(0, 0); };
    const Setup stopped = [](TFiveGame &b) { b.SetEnabled(false); };
    const QStringList played = {"repaint", "success P1"};
    // Another widget of the board's window has the focus; the cell is (0, 0), the cursor's the
    // middle one. Meanwhile: the input "held" while the action comes (it waits, then is
    // carried out), or a "modal" window open (it is refused, and stays refused once the window
    // has closed).
    QTest::newRow("press plays the cell") << press << none << "" << played << QPoint(0, 0)
                                          << QStringList{"focus 第1列第1行，第一位选手 new"};
    QTest::newRow("press on a taken cell is refused")
        << press << taken << "" << QStringList{"error P2"} << QPoint(0, 0)
        << QStringList{"focus 第1列第1行，第二位选手 new"};
    // A click on a stopped board plays nothing but takes the focus.
    QTest::newRow("press on a stopped board")
        << press << stopped << "" << QStringList{} << QPoint(2, 2)
        << QStringList{"focus 第3列第3行，空 again"};
    QTest::newRow("press while the input is held")
        << press << none << "held" << played << QPoint(0, 0)
        << QStringList{"focus 第1列第1行，第一位选手 new"};
    QTest::newRow("press under a modal window")
        << press << none << "modal" << QStringList{} << QPoint(2, 2) << QStringList{};
    QTest::newRow("set focus moves the cursor")
        << focus << none << "" << QStringList{} << QPoint(0, 0)
        << QStringList{"focus 第1列第1行，空 new"};
    QTest::newRow("set focus on a stopped board")
        << focus << stopped << "" << QStringList{} << QPoint(0, 0)
        << QStringList{"focus 第1列第1行，空 new"};
    QTest::newRow("set focus while the input is held")
        << focus << none << "held" << QStringList{} << QPoint(0, 0)
        << QStringList{"focus 第1列第1行，空 new"};
    QTest::newRow("set focus under a modal window")
        << focus << none << "modal" << QStringList{} << QPoint(2, 2) << QStringList{};
}

// A cell's own actions: "Press" plays that cell as a click on it does, with its focus and its
// refusals; "SetFocus" (UI Automation's SetFocus) moves the cursor there and the focus to the
// board. Each answers at once.
void TestBoardKeyboard::cellActions() {
    QFETCH(QString, action);
    QFETCH(Setup, setup);
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, log);
    QFETCH(QPoint, cursor);
    QFETCH(QStringList, told);
    KeyboardFixture f;
    // The cell's object as a screen reader's review of the board finds it.
    QAccessibleInterface *board = QAccessible::queryAccessibleInterface(&f.Board);
    const QPoint corner = f.Board.mapToGlobal(CellCentre(f.Board, 0, 0));
    QAccessibleInterface *cell = board->childAt(corner.x(), corner.y());
    QVERIFY(cell != nullptr);
    QCOMPARE(cell->text(QAccessible::Name), QString("第1列第1行，空"));
    QWidget other(&f.Board);
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.setFocus();
    setup(f.Board);
    TakeTold();
    f.Take();
    std::optional<TInputHold> hold;
    QDialog modal(&f.Board);
    if (meanwhile == "held")
        hold.emplace();
    if (meanwhile == "modal") {
        modal.setModal(true);
        modal.show();
        QTRY_COMPARE(QApplication::activeModalWidget(), &modal);
    }
    cell->actionInterface()->doAction(action);
    QCOMPARE(f.Take(), QStringList());
    QTest::qWait(20);
    // Nothing yet while the input is held or the modal window is open.
    const QStringList early = f.Take();
    if (!meanwhile.isEmpty())
        QCOMPARE(early, QStringList());
    hold.reset();
    modal.close();
    QTest::qWait(20);
    QCOMPARE(early + f.Take(), log);
    QCOMPARE(*f.Board.FocusCell(), (TBoardGeometry::TCell{cursor.x(), cursor.y()}));
    QCOMPARE(f.Board.hasFocus(), meanwhile != "modal");
    QCOMPARE(TakeTold(), told);
}

// To screen readers that take tables (UI Automation's Grid and GridItem), the board is a grid
// of the rows and columns that show, each cell at its place among them; to the others (Orca
// reads a whole row at each move to another row) it is no table.
void TestBoardKeyboard::boardAsAGrid() {
    KeyboardFixture f;
    QAccessibleInterface *board = QAccessible::queryAccessibleInterface(&f.Board);
    QCOMPARE(board->tableInterface() != nullptr, ReadersTakeTables());
    QCOMPARE(board->focusChild()->tableCellInterface() != nullptr, ReadersTakeTables());
    auto *table = dynamic_cast<QAccessibleTableInterface *>(board);
    QVERIFY(table != nullptr);
    const auto place = [](QAccessibleInterface *cell) {
        auto *at = dynamic_cast<QAccessibleTableCellInterface *>(cell);
        return at != nullptr ? QString("%1 at %2,%3 in %4")
                                   .arg(cell->text(QAccessible::Name))
                                   .arg(at->rowIndex())
                                   .arg(at->columnIndex())
                                   .arg(at->table()->text(QAccessible::Name))
                             : QString("no cell");
    };
    const auto size = [&] { return QPoint(table->columnCount(), table->rowCount()); };
    QCOMPARE(size(), QPoint(5, 5));
    QCOMPARE(place(table->cellAt(2, 3)), QString("第4列第3行，空 at 2,3 in 棋盘"));
    QCOMPARE(place(board->focusChild()), QString("第3列第3行，空 at 2,2 in 棋盘"));
    QCOMPARE(table->cellAt(2, 2), board->focusChild());
    QCOMPARE(table->cellAt(5, 0), nullptr);
    QCOMPARE(table->cellAt(0, -1), nullptr);
    // The cell's object is the one the focus is told on.
    QTest::keyClick(&f.Board, Qt::Key_Space);
    QCOMPARE(place(table->cellAt(2, 2)), QString("第3列第3行，第一位选手 at 2,2 in 棋盘"));
    f.Board.SetColumns(8);
    f.Board.SetRows(6);
    QCOMPARE(size(), QPoint(8, 6));
    QCOMPARE(place(table->cellAt(5, 7)), QString("第8列第6行，空 at 5,7 in 棋盘"));
    // Only what shows of a board larger than its window: columns 0 to 12 and rows 0 to 9 in 400
    // x 300 pixels; with the grid moved up and left, columns 2 to 15 and rows 1 to 11.
    f.Board.SetColumns(100);
    f.Board.SetRows(100);
    QCOMPARE(size(), QPoint(13, 10));
    QCOMPARE(table->cellAt(10, 0), nullptr);
    f.Board.SetHDistance(-65);
    f.Board.SetVDistance(-45);
    QCOMPARE(size(), QPoint(14, 11));
    QCOMPARE(place(table->cellAt(0, 0)), QString("第3列第2行，空 at 0,0 in 棋盘"));
    QCOMPARE(place(table->cellAt(10, 13)), QString("第16列第12行，空 at 10,13 in 棋盘"));
    QCOMPARE(table->cellAt(11, 0), nullptr);
    // Nothing shows: no rows, no columns.
    f.Board.SetHDistance(500);
    QCOMPARE(size(), QPoint(0, 0));
    QCOMPARE(table->cellAt(0, 0), nullptr);
    QCOMPARE(table->selectedCellCount(), 0);
}

QTEST_MAIN(TestBoardKeyboard)
#include "test_UComp_keyboard.moc"
