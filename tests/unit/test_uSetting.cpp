// The settings dialog through its real widgets: layout, loading, applying in order, the
// failure paths, the keys that must do nothing, the shared colour chooser, its place.

#include "FormsFixture.h"

#include "colorchooser/ColorChooser.h"
#include "colorchooser/ColorDialog.h"
#include "platform/Accessibility.h"
#include "platform/Title.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>

#include <optional>

namespace {

// Shows the dialog the way "设置" does, runs `steps` inside it, and returns once it is hidden.
// The steps must end by closing it, one way or another.
bool RunDialog(const std::function<void(TForm2 *)> &steps) {
    ModalAnswer<TForm2> answer([&](TForm2 *dialog) { steps(dialog); });
    Form1->N1->trigger();
    return answer.Answered() && Form2->isHidden();
}

// Presses "确定" and answers the error box it raises; returns the box's text, or nothing when
// no box came.
QString PressOkExpectingError() {
    QString text;
    ModalAnswer<QMessageBox> answer(
        [&](QMessageBox *box) {
            text = box->text();
            QCOMPARE(box->icon(), QMessageBox::Critical);
            QCOMPARE(box->windowTitle(), ApplicationTitle());
            QCOMPARE(box->buttons().size(), 1);
            box->button(QMessageBox::Ok)->click();
        },
        Form2);
    QTest::mouseClick(Form2->btn1, Qt::LeftButton);
    return text;
}

// Confirms the colour chooser on `colour` (or cancels it, when `colour` is invalid), typed
// into its HTML field, and returns the colour it had when it opened.
QColor AnswerChooser(TLabel *label, QColor colour) {
    QColor opened;
    ModalAnswer<TColorChooser> answer(
        [&](TColorChooser *chooser) {
            opened = chooser->CurrentColor();
            const auto type = [chooser](const QColor &typed) {
                chooser->HtmlEdit()->selectAll();
                QTest::keyClicks(chooser->HtmlEdit(), typed.name());
                QCOMPARE(chooser->CurrentColor(), typed);
            };
            if (colour.isValid()) {
                type(colour);
                QTest::mouseClick(chooser->Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            } else {
                type(Qt::blue); // changed, then cancelled
                QTest::mouseClick(chooser->Buttons()->button(QDialogButtonBox::Cancel),
                                  Qt::LeftButton);
            }
        },
        Form2);
    QTest::mouseClick(label, Qt::LeftButton);
    return answer.Answered() ? opened : QColor();
}

} // namespace

class TestSettingsDialog : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void showingLoadsTheBoard();
    void okWithoutChangesKeepsTheBoard();
    void okAppliesSizeAndColours();
    void sizeTexts_data();
    void sizeTexts();
    void negativeSizeStopsTheSteps_data();
    void negativeSizeStopsTheSteps();
    void enormousSizesPlay_data();
    void enormousSizesPlay();
    void keysThatDoNothing();
    void keysThatPressOk_data();
    void keysThatPressOk();
    void chooserSharesItsColour();
    void titleBarCloseAppliesNothing();
    void coloursAfterAWinKeepTheBoardStopped();
    void lateRequestsFindTheInputHeld();
    void noModalWindowRunsTwice();
    void readerWaitsForClicksThatOpenAWindow_data();
    void readerWaitsForClicksThatOpenAWindow();
    void placeIsCentredThenKept();
    void placeStaysOffTheDesktopsTopLeft();
};

