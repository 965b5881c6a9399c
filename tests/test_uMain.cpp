// The main window through its real widgets: layout and texts, the game flow in the status bar,
// the winner's box, the four commands, snapping to the screen's edges, what screen readers see.

#include "FormsFixture.h"

#include "platform/Title.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QScreen>

#include <stdexcept>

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
    void blogOpensTheAddress();
    void settingsCommandIsModal();
    void snapsToScreenEdges_data();
    void snapsToScreenEdges();
    void textsReachScreenReaders();
};

void TestMainWindow::startUp() {
    FormsFixture f;
    QCOMPARE(Form1->windowTitle(), QString("Form1"));
    QCOMPARE(Form1->stat1->PanelCount(), 2);
    QCOMPARE(Form1->stat1->Panels(0)->Text(), QString("状态:"));
    QCOMPARE(f.Panel1(), QString());
    QCOMPARE(Form1->stat1->Panels(0)->width(), 50);
    QVERIFY(Form1->stat1->Panels(1)->x() + Form1->stat1->Panels(1)->width() >
            Form1->stat1->width() - 30);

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
        // Centred on the whole screen, not over the main window.
        QVERIFY(box->parentWidget() == nullptr);
        const QPoint off = box->frameGeometry().center() - box->screen()->geometry().center();
        QVERIFY2(off.manhattanLength() <= 2,
                 qPrintable(QString("%1,%2").arg(off.x()).arg(off.y())));
        box->button(QMessageBox::Ok)->click();
    });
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
    QTimer::singleShot(0, Form1, [] { Form1->N3->trigger(); });
    QTimer::singleShot(5000, Form1, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    const int result = QCoreApplication::exec();
    QVERIFY(!timedOut);
    QCOMPARE(result, 0);
}

void TestMainWindow::blogOpensTheAddress() {
    FormsFixture f;
    f.Click(0, 0);
    UrlRecorder recorder;
    const QString scheme = QUrl(BlogAddress).scheme();
    QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    Form1->N4->trigger();
    QDesktopServices::unsetUrlHandler(scheme);
    QCOMPARE(recorder.Opened, QList<QUrl>({QUrl(BlogAddress)}));
    QVERIFY(QUrl(BlogAddress).isValid());
    QCOMPARE(f.Panel1(), PromptP2);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestMainWindow::settingsCommandIsModal() {
    FormsFixture f;
    f.Click(0, 0);
    bool modal = false;
    ModalAnswer<TForm2> answer([&](TForm2 *dialog) {
        modal = dialog->isModal();
        // The main window takes no clicks meanwhile: a click from the window system is
        // blocked before it reaches the board.
        const QPoint at = f.Board()->mapTo(Form1, f.CellCentre(1, 1));
        QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, at);
        dialog->close();
    });
    Form1->N1->trigger();
    QVERIFY(answer.Answered());
    QVERIFY(modal);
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
    for (const char *text : {"大小:", "X", "线条颜色", "一号选手颜色", "二号选手颜色", "确定"})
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

QTEST_MAIN(TestMainWindow)
#include "test_uMain.moc"
