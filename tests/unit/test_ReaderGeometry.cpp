// Where screen readers are told the program's own objects lie, at the screen scale the test is
// run at (CTest runs it at 1, 1.5 and 2): in the screen's pixels, so that a reader's point at
// the middle of an object finds that object again. Qt's own objects are left as Qt makes them.
// On Windows, Qt's UI Automation bridge converts to the screen's pixels itself: there the
// objects stay in logical pixels, or the scale would apply twice.

#include "FormsFixture.h"

#include "colorchooser/ColorChooser.h"

#include <QAccessible>
#include <QScreen>

#include <cmath>

namespace {

#ifdef Q_OS_WIN
constexpr bool ReadersTakeScreenPixels = false;
#else
constexpr bool ReadersTakeScreenPixels = true;
#endif

// The pixels screen readers are told of a rectangle of the widget's, worked out from the scale
// alone: the offscreen screen's top left corner is (0, 0).
QRect AsReadersAreTold(const QWidget *widget, const QRect &local) {
    const qreal s = ReadersTakeScreenPixels ? widget->screen()->devicePixelRatio() : 1;
    const QPoint at = widget->mapToGlobal(local.topLeft());
    const auto round = [](qreal v) { return static_cast<int>(std::lround(v)); };
    return {QPoint(round(at.x() * s), round(at.y() * s)),
            QSize(round(local.width() * s), round(local.height() * s))};
}

QAccessibleInterface *Of(QObject *object) {
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

class TestReaderGeometry : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void objectsAsReadersAreTold_data();
    void objectsAsReadersAreTold();
    void qtsOwnObjectsAreLeftAlone();
};

void TestReaderGeometry::initTestCase() {
    qInfo("screen scale %g", QGuiApplication::primaryScreen()->devicePixelRatio());
}

void TestReaderGeometry::objectsAsReadersAreTold_data() {
    QTest::addColumn<QString>("object");
    for (const char *object :
         {"main window", "settings dialog", "swatch", "menu bar", "menu command", "board",
          "board's cell", "status panel", "chooser's grid", "chooser's cell"})
        QTest::newRow(object) << QString(object);
}

void TestReaderGeometry::objectsAsReadersAreTold() {
    QFETCH(QString, object);
    FormsFixture f;
    Form1->move(37, 23); // off the screen's corner, where scaling would not show
    Form2->show();
    TColorChooser chooser;
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    f.Click(1, 2); // the cursor's cell, which the board shows readers

    QAccessibleInterface *seen = nullptr;
    QRect expected;
    QAccessibleInterface *parent = nullptr; // whose point lookup must find it
    if (object == "main window") {
        seen = Of(Form1);
        expected = AsReadersAreTold(Form1, Form1->rect());
    } else if (object == "settings dialog") {
        seen = Of(Form2);
        expected = AsReadersAreTold(Form2, Form2->rect());
    } else if (object == "swatch") {
        seen = Of(Form2->lbl4);
        expected = AsReadersAreTold(Form2->lbl4, Form2->lbl4->rect());
    } else if (object == "menu bar") {
        seen = Of(Form1->mm1);
        expected = AsReadersAreTold(Form1->mm1, Form1->mm1->rect());
    } else if (object == "menu command") {
        parent = Of(Form1->mm1);
        seen = parent->child(2);
        expected = AsReadersAreTold(Form1->mm1, Form1->mm1->actionGeometry(Form1->N3));
    } else if (object == "board") {
        seen = Of(f.Board());
        expected = AsReadersAreTold(f.Board(), f.Board()->rect());
    } else if (object == "board's cell") {
        parent = Of(f.Board());
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->text(QAccessible::Name) == QString("第2列第3行，第一位选手"))
                seen = parent->child(i);
        const QPoint corner = f.CellCentre(1, 2) - QPoint(15, 15); // a 30-pixel cell
        expected = AsReadersAreTold(f.Board(), QRect(corner, QSize(30, 30)));
    } else if (object == "status panel") {
        TStatusPanel *panel = Form1->stat1->Panels(1);
        seen = Of(panel);
        QCOMPARE(seen->text(QAccessible::Name), QString("请第二位选手出棋"));
        expected = AsReadersAreTold(panel, panel->rect());
    } else if (object == "chooser's grid") {
        seen = Of(chooser.BasicGrid());
        expected = AsReadersAreTold(chooser.BasicGrid(), chooser.BasicGrid()->rect());
    } else {
        parent = Of(chooser.BasicGrid());
        seen = parent->child(9);
        expected = AsReadersAreTold(chooser.BasicGrid(), chooser.BasicGrid()->CellRect(9));
    }
    QVERIFY(seen != nullptr);
    QCOMPARE(seen->rect(), expected);
    if (parent != nullptr)
        QCOMPARE(parent->childAt(expected.center().x(), expected.center().y()), seen);
}

void TestReaderGeometry::qtsOwnObjectsAreLeftAlone() {
    FormsFixture f;
    Form1->move(37, 23);
    Form2->show();
    // Qt's edit box, in Qt's logical pixels: at scale 1 the same as the screen's.
    TEdit *box = Form2->edtColumns;
    QCOMPARE(Of(box)->rect(), QRect(box->mapToGlobal(QPoint(0, 0)), box->size()));
}

QTEST_MAIN(TestReaderGeometry)
#include "test_ReaderGeometry.moc"