void TestSettingsDialog::layout() {
    FormsFixture f;
    Form2->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QCOMPARE(Form2->windowTitle(), QString("Setting"));
    QCOMPARE(Form2->size(), QSize(195, 131));
    QCOMPARE(Form2->minimumSize(), Form2->maximumSize());
    const Qt::WindowFlags flags = Form2->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    struct Place {
        QWidget *control;
        QRect design;
        QString caption;
    };
    const Place places[] = {
        {Form2->lbl1, {8, 8, 28, 13}, "大小:"},
        {Form2->edtColumns, {42, 5, 39, 21}, ""},
        {Form2->lbl2, {87, 8, 6, 13}, "X"},
        {Form2->edtRows, {99, 5, 39, 21}, ""},
        {Form2->lbl3, {8, 40, 48, 13}, "线条颜色"},
        {Form2->lbl4, {8, 67, 72, 13}, "一号选手颜色"},
        {Form2->lbl5, {8, 96, 72, 13}, "二号选手颜色"},
        {Form2->btn1, {112, 91, 75, 25}, "确定"},
    };
    for (const Place &p : places) {
        QCOMPARE(p.control->mapTo(Form2, QPoint(0, 0)), p.design.topLeft());
        if (auto *label = qobject_cast<QLabel *>(p.control)) {
            // Labels size themselves to their captions.
            QCOMPARE(label->text(), p.caption);
            QCOMPARE(label->size(), label->sizeHint());
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        } else {
            QCOMPARE(p.control->size(), p.design.size());
        }
        QCOMPARE(p.control->font().pixelSize(), 11);
        QCOMPARE(p.control->font().family(), QString("Tahoma"));
    }
    QCOMPARE(Form2->btn1->text(), QString("确定"));
    QVERIFY(!Form2->btn1->isDefault() && !Form2->btn1->autoDefault());

    // Tab order: columns, rows, the button, and round again.
    const auto nextStop = [](QWidget *w) {
        do
            w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus);
        return w;
    };
    QCOMPARE(nextStop(Form2->edtColumns), static_cast<QWidget *>(Form2->edtRows));
    QCOMPARE(nextStop(Form2->edtRows), static_cast<QWidget *>(Form2->btn1));
    QCOMPARE(nextStop(Form2->btn1), static_cast<QWidget *>(Form2->edtColumns));
    Form2->close();
}

void TestSettingsDialog::showingLoadsTheBoard() {
    FormsFixture f;
    QVERIFY(RunDialog([](TForm2 *d) {
        QCOMPARE(d->edtColumns->Text(), QString("5"));
        QCOMPARE(d->edtRows->Text(), QString("5"));
        QCOMPARE(d->lbl3->Color(), clRed);
        QCOMPARE(d->lbl4->Color(), clBlack);
        QCOMPARE(d->lbl5->Color(), clYellow);
        // Each label is the swatch of its colour.
        QCOMPARE(d->lbl3->palette().color(QPalette::Window), QColor(Qt::red));
        QVERIFY(d->lbl3->autoFillBackground());
        // Typed and not applied: discarded at the next showing.
        d->edtRows->SetText("9");
        d->lbl4->SetColor(clGreen);
        d->close();
    }));
    f.Board()->SetColumns(12);
    f.Board()->SetPlayerTwoColor(clWhite);
    QVERIFY(RunDialog([](TForm2 *d) {
        QCOMPARE(d->edtColumns->Text(), QString("12"));
        QCOMPARE(d->edtRows->Text(), QString("5"));
        QCOMPARE(d->lbl4->Color(), clBlack);
        QCOMPARE(d->lbl5->Color(), clWhite);
        d->close();
    }));
}

void TestSettingsDialog::okWithoutChangesKeepsTheBoard() {
    FormsFixture f;
    f.Click(1, 1);
    QVERIFY(RunDialog([](TForm2 *d) { QTest::mouseClick(d->btn1, Qt::LeftButton); }));
    QCOMPARE(Form2->ModalResult(), mrCancel);
    QCOMPARE(f.Board()->Rows(), 5);
    QCOMPARE(f.Board()->Columns(), 5);
    QCOMPARE(f.Board()->LineColor(), clRed);
    QCOMPARE(f.Board()->Cell(1, 1), 1);
}

void TestSettingsDialog::okAppliesSizeAndColours() {
    FormsFixture f;
    f.Click(0, 0);
    f.Click(4, 4);
    f.Click(1, 4);
    const QString panel = f.Panel1();
    QVERIFY(RunDialog([](TForm2 *d) {
        d->edtColumns->SetText("8");
        d->edtRows->SetText("6");
        d->lbl3->SetColor(clGreen);
        d->lbl4->SetColor(clWhite);
        d->lbl5->SetColor(clBlack);
        QTest::mouseClick(d->btn1, Qt::LeftButton);
    }));
    QCOMPARE(f.Board()->Columns(), 8);
    QCOMPARE(f.Board()->Rows(), 6);
    QCOMPARE(f.Board()->LineColor(), clGreen);
    QCOMPARE(f.Board()->PlayerOneColor(), clWhite);
    QCOMPARE(f.Board()->PlayerTwoColor(), clBlack);
    // The stones that still fit stay, the turn and the status text do not change.
    QCOMPARE(f.Board()->Cell(0, 0), 1);
    QCOMPARE(f.Board()->Cell(4, 4), 2);
    QCOMPARE(f.Board()->Cell(1, 4), 1);
    QCOMPARE(f.Board()->LastPlayer(), LpP1);
    QCOMPARE(f.Panel1(), panel);
    f.Click(7, 5);
    QCOMPARE(f.Board()->Cell(7, 5), 2);
}

