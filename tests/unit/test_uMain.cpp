// The main window through its real widgets: layout and texts, the game flow in the status bar,
// the winner's box, the four commands, snapping to the screen's edges, what screen readers see.

#include "FormsFixture.h"

#include "platform/Accessibility.h"
#include "platform/ReaderNotice.h"
#include "platform/Title.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDesktopServices>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

const QString PromptP1 = "请第一位选手出棋";
const QString PromptP2 = "请第二位选手出棋";
const QString RefusedP1 = "第一位选手出棋错误,请重新出棋";
const QString RefusedP2 = "第二位选手出棋错误,请重新出棋";

// Every name the accessibility layer gives the widget and everything below it.
void CollectNames(QAccessibleInterface *node, QStringList &names, int depth = 0) {
    if (node == nullptr || depth > 12)
        return;
    const QString name = node->text(QAccessible::Name);
    if (!name.isEmpty())
        names << name;
    for (int i = 0; i < node->childCount(); ++i)
        CollectNames(node->child(i), names, depth + 1);
}

QStringList AccessibleNames(QWidget *widget) {
    QStringList names;
    CollectNames(QAccessible::queryAccessibleInterface(widget), names);
    return names;
}

} // namespace

// Receives what the desktop is asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void open(const QUrl &url) { Opened << url; }
};

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startUp();
    void boardFollowsTheWindowSize();
    void placedAndRefusedMoves();
    void doubleClickPlacesThenRefuses();
    void startCommand_data();
    void startCommand();
    void winnerIsAnnounced_data();
    void winnerIsAnnounced();
    void handlerErrorGoesToTheErrorBox();
    void exitEndsTheEventLoop();
    void blogOpensTheAddress_data();
    void blogOpensTheAddress();
    void settingsCommandIsModal();
    void snapsToScreenEdges_data();
    void snapsToScreenEdges();
    void textsReachScreenReaders();
    void gamePlayedByKeyboard();
    void statusReachesScreenReaders();
    void menuByKeyboard_data();
    void menuByKeyboard();
    void keyboardSurvivesLeavingTheWindow_data();
    void keyboardSurvivesLeavingTheWindow();
    void menuCommandsForScreenReaders();
    void screenReaderPressAnswersAtOnce();
    void requestsWhileTheBoxOpensAreRefused();
    void pressesWhileTheBoxIsUpAreRefused();
    void readerWaitsOnlyForClicksThatOpenAWindow_data();
    void readerWaitsOnlyForClicksThatOpenAWindow();
    void readerThatNeverLooksIsNotWaitedFor();
};

void TestMainWindow::startUp() {
    FormsFixture f;
    QCOMPARE(Form1->windowTitle(), QString("Form1"));
    QCOMPARE(Form1->stat1->PanelCount(), 2);
    QCOMPARE(Form1->stat1->Panels(0)->Text(), QString("状态:"));
    QCOMPARE(f.Panel1(), QString());
    // Edge to edge from the bar's left end: panel 1 starts where panel 0's 50 pixels end, and
    // both texts start the same way in from their panel's edge.
    const TStatusPanel *panel0 = Form1->stat1->Panels(0), *panel1 = Form1->stat1->Panels(1);
    QCOMPARE(panel0->geometry(), QRect(0, 0, 50, 19));
    QCOMPARE(panel1->x(), 50);
    QCOMPARE(panel1->indent(), panel0->indent());
    QVERIFY(panel1->x() + panel1->width() > Form1->stat1->width() - 30);

    // Client area 726 x 582 below the menu bar: the board 726 x 563 above a 19-pixel bar.
    QCOMPARE(Form1->ClientWidth(), 726);
    QCOMPARE(Form1->ClientHeight(), 582);
    QCOMPARE(f.Board()->size(), QSize(726, 563));
    QCOMPARE(f.Board()->mapTo(Form1, QPoint(0, 0)), QPoint(0, Form1->menuWidget()->height()));
    QCOMPARE(Form1->stat1->height(), 19);
    QCOMPARE(Form1->stat1->y(), Form1->height() - 19);

    QStringList captions;
    for (QAction *item : Form1->mm1->actions()) {
        captions << item->text();
        QVERIFY(item->menu() == nullptr);
        QVERIFY(item->shortcut().isEmpty());
    }
    QCOMPARE(captions, QStringList({"设置", "开始", "退出", "我的博客"}));

    QVERIFY(f.Board()->Enabled());
    QVERIFY(Form2->isHidden());
    QCOMPARE(f.Board()->LastPlayer(), LpP2);
}

void TestMainWindow::boardFollowsTheWindowSize() {
    FormsFixture f;
    Form1->resize(900, 700);
    QTRY_COMPARE(f.Board()->size(), QSize(900, 700 - Form1->menuWidget()->height() - 19));
}