void TestSettingsDialog::sizeTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::newRow("blank then 7") << " 7" << 7;
    QTest::newRow("7 then blank") << "7 " << 5;
    QTest::newRow("letters") << "abc" << 5;
    QTest::newRow("fraction") << "1.5" << 5;
    QTest::newRow("empty") << "" << 5;
    QTest::newRow("dollar hex") << "$A" << 10;
    QTest::newRow("0x hex") << "0x10" << 16;
    QTest::newRow("plus sign") << "+9" << 9;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("out of range") << "2147483648" << 5;
}

void TestSettingsDialog::sizeTexts() {
    QFETCH(QString, text);
    QFETCH(int, rows);
    FormsFixture f;
    f.Board()->SetRows(3);
    QVERIFY(RunDialog([&](TForm2 *d) {
        d->edtRows->clear();
        QTest::keyClicks(d->edtRows, text);
        QTest::mouseClick(d->btn1, Qt::LeftButton);
    }));
    QCOMPARE(f.Board()->Rows(), rows);
    QCOMPARE(f.Board()->Columns(), 5);
}

void TestSettingsDialog::negativeSizeStopsTheSteps_data() {
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<int>("columnsAfter");
    // After a failed Rows nothing later is applied; after a failed Columns, no colour.
    QTest::newRow("rows") << "8"
                          << "-1" << -1 << 5;
    QTest::newRow("columns") << "-5"
                             << "6" << 6 << -5;
    QTest::newRow("both") << "-5"
                          << "-5" << -5 << 5;
}

void TestSettingsDialog::negativeSizeStopsTheSteps() {
    QFETCH(QString, columns);
    QFETCH(QString, rows);
    QFETCH(int, rowsAfter);
    QFETCH(int, columnsAfter);
    FormsFixture f;
    f.Click(1, 1);
    QVERIFY(RunDialog([&](TForm2 *d) {
        d->edtColumns->SetText(columns);
        d->edtRows->SetText(rows);
        d->lbl3->SetColor(clGreen);
        QCOMPARE(PressOkExpectingError(), QString("Range check error."));
        QVERIFY(d->isVisible());
        QCOMPARE(d->edtColumns->Text(), columns);
        QCOMPARE(d->edtRows->Text(), rows);
        QCOMPARE(f.Board()->Rows(), rowsAfter);
        QCOMPARE(f.Board()->Columns(), columnsAfter);
        QCOMPARE(f.Board()->LineColor(), clRed);
        // Corrected, the first "确定" applies everything and closes; no error box may come
        // (the fixture fails the test on one that nobody answers).
        d->edtColumns->SetText("15");
        d->edtRows->SetText("15");
        QTest::mouseClick(d->btn1, Qt::LeftButton);
    }));
    QCOMPARE(f.Board()->Rows(), 15);
    QCOMPARE(f.Board()->Columns(), 15);
    QCOMPARE(f.Board()->LineColor(), clGreen);
    // A playable 15 x 15 board that kept its stone.
    QCOMPARE(f.Board()->Cell(1, 1), 1);
    f.Click(14, 14);
    QCOMPARE(f.Board()->Cell(14, 14), 2);
    QCOMPARE(f.Panel1(), QString("请第一位选手出棋"));
}

void TestSettingsDialog::enormousSizesPlay_data() {
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("expected");
    QTest::newRow("one zero too many") << "100000" << 100000;
    QTest::newRow("largest") << "2147483647" << 2147483647;
}

void TestSettingsDialog::enormousSizesPlay() {
    QFETCH(QString, size);
    QFETCH(int, expected);
    FormsFixture f;
    f.Click(0, 0);
    // No error box may come up: the fixture fails the test on one that nobody answers.
    QVERIFY(RunDialog([&](TForm2 *d) {
        d->edtColumns->SetText(size);
        d->edtRows->SetText(size);
        QTest::mouseClick(d->btn1, Qt::LeftButton);
    }));
    QCOMPARE(f.Board()->Columns(), expected);
    QCOMPARE(f.Board()->Rows(), expected);
    QCOMPARE(f.Board()->Cell(0, 0), 1);
    f.Click(1, 1);
    QCOMPARE(f.Board()->Cell(1, 1), 2);
    QCOMPARE(f.Panel1(), QString("请第一位选手出棋"));
    QVERIFY(RunDialog([&](TForm2 *d) {
        d->edtColumns->SetText("6");
        d->edtRows->SetText("6");
        QTest::mouseClick(d->btn1, Qt::LeftButton);
    }));
    QCOMPARE(f.Board()->Cell(1, 1), 2);
    f.Click(5, 5);
    QCOMPARE(f.Board()->Cell(5, 5), 1);
}

void TestSettingsDialog::keysThatDoNothing() {
    FormsFixture f;
    bool stillOpen = false;
    QVERIFY(RunDialog([&](TForm2 *d) {
        d->edtRows->setFocus();
        d->edtRows->SetText("8");
        QTest::keyClick(d->edtRows, Qt::Key_Return);
        QTest::keyClick(d->edtRows, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(d->edtColumns, Qt::Key_Escape);
        QTest::keyClick(d, Qt::Key_Escape);
        stillOpen = d->isVisible();
        d->close();
    }));
    QVERIFY(stillOpen);
    QCOMPARE(f.Board()->Rows(), 5);
}

void TestSettingsDialog::keysThatPressOk_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int{Qt::Key_Return};
    QTest::newRow("Space") << int{Qt::Key_Space};
}

void TestSettingsDialog::keysThatPressOk() {
    QFETCH(int, key);
    FormsFixture f;
    QVERIFY(RunDialog([&](TForm2 *d) {
        d->edtRows->SetText("8");
        d->btn1->setFocus();
        QTest::keyClick(d->btn1, static_cast<Qt::Key>(key));
        if (d->isVisible()) // the key did nothing: fail below, without hanging here
            d->close();
    }));
    QCOMPARE(f.Board()->Rows(), 8);
}

void TestSettingsDialog::chooserSharesItsColour() {
    FormsFixture f;
    QVERIFY(RunDialog([&](TForm2 *d) {
        // The first time the chooser opens on black, whatever the label holds.
        QCOMPARE(AnswerChooser(d->lbl3, Qt::green), QColor(Qt::black));
        QCOMPARE(d->lbl3->Color(), FromQColor(Qt::green));
        QCOMPARE(f.Board()->LineColor(), clRed);
        // Then on the last colour confirmed, for any label.
        QCOMPARE(AnswerChooser(d->lbl5, QColor()), QColor(Qt::green));
        QCOMPARE(d->lbl5->Color(), clYellow);
        // A cancelled pick does not move the chooser's own colour.
        QCOMPARE(AnswerChooser(d->lbl4, QColor(0x12, 0x34, 0x56)), QColor(Qt::green));
        QCOMPARE(d->lbl4->Color(), TColor{0x563412});
        QTest::mouseClick(d->btn1, Qt::LeftButton);
    }));
    QCOMPARE(f.Board()->LineColor(), FromQColor(Qt::green));
    QCOMPARE(f.Board()->PlayerOneColor(), TColor{0x563412});
    QCOMPARE(f.Board()->PlayerTwoColor(), clYellow);
    // The chooser carries its colour over to the next showing of the dialog.
    QVERIFY(RunDialog([&](TForm2 *d) {
        QCOMPARE(AnswerChooser(d->lbl3, QColor()), QColor(0x12, 0x34, 0x56));
        d->close();
    }));
}