void TestMainWindow::placedAndRefusedMoves() {
    FormsFixture f;
    f.Click(0, 0);
    QCOMPARE(f.Board()->Cell(0, 0), 1);
    QCOMPARE(f.Panel1(), PromptP2);
    // Player two clicks the cell just taken: refused, and player two is still to move.
    f.Click(0, 0);
    QCOMPARE(f.Panel1(), RefusedP2);
    QCOMPARE(f.Board()->Cell(0, 0), 1);
    f.Click(1, 0);
    QCOMPARE(f.Board()->Cell(1, 0), 2);
    QCOMPARE(f.Panel1(), PromptP1);
    // A press on the margin is no move at all: the panel keeps its text.
    QTest::mouseClick(f.Board(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.Panel1(), PromptP1);
    f.Click(1, 0);
    QCOMPARE(f.Panel1(), RefusedP1);
}

void TestMainWindow::doubleClickPlacesThenRefuses() {
    FormsFixture f;
    const QPoint at = f.CellCentre(2, 2);
    QTest::mouseClick(f.Board(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(f.Board(), Qt::LeftButton, {}, at);
    QCOMPARE(f.Board()->Cell(2, 2), 1);
    QCOMPARE(f.Panel1(), RefusedP2);
}

void TestMainWindow::startCommand_data() {
    QTest::addColumn<int>("movesBefore");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("opener");
    QTest::newRow("before any move") << 0 << PromptP1 << 1;
    QTest::newRow("player two to move") << 1 << PromptP2 << 2;
    QTest::newRow("player one to move") << 2 << PromptP1 << 1;
}

void TestMainWindow::startCommand() {
    QFETCH(int, movesBefore);
    QFETCH(QString, prompt);
    QFETCH(int, opener);
    FormsFixture f;
    for (int i = 0; i < movesBefore; ++i)
        f.Click(i, 0);
    // Twice in a row gives the same prompt both times.
    for (int i = 0; i < 2; ++i) {
        Form1->N2->trigger();
        QCOMPARE(f.Panel1(), prompt);
        QVERIFY(f.Board()->Enabled());
        for (int x = 0; x < 5; ++x)
            QCOMPARE(f.Board()->Cell(x, 0), 0);
    }
    f.Click(3, 3);
    QCOMPARE(int{f.Board()->Cell(3, 3)}, opener);
}

void TestMainWindow::winnerIsAnnounced_data() {
    QTest::addColumn<bool>("playerOneWins");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QString>("promptForLoser");
    QTest::addColumn<QString>("promptAfterStart");
    QTest::addColumn<int>("opener");
    QTest::newRow("player one") << true << "第一位选手赢了" << PromptP2 << PromptP2 << 2;
    QTest::newRow("player two") << false << "第二位选手赢了" << PromptP1 << PromptP1 << 1;
}

void TestMainWindow::winnerIsAnnounced() {
    QFETCH(bool, playerOneWins);
    QFETCH(QString, boxText);
    QFETCH(QString, promptForLoser);
    QFETCH(QString, promptAfterStart);
    QFETCH(int, opener);
    FormsFixture f;
    // Player one fills row 0 and player two row 1; when player two is to win, player one
    // spends its fifth move elsewhere.
    const int winnerRow = playerOneWins ? 0 : 1;
    for (int x = 0; x < 4; ++x) {
        f.Click(x, 0);
        f.Click(x, 1);
    }
    if (!playerOneWins)
        f.Click(4, 3);

    QString shownText;
    QString shownPanel;
    bool enabledWhileOpen = false;
    ModalAnswer<QMessageBox> answer([&](QMessageBox *box) {
        shownText = box->text();
        shownPanel = f.Panel1();
        enabledWhileOpen = f.Board()->Enabled();
        QCOMPARE(box->windowTitle(), ApplicationTitle());
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->standardButton(box->buttons().first()), QMessageBox::Ok);
        // A plain OK button, as the platform's box has.
        QVERIFY(box->buttons().first()->icon().isNull());
        // It belongs to the main window, which the window system keeps it with and above...
        QCOMPARE(box->parentWidget(), Form1);
        QCOMPARE(box->windowHandle()->transientParent(), Form1->windowHandle());
        // ...and it is centred on the whole screen all the same, not over the main window.
        const QPoint off = box->frameGeometry().center() - box->screen()->geometry().center();
        QVERIFY2(off.manhattanLength() <= 1,
                 qPrintable(QString("%1,%2").arg(off.x()).arg(off.y())));
        box->button(QMessageBox::Ok)->click();
    });
    // Away from the middle, so that a box centred over it would not be centred on the screen.
    Form1->move(Form1->screen()->geometry().topLeft() + QPoint(3, 5));
    f.Click(4, winnerRow);
    QVERIFY(answer.Answered());
    QCOMPARE(shownText, boxText);
    QCOMPARE(shownPanel, promptForLoser);
    QVERIFY(enabledWhileOpen);

    // After the box: the board takes no clicks, the panel keeps the prompt for the loser.
    QVERIFY(!f.Board()->Enabled());
    f.Click(2, 4);
    QCOMPARE(f.Board()->Cell(2, 4), 0);
    QCOMPARE(f.Panel1(), promptForLoser);

    Form1->N2->trigger();
    QVERIFY(f.Board()->Enabled());
    QCOMPARE(f.Panel1(), promptAfterStart);
    QCOMPARE(f.Board()->Cell(0, winnerRow), 0);
    f.Click(2, 4);
    QCOMPARE(int{f.Board()->Cell(2, 4)}, opener);
}

void TestMainWindow::handlerErrorGoesToTheErrorBox() {
    FormsFixture f;
    for (int x = 0; x < 4; ++x) {
        f.Click(x, 0);
        f.Click(x, 1);
    }
    // A success handler that raises, on the move that would complete five: the error ends the
    // move step inside the board, and the platform shows it in its error box.
    bool won = false;
    const TGameEvent success = f.Board()->SuccessEvent();
    f.Board()->SetSuccessEvent([](TObject *, TLastPlayer) { throw std::runtime_error("lost"); });
    f.Board()->SetWinEvent([&](TObject *, TLastPlayer) { won = true; });
    QString text;
    ModalAnswer<QMessageBox> answer([&](QMessageBox *box) {
        text = box->text();
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->windowTitle(), ApplicationTitle());
        box->button(QMessageBox::Ok)->click();
    });
    f.Click(4, 0);
    QVERIFY(answer.Answered());
    QCOMPARE(text, QString("lost."));
    QCOMPARE(f.Board()->Cell(4, 0), 1);
    QCOMPARE(f.Board()->LastPlayer(), LpP1);
    QVERIFY(!won);
    // The program goes on: the next click is player two's move.
    f.Board()->SetSuccessEvent(success);
    f.Click(4, 4);
    QCOMPARE(f.Board()->Cell(4, 4), 2);
    QCOMPARE(f.Panel1(), QString("请第一位选手出棋"));
}

void TestMainWindow::exitEndsTheEventLoop() {
    FormsFixture f;
    f.Click(0, 0); // in the middle of a game: nothing is asked
    bool timedOut = false;
    RunLater(Form1, 0, [] { Form1->N3->trigger(); });
    RunLater(Form1, 5000, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    const int result = QCoreApplication::exec();
    QVERIFY(!timedOut);
    QCOMPARE(result, 0);
}

void TestMainWindow::blogOpensTheAddress_data() {
    QTest::addColumn<bool>("opener");
    QTest::newRow("through the desktop's opener") << true;
    QTest::newRow("where there is no opener") << false;
}

void TestMainWindow::blogOpensTheAddress() {
#ifdef Q_OS_WIN
    QSKIP("On Windows the shell is asked, which only e2e_wine sees, from outside");
#endif
    QFETCH(bool, opener);
    FormsFixture f;
    f.Click(0, 0);
    // The desktop's opener, standing in for the real one: it writes down what it was asked to
    // open and complains on both its outputs, as one that finds no browser does.
    QTemporaryDir bin;
    const QString asked = bin.filePath("asked");
    if (opener) {
        QFile script(bin.filePath("xdg-open"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"no browser\" >&2\necho \"no browser\"\n"
                     "printf '%s\\n' \"$*\" > \"$0.tmp\" && mv \"$0.tmp\" \"" +
                     asked.toUtf8() + "\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + (opener ? ":" + path : QByteArray()));
    UrlRecorder recorder;
    const QString scheme = QUrl(BlogAddress).scheme();
    QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    Form1->N4->trigger();
    QDesktopServices::unsetUrlHandler(scheme);
    qputenv("PATH", path);
    if (opener) {
        QTRY_VERIFY(QFile::exists(asked));
        QFile file(asked);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()).trimmed(), BlogAddress);
        QVERIFY(recorder.Opened.isEmpty());
    } else {
        QCOMPARE(recorder.Opened, QList<QUrl>({QUrl(BlogAddress)}));
    }
    QVERIFY(QUrl(BlogAddress).isValid());
    QCOMPARE(f.Panel1(), PromptP2);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestMainWindow::settingsCommandIsModal() {
    FormsFixture f;
    f.Click(0, 0);
    bool modal = false;
    QAccessible::Role role = QAccessible::NoRole;
    bool toldModal = false;
    ModalAnswer<TForm2> answer([&](TForm2 *dialog) {
        modal = dialog->isModal();
        // A screen reader sees a modal dialog, not a second main window.
        QAccessibleInterface *seen = QAccessible::queryAccessibleInterface(dialog);
        role = seen->role();
        toldModal = seen->state().modal;
        // The main window takes no clicks meanwhile: a click from the window system is
        // blocked before it reaches the board.
        const QPoint at = f.Board()->mapTo(Form1, f.CellCentre(1, 1));
        QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, at);
        dialog->close();
    });
    Form1->N1->trigger();
    QVERIFY(answer.Answered());
    QVERIFY(modal);
    QCOMPARE(role, QAccessible::Dialog);
    QVERIFY(toldModal);
    QVERIFY(!QAccessible::queryAccessibleInterface(Form2)->state().modal);
    QCOMPARE(QAccessible::queryAccessibleInterface(Form1)->role(), QAccessible::Window);
    QVERIFY(Form2->isHidden());
    QVERIFY(!Form1->isModal() && QApplication::activeModalWidget() == nullptr);
    QCOMPARE(f.Panel1(), PromptP2);
}

void TestMainWindow::snapsToScreenEdges_data() {
    QTest::addColumn<QPoint>("offsetFromArea");
    QTest::addColumn<QPoint>("expectedOffset");
    QTest::newRow("near left and top") << QPoint(7, 10) << QPoint(0, 0);
    QTest::newRow("near left only") << QPoint(-9, 60) << QPoint(0, 60);
    QTest::newRow("eleven pixels away") << QPoint(11, 11) << QPoint(11, 11);
    QTest::newRow("far inside") << QPoint(40, 30) << QPoint(40, 30);
}

void TestMainWindow::snapsToScreenEdges() {
    QFETCH(QPoint, offsetFromArea);
    QFETCH(QPoint, expectedOffset);
    FormsFixture f;
    const QRect area = Form1->screen()->availableGeometry();
    Form1->move(area.topLeft() + offsetFromArea);
    QTRY_COMPARE(Form1->frameGeometry().topLeft(), area.topLeft() + expectedOffset);

    // The right and bottom edges pull the same way.
    Form1->resize(300, 200);
    const QSize frame = Form1->frameGeometry().size();
    Form1->move(area.right() + 1 - frame.width() - 6, area.bottom() + 1 - frame.height() + 8);
    QTRY_COMPARE(Form1->frameGeometry().bottomRight(), area.bottomRight());
}

void TestMainWindow::textsReachScreenReaders() {
    FormsFixture f;
    f.Click(0, 0);
    const QStringList names = AccessibleNames(Form1);
    for (const char *text : {"设置", "开始", "退出", "我的博客", "状态:", "请第二位选手出棋"})
        QVERIFY2(names.contains(QString(text)), text);

    Form2->show();
    const QStringList dialog = AccessibleNames(Form2);
    for (const char *text : {"大小:", "X", "列数", "行数", "线条颜色，#ff0000",
                             "一号选手颜色，#000000", "二号选手颜色，#ffff00", "确定"})
        QVERIFY2(dialog.contains(QString(text)), text);
    Form2->close();

    QString boxNames;
    ModalAnswer<QMessageBox> answer([&](QMessageBox *box) {
        boxNames = AccessibleNames(box).join('|');
        box->accept();
    });
    // Player two to move: fill row 1 with player two and row 2 with player one.
    for (int x = 0; x < 4; ++x) {
        f.Click(x, 1);
        f.Click(x + 1, 2);
    }
    f.Click(4, 1);
    QVERIFY(answer.Answered());
    QVERIFY2(boxNames.contains("第二位选手赢了"), qPrintable(boxNames));
}

namespace {

// Where the window system delivers a key: to whatever has the focus, or else to the active
// window itself.
QWidget *KeyTarget() {
    QWidget *focus = QApplication::focusWidget();
    return focus != nullptr ? focus : QApplication::activeWindow();
}

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(KeyTarget(), key, modifiers);
}

// Alt pressed and released with nothing between.
void AltAlone() {
    QTest::keyPress(KeyTarget(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(KeyTarget(), Qt::Key_Alt);
}

} // namespace

void TestMainWindow::gamePlayedByKeyboard() {
    FormsFixture f;
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    // The board has the focus from the start: the first key plays the middle cell.
    QCOMPARE(QApplication::focusWidget(), f.Board());
    QVERIFY(!f.Board()->CursorShown());
    Key(Qt::Key_Space);
    QCOMPARE(f.Board()->Cell(2, 2), 1);
    QCOMPARE(f.Panel1(), PromptP2);
    QVERIFY(f.Board()->CursorShown());
    Key(Qt::Key_Space); // the same cell: refused
    QCOMPARE(f.Panel1(), RefusedP2);
    // Player two along row 0, player one along row 2; player one's fifth stone wins.
    const auto play = [](std::initializer_list<Qt::Key> keys) {
        for (const Qt::Key key : keys)
            Key(key);
    };
    play({Qt::Key_Up, Qt::Key_Up, Qt::Key_Home, Qt::Key_Space});     // two: (0, 0)
    play({Qt::Key_Down, Qt::Key_Down, Qt::Key_Space});               // one: (0, 2)
    play({Qt::Key_Up, Qt::Key_Up, Qt::Key_Right, Qt::Key_Space});    // two: (1, 0)
    play({Qt::Key_Down, Qt::Key_Down, Qt::Key_Space});               // one: (1, 2)
    play({Qt::Key_Up, Qt::Key_Up, Qt::Key_End, Qt::Key_Space});      // two: (4, 0)
    play({Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Space}); // one: (3, 2)
    play({Qt::Key_Up, Qt::Key_Up, Qt::Key_Space});                   // two: (3, 0)
    QString boxText;
    ModalAnswer<QMessageBox> answer([&](QMessageBox *box) {
        boxText = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    play({Qt::Key_Down, Qt::Key_Down, Qt::Key_End, Qt::Key_Space}); // one: (4, 2), five
    QVERIFY(answer.Answered());
    QCOMPARE(boxText, QString("第一位选手赢了"));
    QVERIFY(!f.Board()->Enabled());
    // Keys play nothing on the stopped board; "开始" by keyboard gives it the focus back.
    // (The offscreen platform does not give the window back its activation when a box
    // closes, as window systems do.)
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Key(Qt::Key_Space);
    QCOMPARE(f.Panel1(), PromptP2);
    Key(Qt::Key_F10);
    Key(Qt::Key_Right);
    Key(Qt::Key_Return);
    QVERIFY(f.Board()->Enabled());
    QCOMPARE(QApplication::focusWidget(), f.Board());
    Key(Qt::Key_Space);
    QCOMPARE(f.Board()->Cell(4, 2), 2);
}

// What the status panel says reaches a screen reader as a notice, after the cell: at start
// (where the panel stays empty) the side that opens, after each move the next side or the
// refusal, each time; after the winning stone the box, not the next side.
void TestMainWindow::statusReachesScreenReaders() {
    static QStringList told;
    told.clear();
    SetAccessibilityListener([](QAccessibleEvent &event) {
        QAccessibleInterface *source = event.accessibleInterface();
        if (source == nullptr)
            return;
        if (const auto notice = NoticeText(event))
            told << "notice " + *notice;
        else if (event.type() == QAccessible::Focus && source->role() == QAccessible::Cell)
            told << "cell " + source->text(QAccessible::Name);
        else if (event.type() == QAccessible::Focus && source->role() == QAccessible::Table)
            told << "board " + source->text(QAccessible::Name) + " " +
                        source->text(QAccessible::Description);
    });
    // Heard by no later test.
    const auto stop = qScopeGuard([] { SetAccessibilityListener({}); });
    const auto take = [] {
        QCoreApplication::processEvents();
        return std::exchange(told, {});
    };
    {
        FormsFixture f;
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        // The offscreen platform may hand the window the focus twice; the last time counts.
        // The board is named first, once; its cell follows once a screen reader has read it.
        const QStringList last = {"cell 第3列第3行，空", "notice 请第一位选手出棋"};
        QStringList start;
        QTRY_VERIFY((start += take()).mid(start.size() - 2) == last);
        QCOMPARE(start.filter("board"), QStringList({"board 棋盘 5列 × 5行"}));
        QVERIFY(start.indexOf("board 棋盘 5列 × 5行") < start.indexOf(last.first()));
        QCOMPARE(f.Panel1(), QString());
        Key(Qt::Key_Space);
        QCOMPARE(take(), QStringList({"cell 第3列第3行，第一位选手", "notice " + PromptP2}));
        Key(Qt::Key_Space);
        QCOMPARE(take(), QStringList({"cell 第3列第3行，第一位选手", "notice " + RefusedP2}));
        Key(Qt::Key_Space);
        QCOMPARE(take(), QStringList({"cell 第3列第3行，第一位选手", "notice " + RefusedP2}));
        // The menu gives the board the focus back before "设置" runs; the dialog opening then
        // is what is told, not the board under it.
        QStringList atDialog;
        {
            ModalAnswer<TForm2> settings([&](TForm2 *dialog) {
                atDialog = take();
                dialog->close();
            });
            Key(Qt::Key_F10);
            take();
            Key(Qt::Key_Return);
            QVERIFY(settings.Answered());
        }
        QCOMPARE(atDialog, QStringList());
        // Back on the board: its cell and the status.
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        f.Board()->setFocus();
        const QStringList back = take();
        QCOMPARE(back.mid(back.size() - 2),
                 QStringList({"cell 第3列第3行，第一位选手", "notice " + RefusedP2}));
        // A click on the board is a move too.
        f.Click(0, 0);
        QCOMPARE(take(), QStringList({"cell 第1列第1行，第二位选手", "notice 请第一位选手出棋"}));
        for (int x = 0; x < 4; ++x)
            f.Board()->AddP1Chessman(x, 2);
        QStringList atBox;
        ModalAnswer<QMessageBox> answer([&](QMessageBox *box) {
            atBox = take();
            box->accept();
        });
        f.Click(4, 2);
        QVERIFY(answer.Answered());
        // The click went to another cell than the cursor's: only the notice is sure to be heard.
        QCOMPARE(atBox, QStringList({"notice 第5列第3行，第一位选手"}));
        QVERIFY(!take().contains("notice " + PromptP2));
    }
}

void TestMainWindow::menuByKeyboard_data() {
    QTest::addColumn<QList<QKeyCombination>>("keys"); // Alt: pressed and released alone
    QTest::addColumn<QString>("command");             // the command that runs, or none
    QTest::addColumn<QString>("active");              // the command highlighted at the end
    using Keys = QList<QKeyCombination>;
    const QKeyCombination F10 = Qt::Key_F10, Right = Qt::Key_Right, Left = Qt::Key_Left,
                          Enter = Qt::Key_Return, Space = Qt::Key_Space, Escape = Qt::Key_Escape,
                          Alt = Qt::Key_Alt;
    QTest::newRow("F10 highlights the first command") << Keys{F10} << ""
                                                      << "设置";
    QTest::newRow("F10 Enter opens the settings") << Keys{F10, Enter} << "设置"
                                                  << "";
    QTest::newRow("F10 Right Enter starts") << Keys{F10, Right, Enter} << "开始"
                                            << "";
    QTest::newRow("Alt alone, Right, Space starts") << Keys{Alt, Right, Space} << "开始"
                                                    << "";
    QTest::newRow("Left goes round to the last command") << Keys{F10, Left} << ""
                                                         << "我的博客";
    QTest::newRow("Right goes round to the first") << Keys{F10, Right, Right, Right, Right} << ""
                                                   << "设置";
    QTest::newRow("Escape gives the focus back") << Keys{F10, Right, Escape} << ""
                                                 << "";
    QTest::newRow("F10 again gives the focus back") << Keys{F10, F10} << ""
                                                    << "";
    QTest::newRow("Alt alone again gives the focus back") << Keys{Alt, Alt} << ""
                                                          << "";
    QTest::newRow("Alt with another key is no menu key")
        << Keys{Qt::AltModifier | Qt::Key_Left} << ""
        << "";
}

void TestMainWindow::menuByKeyboard() {
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(QString, command);
    QFETCH(QString, active);
    FormsFixture f;
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QString ran;
    for (TMenuItem *item : {Form1->N1, Form1->N2, Form1->N3, Form1->N4})
        item->OnClick = [&ran, item](TObject *) { ran = item->Caption(); };
    for (const QKeyCombination key : keys) {
        if (key == QKeyCombination(Qt::Key_Alt)) {
            AltAlone();
        } else if (key.keyboardModifiers() & Qt::AltModifier) {
            QTest::keyPress(KeyTarget(), Qt::Key_Alt, Qt::AltModifier);
            Key(key.key(), Qt::AltModifier);
            QTest::keyRelease(KeyTarget(), Qt::Key_Alt);
        } else {
            Key(key.key());
        }
    }
    QCOMPARE(ran, command);
    QAction *highlighted = Form1->mm1->activeAction();
    QCOMPARE(highlighted != nullptr ? highlighted->text() : QString(), active);
    // The menu holds the focus while a command is highlighted; otherwise the board has it.
    QWidget *expected = active.isEmpty() ? static_cast<QWidget *>(f.Board()) : Form1->mm1;
    QCOMPARE(QApplication::focusWidget(), expected);
    // No command has a shortcut or an underlined letter.
    for (QAction *item : Form1->mm1->actions()) {
        QVERIFY(!item->text().contains('&'));
        QVERIFY(item->shortcut().isEmpty());
    }
}

void TestMainWindow::keyboardSurvivesLeavingTheWindow_data() {
    QTest::addColumn<bool>("menuOpen"); // the menu in keyboard mode when the window is left
    QTest::addColumn<bool>("altHeld");  // Alt pressed before leaving, released after coming back
    QTest::newRow("Alt+Tab away and back") << false << true;
    QTest::newRow("the menu open when the window is left") << true << false;
}

void TestMainWindow::keyboardSurvivesLeavingTheWindow() {
    QFETCH(bool, menuOpen);
    QFETCH(bool, altHeld);
    FormsFixture f;
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Key(Qt::Key_Right); // the cursor from the middle cell to (3, 2)
    QCOMPARE(f.Board()->CursorCell()->X, 3);
    if (menuOpen)
        Key(Qt::Key_F10);
    if (altHeld)
        QTest::keyPress(KeyTarget(), Qt::Key_Alt, Qt::AltModifier);
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    // The Alt that went away with the window comes back without its press: no menu key.
    if (altHeld)
        QTest::keyRelease(KeyTarget(), Qt::Key_Alt);
    QCOMPARE(Form1->mm1->activeAction(), nullptr);
    QCOMPARE(QApplication::focusWidget(), f.Board());
    Key(Qt::Key_Right);
    QCOMPARE(f.Board()->CursorCell()->X, 4);
}

void TestMainWindow::menuCommandsForScreenReaders() {
    FormsFixture f;
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(Form1->mm1);
    QCOMPARE(bar->role(), QAccessible::MenuBar);
    QCOMPARE(bar->childCount(), 4);
    QStringList names;
    for (int i = 0; i < bar->childCount(); ++i) {
        QAccessibleInterface *item = bar->child(i);
        QCOMPARE(item->role(), QAccessible::MenuItem);
        QCOMPARE(item->parent(), bar);
        QCOMPARE(bar->indexOfChild(item), i);
        QVERIFY(item->actionInterface() != nullptr);
        QCOMPARE(item->actionInterface()->actionNames(),
                 QStringList{QAccessibleActionInterface::pressAction()});
        QVERIFY(!item->rect().isEmpty());
        QCOMPARE(bar->childAt(item->rect().center().x(), item->rect().center().y()), item);
        names << item->text(QAccessible::Name);
    }
    QCOMPARE(names, QStringList({"设置", "开始", "退出", "我的博客"}));
    // The highlighted command holds the focus while the menu is worked by keyboard.
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Key(Qt::Key_F10);
    Key(Qt::Key_Right);
    QCOMPARE(bar->focusChild(), bar->child(1));
    QVERIFY(bar->child(1)->state().focused);
    Key(Qt::Key_Escape);
}

void TestMainWindow::screenReaderPressAnswersAtOnce() {
    FormsFixture f;
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(Form1->mm1);
    const QString press = QAccessibleActionInterface::pressAction();
    // "开始": the press returns before the command has run; the command runs from the event
    // loop, as a click's.
    bar->child(1)->actionInterface()->doAction(press);
    QCOMPARE(f.Panel1(), QString());
    QTRY_COMPARE(f.Panel1(), PromptP1);
    // "设置": the press returns while no dialog is open; then the dialog opens as a click's.
    bool opened = false;
    ModalAnswer<TForm2> answer([&](TForm2 *dialog) {
        opened = true;
        dialog->close();
    });
    bar->child(0)->actionInterface()->doAction(press);
    QVERIFY(!opened);
    QVERIFY(Form2->isHidden());
    QTRY_VERIFY(answer.Answered());
    QVERIFY(opened);
}

// Under a screen reader the winning stone is told before the box opens, and the event loop
// runs meanwhile, so that the reader can ask what it is told. What a reader asked for earlier
// (its "Press" on a command or on the board) may arrive then: it is refused, as the box, once
// open, would refuse it; no window opens ahead of the box, and the won game stays as it was.
void TestMainWindow::requestsWhileTheBoxOpensAreRefused() {
    // A listener that never reads the notice: the wait before the box lasts its whole second.
    SetAccessibilityListener([](QAccessibleEvent &) {});
    const auto stop = qScopeGuard([] { SetAccessibilityListener({}); });
    FormsFixture f;
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QVERIFY(f.Board()->hasFocus());
    for (int x = 0; x < 4; ++x)
        f.Board()->AddP1Chessman(x, 0);
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(Form1->mm1);
    const QString press = QAccessibleActionInterface::pressAction();
    int boxes = 0;
    ModalAnswer<QMessageBox> answer([&](QMessageBox *box) {
        ++boxes;
        box->accept();
    });
    // "设置", "开始", and the board's own "Press", asked for as the winning click comes.
    QMetaObject::invokeMethod(
        Form1,
        [&] {
            bar->child(0)->actionInterface()->doAction(press);
            bar->child(1)->actionInterface()->doAction(press);
            QAccessible::queryAccessibleInterface(f.Board())->actionInterface()->doAction(press);
        },
        Qt::QueuedConnection);
    f.Click(4, 0);
    QVERIFY(answer.Answered());
    QCoreApplication::processEvents();
    QCOMPARE(boxes, 1);
    QVERIFY(Form2->isHidden());
    QVERIFY(!f.Board()->Enabled());
    for (int x = 0; x < 5; ++x)
        QCOMPARE(f.Board()->Cell(x, 0), 1);
    QCOMPARE(f.Panel1(), PromptP2);
}

// A screen reader's "Press" that comes while the winner's box is up is refused as it comes,
// also when the box has closed before the command would run (as after a win where nothing
// waits for a reader before the box: Windows' readers are given the stone with its event).
void TestMainWindow::pressesWhileTheBoxIsUpAreRefused() {
    FormsFixture f;
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    for (int x = 0; x < 4; ++x)
        f.Board()->AddP1Chessman(x, 0);
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(Form1->mm1);
    QAccessibleInterface *board = QAccessible::queryAccessibleInterface(f.Board());
    const QString press = QAccessibleActionInterface::pressAction();
    ModalAnswer<QMessageBox> answer([&](QMessageBox *box) {
        bar->child(0)->actionInterface()->doAction(press);
        bar->child(1)->actionInterface()->doAction(press);
        board->actionInterface()->doAction(press);
        board->focusChild()->actionInterface()->doAction(press);
        box->accept();
    });
    f.Click(4, 0);
    QVERIFY(answer.Answered());
    QTest::qWait(50);
    QVERIFY(Form2->isHidden());
    QVERIFY(!f.Board()->Enabled());
    for (int x = 0; x < 5; ++x)
        QCOMPARE(f.Board()->Cell(x, 0), 1);
    QCOMPARE(f.Panel1(), PromptP2);
}

namespace {

// Clicks the menu command as the mouse does, and says whether the event loop ran before the
// command did what it does: a call queued before the click runs during a wait for a screen
// reader, or else only once the command has acted (inside the window it opened, or after).
bool LoopRanFirst(QAction *command, const std::function<bool()> &acted) {
    std::optional<bool> first;
    RunLater(Form1, 0, [&] { first = !acted(); });
    QTest::mouseClick(Form1->mm1, Qt::LeftButton, {}, Form1->mm1->actionGeometry(command).center());
    QCoreApplication::processEvents();
    return first.value_or(false);
}

// A screen reader, or the stand-in for it, takes in a click: it asks where the window is.
void LookSoon(QWidget *window) {
    RunLater(window, 20, [window] { QAccessible::queryAccessibleInterface(window)->rect(); });
}

} // namespace

// While a screen reader runs, a click that opens a window ("设置") does so once the reader has
// taken the click in; a click that opens none ("开始", "我的博客") acts at once, and so does
// every click for an accessibility client that is not a screen reader.
void TestMainWindow::readerWaitsOnlyForClicksThatOpenAWindow_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("reader");
    QTest::addColumn<bool>("waits");
    QTest::newRow("设置, a screen reader") << 0 << true << true;
    QTest::newRow("设置, another client") << 0 << false << false;
    QTest::newRow("开始, a screen reader") << 1 << true << false;
    QTest::newRow("我的博客, a screen reader") << 3 << true << false;
}

void TestMainWindow::readerWaitsOnlyForClicksThatOpenAWindow() {
    QFETCH(int, command);
    QFETCH(bool, reader);
    QFETCH(bool, waits);
#ifdef Q_OS_WIN
    if (command == 3)
        QSKIP("On Windows the shell is asked, which only e2e_wine sees, from outside");
#endif
    SetAccessibilityListener([](QAccessibleEvent &) {},
                             reader ? TListener::ScreenReader : TListener::OtherClient);
    const auto stop = qScopeGuard([] { SetAccessibilityListener({}); });
    FormsFixture f;
    f.Click(0, 0);
    // No desktop opener: the address goes to the recorder.
    QTemporaryDir bin;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8());
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    UrlRecorder recorder;
    const QString scheme = QUrl(BlogAddress).scheme();
    QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    const auto unset = qScopeGuard([&] { QDesktopServices::unsetUrlHandler(scheme); });

    QAction *item = Form1->mm1->actions().at(command);
    LookSoon(Form1);
    if (command == 0) {
        ModalAnswer<TForm2> answer([](TForm2 *dialog) { dialog->close(); });
        QCOMPARE(LoopRanFirst(item, [] { return Form2->isVisible(); }), waits);
        QVERIFY(answer.Answered());
    } else if (command == 1) {
        QCOMPARE(LoopRanFirst(item,
                              [&] { return f.Panel1() == PromptP2 && f.Board()->Cell(0, 0) == 0; }),
                 waits);
    } else {
        QCOMPARE(LoopRanFirst(item, [&] { return !recorder.Opened.isEmpty(); }), waits);
    }
}

// A screen reader that lets two clicks in a row go by without asking where the window is takes
// in no clicks: it is not waited for, a second each time, until it asks again.
void TestMainWindow::readerThatNeverLooksIsNotWaitedFor() {
    SetAccessibilityListener([](QAccessibleEvent &) {});
    const auto stop = qScopeGuard([] { SetAccessibilityListener({}); });
    FormsFixture f;
    const auto settings = [] {
        ModalAnswer<TForm2> answer([](TForm2 *dialog) { dialog->close(); });
        const bool waited = LoopRanFirst(Form1->N1, [] { return Form2->isVisible(); });
        return answer.Answered() ? std::optional(waited) : std::nullopt;
    };
    QCOMPARE(settings(), std::optional(true));
    QCOMPARE(settings(), std::optional(true));
    QCOMPARE(settings(), std::optional(false));
    QAccessible::queryAccessibleInterface(Form1)->rect();
    QCOMPARE(settings(), std::optional(true));
}

QTEST_MAIN(TestMainWindow)
#include "test_uMain.moc"