void TestSettingsDialog::titleBarCloseAppliesNothing() {
    FormsFixture f;
    QVERIFY(RunDialog([&](TForm2 *d) {
        d->edtColumns->SetText("9");
        QCOMPARE(AnswerChooser(d->lbl3, Qt::green), QColor(Qt::black));
        d->close();
    }));
    QCOMPARE(Form2->ModalResult(), mrCancel);
    QCOMPARE(f.Board()->Columns(), 5);
    QCOMPARE(f.Board()->LineColor(), clRed);
    QVERIFY(RunDialog([&](TForm2 *d) {
        QCOMPARE(d->lbl3->Color(), clRed);
        QCOMPARE(d->edtColumns->Text(), QString("5"));
        d->close();
    }));
}

void TestSettingsDialog::coloursAfterAWinKeepTheBoardStopped() {
    FormsFixture f;
    f.Board()->SetEnabled(false); // as after a win
    QVERIFY(RunDialog([&](TForm2 *d) {
        d->lbl4->SetColor(clGreen);
        QTest::mouseClick(d->btn1, Qt::LeftButton);
    }));
    QVERIFY(!f.Board()->Enabled());
    QCOMPARE(f.Board()->PlayerOneColor(), clGreen);
}

void TestSettingsDialog::lateRequestsFindTheInputHeld() {
    FormsFixture f;
    // Requests that reach a window while a modal window holds the input, other than by the
    // window system (which drops them itself): a screen reader's press, a command or an event
    // queued before the modal window opened. Each one is refused, and no second modal showing
    // starts inside the first.
    const auto refusedWhileHeld = [&](const char *held) {
        int commands = 0;
        const TNotifyEvent settings = Form1->N1->OnClick;
        Form1->N1->OnClick = [&](TObject *) { ++commands; };
        Form1->N1->trigger();
        Form1->N1->OnClick = settings;
        QVERIFY2(commands == 0, held);
        QTest::mouseClick(f.Board(), Qt::LeftButton, {}, f.CellCentre(1, 1));
        QTest::keyClick(f.Board(), Qt::Key_Space);
        QVERIFY2(f.Board()->Cell(1, 1) == 0 && f.Board()->Cell(2, 2) == 0, held);
    };
    QVERIFY(RunDialog([&](TForm2 *d) {
        refusedWhileHeld("under the dialog");
        // The dialog asked to show modally again, as a late "设置" would: it returns at once.
        QCOMPARE(d->ShowModal(), mrNone);
        QVERIFY(d->isVisible() && QApplication::activeModalWidget() == d);
        d->edtColumns->SetText("9");
        ModalAnswer<TColorChooser> chooser(
            [&](TColorChooser *c) {
                refusedWhileHeld("under the chooser");
                // The dialog's own controls, pressed past the chooser: nothing happens.
                d->btn1->click();
                QTest::mouseClick(d->lbl4, Qt::LeftButton);
                QVERIFY(!d->dlgColor1->Execute());
                QVERIFY(c->isVisible() && QApplication::activeModalWidget() == c);
                c->reject();
            },
            d);
        QTest::mouseClick(d->lbl3, Qt::LeftButton);
        QVERIFY(chooser.Answered());
        QVERIFY(d->isVisible());
        QCOMPARE(f.Board()->Columns(), 5);
        d->close();
    }));
    // With no modal window, the same requests are heard again.
    QTest::mouseClick(f.Board(), Qt::LeftButton, {}, f.CellCentre(1, 1));
    QCOMPARE(f.Board()->Cell(1, 1), 1);
}

void TestSettingsDialog::noModalWindowRunsTwice() {
    // Qt says so when a dialog is run again inside its own run.
    QTest::failOnWarning(QRegularExpression("Recursive call"));
    FormsFixture f;
    const QString press = QAccessibleActionInterface::pressAction();
    QVERIFY(RunDialog([&](TForm2 *d) {
        // The chooser closed, and asked for again before its run has returned, as by a click
        // that came in with the closing: refused, the first run ends as it was answered.
        ModalAnswer<TColorChooser> chooser(
            [&](TColorChooser *c) {
                c->SetCurrentColor(ToQColor(clGreen));
                c->accept();
                QVERIFY(!d->dlgColor1->Execute());
                QTest::mouseClick(d->lbl4, Qt::LeftButton);
            },
            d);
        QTest::mouseClick(d->lbl3, Qt::LeftButton);
        QVERIFY(chooser.Answered());
        QCOMPARE(d->lbl3->Color(), clGreen);
        QCOMPARE(d->lbl4->Color(), clBlack);
        // A swatch's "Press" that runs while the error box holds the input: no chooser opens
        // over the box (the fixture fails the test on one that nobody answers).
        d->edtRows->SetText("-1");
        ModalAnswer<QMessageBox> box(
            [&](QMessageBox *b) {
                QAccessible::queryAccessibleInterface(d->lbl4)->actionInterface()->doAction(press);
                QCoreApplication::processEvents();
                QCOMPARE(QApplication::activeModalWidget(), b);
                b->accept();
            },
            d);
        QTest::mouseClick(d->btn1, Qt::LeftButton);
        QVERIFY(box.Answered());
        QCOMPARE(d->lbl4->Color(), clBlack);
        d->close();
    }));
}

// While a screen reader runs, a click in the dialog that opens a window (a swatch, or "确定"
// when the range error's box follows) does so once the reader has taken the click in: a call
// queued before the click runs before that window opens. "确定" that only applies and closes
// acts at once.
void TestSettingsDialog::readerWaitsForClicksThatOpenAWindow_data() {
    QTest::addColumn<QString>("click");
    QTest::addColumn<bool>("waits");
    QTest::newRow("a swatch") << "swatch" << true;
    QTest::newRow("确定, the range error's box") << "error" << true;
    QTest::newRow("确定") << "ok" << false;
}

void TestSettingsDialog::readerWaitsForClicksThatOpenAWindow() {
    QFETCH(QString, click);
    QFETCH(bool, waits);
    SetAccessibilityListener([](QAccessibleEvent &) {});
    const auto stop = qScopeGuard([] { SetAccessibilityListener({}); });
    FormsFixture f;
    std::optional<bool> first;
    QVERIFY(RunDialog([&](TForm2 *d) {
        RunLater(d, 20, [d] { QAccessible::queryAccessibleInterface(d)->rect(); });
        const auto acted = [d, click] {
            QWidget *top = QApplication::activeModalWidget();
            return click == "ok" ? !d->isVisible() : top != nullptr && top != d;
        };
        RunLater(d, 0, [&first, acted] { first = !acted(); });
        if (click == "swatch") {
            ModalAnswer<TColorChooser> chooser([](TColorChooser *c) { c->reject(); }, d);
            QTest::mouseClick(d->lbl3, Qt::LeftButton);
            QVERIFY(chooser.Answered());
            d->close();
        } else if (click == "error") {
            d->edtRows->SetText("-1");
            QCOMPARE(PressOkExpectingError(), QString("Range check error."));
            d->close();
        } else {
            QTest::mouseClick(d->btn1, Qt::LeftButton);
        }
    }));
    QCoreApplication::processEvents();
    QCOMPARE(first, std::optional(waits));
}

void TestSettingsDialog::placeIsCentredThenKept() {
    FormsFixture f;
    Form1->move(120, 90);
    QPoint firstCentre;
    QVERIFY(RunDialog([&](TForm2 *d) {
        firstCentre = d->frameGeometry().center();
        d->move(30, 40); // where the user drags it
        d->close();
    }));
    const QPoint off = firstCentre - Form1->frameGeometry().center();
    QVERIFY2(off.manhattanLength() <= 2, qPrintable(QString("%1,%2").arg(off.x()).arg(off.y())));
    Form1->move(200, 150);
    QVERIFY(RunDialog([&](TForm2 *d) {
        QCOMPARE(d->pos(), QPoint(30, 40));
        d->close();
    }));
}

void TestSettingsDialog::placeStaysOffTheDesktopsTopLeft() {
    FormsFixture f;
    // Centred over a main window that hangs off the top left, the dialog would start above
    // and left of the desktop: it is kept at the desktop's edges instead.
    Form1->move(-600, -500);
    const QPoint desktop = Form1->screen()->virtualGeometry().topLeft();
    QVERIFY(RunDialog([&](TForm2 *d) {
        QCOMPARE(d->frameGeometry().topLeft(), desktop);
        d->close();
    }));
}

QTEST_MAIN(TestSettingsDialog)
#include "test_uSetting.moc"
