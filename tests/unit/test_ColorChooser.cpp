// The colour chooser through its real widgets: every part in step with the others, custom
// colours kept by OK and dropped by Cancel, the keyboard, screen readers, translations,
// sharpness at any device pixel ratio, and nothing read from or written to the user's files.

#include "colorchooser/ColorChooser.h"

#include <QAccessible>
#include <QApplication>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The scratch home the whole program runs in (set up in main, before the toolkit starts) and
// the file Qt's own colour dialog keeps its custom colours in, planted with four of them.
std::unique_ptr<QTemporaryDir> Scratch;
// Dereferences Scratch, so it must not be called before main has created the folder or after it
// has reset it. The "config" part matches the folder main names in XDG_CONFIG_HOME, which is why
// QSettings finds the file there.
QString PlantedConf() {
    return Scratch->filePath(QStringLiteral("config/QtProject.conf"));
}
// Red, #123456, green and blue, as Qt 6.4 writes them (QRgb values with full alpha).
const QByteArray PlantedText = "[Qt]\n"
                               "customColors\\0=4294901760\n"
                               "customColors\\1=4279383126\n"
                               "customColors\\2=4278255360\n"
                               "customColors\\3=4278190335\n";

// Runs the chooser's own modal loop with `steps` inside it and returns exec()'s result, or -1
// when the steps left it open (it is closed then, so that the test fails instead of hanging).
int RunModal(TColorChooser &chooser, const std::function<void()> &steps) {
    // Kept apart from exec()'s own result because the rescue reject() makes exec() return
    // Rejected, which a test of Cancel would take for success.
    bool leftOpen = false;
    QTimer inside;
    inside.setSingleShot(true);
    // A failing QCOMPARE inside `steps` returns from that lambda alone. The chooser is then
    // normally still visible, so it is rejected here and the caller's comparison of the result
    // fails against -1.
    QObject::connect(&inside, &QTimer::timeout, &chooser, [&] {
        steps();
        leftOpen = chooser.isVisible();
        if (leftOpen)
            chooser.reject();
    });
    // exec() blocks, so the timer has to be started first. With a timeout of 0 it fires once
    // exec()'s event loop is running, which puts `steps` inside the modal loop.
    inside.start(0);
    const int result = chooser.exec();
    return leftOpen ? -1 : result;
}

// Selecting everything makes the first key replace the old text. The keys arrive one by one, so
// the chooser also sees each half-typed text: "#ff8000" passes through "#", "#f", "#ff" and so on.
void Type(QLineEdit *edit, const QString &text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Works as for a line edit, and the box likewise passes through shorter numbers on the way: typing
// 200 gives 2, then 20, then 200.
void Type(QSpinBox *box, const QString &text) {
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Turns "5,7" into the point (5, 7) in the target widget's own coordinates. A part that is missing
// or not a number becomes 0.
QPoint PointFrom(const QString &text) {
    const QStringList xy = text.split(',');
    return {xy.value(0).toInt(), xy.value(1).toInt()};
}

// Carries out a list of edits such as "html:#ff8000", "red:200", "basic:29",
// "field:2,2", "drag-strip:5,7>5,500" or "key:basic:Down,Right,Space" (a key may carry
// "Shift+"), in order.
void Edit(TColorChooser &c, const QString &edits) {
    // The box names double as the edit's kind, so "sat:0" is looked up here and typed into that
    // box. Edits are separated by spaces, so no argument may contain one.
    const QMap<QString, QSpinBox *> boxes = {
        {"hue", c.HueBox()}, {"sat", c.SatBox()},     {"val", c.ValBox()},
        {"red", c.RedBox()}, {"green", c.GreenBox()}, {"blue", c.BlueBox()},
    };
    const QMap<QString, QWidget *> parts = {
        {"basic", c.BasicGrid()},
        {"custom", c.CustomGrid()},
        {"field", c.Field()},
        {"strip", c.Strip()},
    };
    for (const QString &edit : edits.split(' ', Qt::SkipEmptyParts)) {
        const QString kind = edit.section(':', 0, 0);
        // Takes all that follows the first colon, later colons included: "key:basic:Down,Space"
        // gives the kind "key" and the argument "basic:Down,Space", which the key branch splits
        // again.
        const QString arg = edit.section(':', 1);
        if (kind == "html") {
            Type(c.HtmlEdit(), arg);
        } else if (boxes.contains(kind)) {
            Type(boxes[kind], arg);
        } else if (kind == "basic" || kind == "custom") {
            auto *grid = static_cast<TColorGrid *>(parts[kind]);
            QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(arg.toInt()).center());
        } else if (kind == "field" || kind == "strip") {
            QTest::mouseClick(parts[kind], Qt::LeftButton, {}, PointFrom(arg));
        } else if (kind == "drag-field" || kind == "drag-strip") {
            // Drops the five characters of "drag-", so "drag-strip" finds the part "strip".
            QWidget *part = parts[kind.mid(5)];
            // The part before '>' is where the button goes down and the part after it is where the
            // pointer moves and the button comes up. The end may lie outside the widget, which is
            // how the rows test clamping.
            QTest::mousePress(part, Qt::LeftButton, {}, PointFrom(arg.section('>', 0, 0)));
            QTest::mouseMove(part, PointFrom(arg.section('>', 1)));
            QTest::mouseRelease(part, Qt::LeftButton, {}, PointFrom(arg.section('>', 1)));
        } else if (kind == "key") {
            QWidget *part = parts[arg.section(':', 0, 0)];
            // `key` is a copy, since the "Shift+" prefix is cut off it below.
            for (QString key : arg.section(':', 1).split(',')) {
                Qt::KeyboardModifiers modifiers;
                if (key.startsWith("Shift+")) {
                    modifiers = Qt::ShiftModifier;
                    key = key.mid(6);
                }
                // QKeySequence translates a name such as "Down" or "Space" into its key code.
                // Shift was taken off before and is passed separately, because keyClick wants key
                // and modifiers apart.
                const QKeySequence sequence(key);
                QTest::keyClick(part, static_cast<Qt::Key>(sequence[0].key()), modifiers);
            }
        } else {
            // QFAIL marks the running test as failed but returns from Edit alone, so the remaining
            // edits are dropped while the calling test carries on.
            QFAIL(qPrintable("unknown edit " + edit));
        }
    }
}

// The pixels of a widget rendered at a device pixel ratio.
QImage Render(QWidget *widget, qreal ratio) {
    // The image is sized in device pixels: a widget of 100 x 40 at ratio 1.25 gives 125 x 50. With
    // the ratio set on the image, render() still paints in logical coordinates, while callers read
    // the result by device pixel.
    QImage image((QSizeF(widget->size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels. The fill gives whatever the widget leaves unpainted a
    // known and conspicuous colour.
    image.fill(Qt::magenta);
    widget->render(&image);
    return image;
}

// Every file and folder under a root: its kind, size, modification time and contents.
QMap<QString, QString> Snapshot(const QString &root) {
    // Keyed by path and sorted by the map, so two snapshots can be compared key by key whatever
    // order the iterator visits the entries in.
    QMap<QString, QString> files;
    // Hidden and system entries have to be asked for explicitly, otherwise a new dot file would go
    // unnoticed.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString state = QString("%1 %2 %3")
                            .arg(info.isDir() ? "dir" : "file")
                            .arg(info.size())
                            .arg(info.lastModified().toMSecsSinceEpoch());
        // Folders and files that cannot be opened keep just kind, size and time. The content hash
        // catches a rewrite that leaves size and time as they were.
        QFile file(info.filePath());
        if (info.isFile() && file.open(QIODevice::ReadOnly))
            state +=
                ' ' + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        files[info.filePath()] = state;
    }
    return files;
}

// A widget without an accessible interface yields an empty string, so the caller's comparison
// fails instead of dereferencing null.
QString AccessibleName(QWidget *widget) {
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

} // namespace

// QTest runs each private slot as a test, and a slot named with "_data" supplies the rows for the
// test of the same name. Each test builds its own chooser, so what they share is the application
// object and the scratch folder, and the chooser's state does not carry over from one test to the
// next.
class TestColorChooser : public QObject {
    Q_OBJECT
private slots:
    void opensOnBlackWithWhiteCustomColours();
    void partsStayInStep_data();
    void partsStayInStep();
    void customColoursOnClosing_data();
    void customColoursOnClosing();
    void cancelRestoresTheShowingsStart();
    void addFillsCustomCellsInTurn();
    void tabReachesEveryPart();
    void gridKeysMoveAndTake();
    void screenReadersNameEveryPart();
    void textsFollowQtsTranslation_data();
    void textsFollowQtsTranslation();
    void picturesAreSharpAtAnyScale_data();
    void picturesAreSharpAtAnyScale();
    void fixedSizeFitsASmallScreen();
    void readsAndWritesNoFiles();
};

void TestColorChooser::opensOnBlackWithWhiteCustomColours() {
    TColorChooser c;
    QCOMPARE(c.CurrentColor(), QColor(Qt::black));
    QCOMPARE(c.HtmlEdit()->text(), QString("#000000"));
    for (int i = 0; i < TColorChooser::CustomCount; ++i)
        QCOMPARE(c.CustomColor(i), QColor(Qt::white));
    // Basic colours: white and black among them, no two alike.
    QSet<QRgb> basic;
    // The set drops duplicates, so its size equals BasicCount exactly when no two colours are
    // alike. One repeated colour would leave it one short.
    for (int i = 0; i < TColorChooser::BasicCount; ++i)
        basic << c.BasicColor(i).rgb();
    QCOMPARE(basic.size(), TColorChooser::BasicCount);
    QVERIFY(basic.contains(QColor(Qt::white).rgb()) && basic.contains(QColor(Qt::black).rgb()));
    QCOMPARE(c.BasicGrid()->Rows(), 6);
    QCOMPARE(c.BasicGrid()->Columns(), 8);
    QCOMPARE(c.CustomGrid()->Rows(), 2);
    QCOMPARE(c.CustomGrid()->Columns(), 8);
}

// HSV has its own column because it cannot be worked out from the colour: a grey has no hue and
// black has neither hue nor saturation, yet the chooser must go on showing the earlier ones.
// Colours are written in lower case with '#', as QColor::name() returns them.
void TestColorChooser::partsStayInStep_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("edits");
    QTest::addColumn<QString>("hsv");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("html"); // the HTML field's text, when it is not the colour

    // Field: inner picture from (2, 2) to (241, 201); strip: bar from y = 7 (255) to 206 (0).
    QTest::newRow("html") << "#000000"
                          << "html:#ff8000"
                          << "30 255 255"
                          << "#ff8000"
                          << "";
    // The text is accepted as a colour but left as typed, hence the last column. For #3366cc the
    // largest channel is 204 and the smallest 51, so the saturation is 255 * 153 / 204 = 191 and
    // the hue 240 - 60 * 51 / 153 = 220.
    QTest::newRow("html without #") << "#000000"
                                    << "html:3366cc"
                                    << "220 191 204"
                                    << "#3366cc"
                                    << "3366cc";
    // "#12" is no colour, so the other parts keep showing the starting one while the typed text
    // stays in the field for the user to finish.
    QTest::newRow("html half typed") << "#3366cc"
                                     << "html:#12"
                                     << "220 191 204"
                                     << "#3366cc"
                                     << "#12";
    QTest::newRow("red") << "#000000"
                         << "red:200"
                         << "0 255 200"
                         << "#c80000"
                         << "";
    // Setting one channel keeps the other two: #ff8000 becomes #ff80ff. Its smallest channel is
    // now 128, which gives a saturation of 255 - 128 = 127 and a hue of 300.
    QTest::newRow("blue") << "#ff8000"
                          << "blue:255"
                          << "300 127 255"
                          << "#ff80ff"
                          << "";
    QTest::newRow("hue") << "#ff0000"
                         << "hue:120"
                         << "120 255 255"
                         << "#00ff00"
                         << "";
    // White has no hue of its own, so 120 is the hue from before the edit. Without it, raising the
    // saturation again would not lead back to green.
    QTest::newRow("sat keeps hue") << "#00ff00"
                                   << "sat:0"
                                   << "120 0 255"
                                   << "#ffffff"
                                   << "";
    QTest::newRow("val") << "#00ff00"
                         << "val:128"
                         << "120 255 128"
                         << "#008000"
                         << "";
    // The starting hue, 240 - 60 * 128 / 255, rounds to 210 and must survive the grey. Typing
    // passes through "#808", which QColor reads as #880088 with hue 300, so the row also fails if
    // that half-typed text changes the hue.
    QTest::newRow("grey keeps hue") << "#0080ff"
                                    << "html:#808080"
                                    << "210 0 128"
                                    << "#808080"
                                    << "";
    QTest::newRow("black keeps hue") << "#0080ff"
                                     << "html:#000000"
                                     << "210 0 0"
                                     << "#000000"
                                     << "";
    // Cells are counted along the rows from 0, with eight to a row: 29 is the fourth row, sixth
    // column.
    QTest::newRow("basic swatch") << "#000000"
                                  << "basic:29"
                                  << "208 255 255"
                                  << "#0087ff"
                                  << "";
    // The keyboard starts on cell 0. Three steps down and one right lead to 3 * 8 + 1 = 25, and
    // Space takes that cell's colour; moving alone would leave it black.
    QTest::newRow("basic by keys") << "#000000"
                                   << "key:basic:Down,Down,Down,Right,Space"
                                   << "40 254 255"
                                   << "#ffac01"
                                   << "";
    // The field sets hue and saturation and leaves the value at 128. Its top left corner is hue 0
    // at full saturation, which at that value is #800000.
    QTest::newRow("field corner") << "#808080"
                                  << "field:2,2"
                                  << "0 255 128"
                                  << "#800000"
                                  << "";
    // The point lies 120 pixels into a picture 240 wide and 100 down in one 200 high, so halfway
    // both ways: hue 180, saturation 127. At value 128 that lowers red to 64, or 0x40.
    QTest::newRow("field middle") << "#808080"
                                  << "field:122,102"
                                  << "180 127 128"
                                  << "#408080"
                                  << "";
    // The position is clamped to the bottom right corner, hue 359 and saturation 0. The colour
    // ends as the grey it began as, so it is the hue that proves the drag arrived.
    QTest::newRow("field dragged past its end") << "#808080"
                                                << "drag-field:2,2>400,400"
                                                << "359 0 128"
                                                << "#808080"
                                                << "";
    // Shift makes a step of ten: six times Shift+Right takes the hue from 0 to 60. The plain Down
    // lowers the saturation by one to 254, which lifts blue from 0 to 1.
    QTest::newRow("field keys") << "#ff0000"
                                << "key:field:Shift+Right,Shift+Right,Shift+Right,Shift+Right,"
                                   "Shift+Right,Shift+Right,Down"
                                << "60 254 255"
                                << "#ffff01"
                                << "";
    QTest::newRow("strip top") << "#008000"
                               << "strip:5,7"
                               << "120 255 255"
                               << "#00ff00"
                               << "";
    // The value is clamped to 0 at the bottom. The colour is then black, but hue 120 and
    // saturation 255 are kept for when the value rises again.
    QTest::newRow("strip dragged past its end") << "#00ff00"
                                                << "drag-strip:5,7>5,500"
                                                << "120 255 0"
                                                << "#000000"
                                                << "";
    // One step for Down and ten for Shift+Down: 255 - 11 = 244, or 0xf4.
    QTest::newRow("strip keys") << "#00ff00"
                                << "key:strip:Down,Shift+Down"
                                << "120 255 244"
                                << "#00f400"
                                << "";
    // Each edit starts from what the one before left: red 255 gives #ff0000, the field's bottom
    // left corner takes the saturation to 0 and so gives white, and the typed text then replaces
    // hue and saturation both.
    QTest::newRow("red then field then html") << "#000000"
                                              << "red:255 field:2,201 html:#00ff00"
                                              << "120 255 255"
                                              << "#00ff00"
                                              << "";
}

void TestColorChooser::partsStayInStep() {
    QFETCH(QString, start);
    QFETCH(QString, edits);
    QFETCH(QString, hsv);
    QFETCH(QString, colour);
    QFETCH(QString, html);
    TColorChooser c;
    c.SetCurrentColor(QColor(start));
    c.show();
    // The edits click at fixed positions inside the widgets, so the window has to be up and laid
    // out before they run.
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    Edit(c, edits);

    const QColor expected(colour);
    QCOMPARE(c.CurrentColor().name(), colour);
    const QStringList h_s_v = hsv.split(' ');
    const std::pair<QSpinBox *, int> boxes[] = {
        {c.HueBox(), h_s_v[0].toInt()},   {c.SatBox(), h_s_v[1].toInt()},
        {c.ValBox(), h_s_v[2].toInt()},   {c.RedBox(), expected.red()},
        {c.GreenBox(), expected.green()}, {c.BlueBox(), expected.blue()},
    };
    for (const auto &[box, value] : boxes) {
        QCOMPARE(box->value(), value);
        // The text is compared as well as the value, since a box could hold the right number and
        // still display what was typed before.
        QCOMPARE(box->text(), QString::number(value));
    }
    // An empty column means the field shows the colour's own name; otherwise it must still hold
    // exactly what was typed.
    QCOMPARE(c.HtmlEdit()->text(), html.isEmpty() ? colour : html);
    QCOMPARE(c.Field()->Hue(), h_s_v[0].toInt());
    QCOMPARE(c.Field()->Sat(), h_s_v[1].toInt());
    QCOMPARE(c.Strip()->Val(), h_s_v[2].toInt());
    QCOMPARE(c.Swatch()->palette().color(QPalette::Window), expected);
    QCOMPARE(c.Swatch()->accessibleDescription(), colour);
    // The swatch shows it on screen, too.
    const QImage swatch = Render(c.Swatch(), 1);
    QCOMPARE(swatch.pixelColor(swatch.rect().center()), expected);
}

// Each ending is tried after the same edits. Enter must confirm from whichever of these parts it
// is pressed in, including the add button, which must not take the key as a press of its own.
void TestColorChooser::customColoursOnClosing_data() {
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("OK button") << "ok" << true;
    QTest::newRow("Enter in the HTML field") << "enter-html" << true;
    QTest::newRow("Enter in a spin box") << "enter-spin" << true;
    QTest::newRow("Enter on a swatch grid") << "enter-grid" << true;
    QTest::newRow("Enter on the add button") << "enter-add" << true;
    QTest::newRow("Cancel button") << "cancel" << false;
    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("window closed") << "close" << false;
}

void TestColorChooser::customColoursOnClosing() {
    QFETCH(QString, ending);
    QFETCH(bool, confirmed);
    TColorChooser c;
    // Set before the showing, so this is the colour a cancelled showing has to return to; the
    // colour typed inside it must be gone by then.
    c.SetCurrentColor(QColor("#202020"));
    const int result = RunModal(c, [&] {
        Type(c.HtmlEdit(), "#123456");
        QTest::mouseClick(c.AddButton(), Qt::LeftButton);
        // The cell is filled as soon as the button is clicked, before the chooser closes. Cancel
        // therefore has something to undo.
        QCOMPARE(c.CustomColor(0), QColor("#123456"));
        if (ending == "ok")
            QTest::mouseClick(c.Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        else if (ending == "enter-html")
            QTest::keyClick(c.HtmlEdit(), Qt::Key_Return);
        else if (ending == "enter-spin")
            QTest::keyClick(c.GreenBox(), Qt::Key_Enter, Qt::KeypadModifier);
        else if (ending == "enter-grid")
            QTest::keyClick(c.BasicGrid(), Qt::Key_Return);
        else if (ending == "enter-add")
            QTest::keyClick(c.AddButton(), Qt::Key_Return);
        else if (ending == "cancel")
            QTest::mouseClick(c.Buttons()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        else if (ending == "escape")
            QTest::keyClick(c.BasicGrid(), Qt::Key_Escape);
        else if (ending == "close")
            c.close();
    });
    // RunModal returns an int and QCOMPARE wants the same type on both sides, hence the conversion
    // of the enum values.
    QCOMPARE(result, confirmed ? int{QDialog::Accepted} : int{QDialog::Rejected});
    QCOMPARE(c.CurrentColor(), QColor(confirmed ? "#123456" : "#202020"));
    QCOMPARE(c.CustomColor(0), QColor(confirmed ? "#123456" : "#ffffff"));
    QCOMPARE(c.CustomColor(1), QColor(Qt::white));
    // Nothing is lost or brought back by showing it again.
    QCOMPARE(RunModal(c, [&] { c.reject(); }), int{QDialog::Rejected});
    // The second showing was rejected, which must undo nothing from the first: a confirmed #123456
    // stays in the cell, and a cancelled one stays away.
    QCOMPARE(c.CustomColor(0), QColor(confirmed ? "#123456" : "#ffffff"));
    QCOMPARE(c.HtmlEdit()->text(), c.CurrentColor().name());
}

// Three showings of one chooser: the first confirms an add, the second makes two adds and is
// cancelled, the third adds once more. A cancel must go back to the start of its own showing,
// neither further back nor less far.
void TestColorChooser::cancelRestoresTheShowingsStart() {
    TColorChooser c;
    const auto add = [&](const QString &colour) {
        Type(c.HtmlEdit(), colour);
        QTest::mouseClick(c.AddButton(), Qt::LeftButton);
    };
    QCOMPARE(RunModal(c,
                      [&] {
                          add("#aa0000");
                          c.accept();
                      }),
             int{QDialog::Accepted});
    QCOMPARE(RunModal(c,
                      [&] {
                          add("#00bb00");
                          add("#0000cc");
                          QTest::keyClick(c.HtmlEdit(), Qt::Key_Escape);
                      }),
             int{QDialog::Rejected});
    // The cell filled in the first showing survives, while the two filled in the second are white
    // again.
    QCOMPARE(c.CustomColor(0), QColor("#aa0000"));
    QCOMPARE(c.CustomColor(1), QColor(Qt::white));
    QCOMPARE(c.CustomColor(2), QColor(Qt::white));
    QCOMPARE(c.CurrentColor(), QColor("#aa0000"));
    // The next add goes where it would have gone before the cancelled showing.
    QCOMPARE(RunModal(c,
                      [&] {
                          QCOMPARE(c.HtmlEdit()->text(), QString("#aa0000"));
                          QCOMPARE(c.RedBox()->value(), 0xaa);
                          add("#dddddd");
                          c.accept();
                      }),
             int{QDialog::Accepted});
    // Cell 1, not 3: the cancelled showing used cells 1 and 2, and the cancel has put the position
    // for the next add back along with the colours.
    QCOMPARE(c.CustomColor(1), QColor("#dddddd"));
}

void TestColorChooser::addFillsCustomCellsInTurn() {
    TColorChooser c;
    c.show();
    const auto add = [&](const QString &colour) {
        Type(c.HtmlEdit(), colour);
        QTest::mouseClick(c.AddButton(), Qt::LeftButton);
    };
    // None of these adds picks a cell first, so they fill cells 0, 1 and 2 from the start of the
    // grid.
    add("#010101");
    add("#020202");
    add("#030303");
    QCOMPARE(c.CustomColor(0), QColor("#010101"));
    QCOMPARE(c.CustomColor(1), QColor("#020202"));
    QCOMPARE(c.CustomColor(2), QColor("#030303"));
    // Picking a cell takes its colour and makes it where the next add goes.
    Edit(c, "custom:1");
    QCOMPARE(c.CurrentColor(), QColor("#020202"));
    QCOMPARE(c.CustomGrid()->Selected(), 1);
    // Cell 3 would have been next in turn, but the click on cell 1 redirects the add there and its
    // old colour is overwritten.
    add("#0a0a0a");
    QCOMPARE(c.CustomColor(1), QColor("#0a0a0a"));
    QCOMPARE(c.CustomColor(2), QColor("#030303"));
    // So does the keyboard's current cell; after the last cell the adds wrap round.
    Edit(c, "key:custom:Down");
    // Seven steps reach the last of the eight columns from any column, since further steps stop at
    // the edge. From the second row that is cell 15.
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(c.CustomGrid(), Qt::Key_Right);
    QCOMPARE(c.CustomGrid()->Current(), TColorChooser::CustomCount - 1);
    add("#0f0f0f");
    add("#101010");
    QCOMPARE(c.CustomColor(15), QColor("#0f0f0f"));
    QCOMPARE(c.CustomColor(0), QColor("#101010"));
    // Typing elsewhere lifts the mark from a cell whose colour is no longer the current one.
    QCOMPARE(c.CustomGrid()->Selected(), 0);
    // Red 5 turns #101010 into #051010, which no longer matches the marked cell, so Selected()
    // falls to -1, meaning none.
    Edit(c, "red:5");
    QCOMPARE(c.CustomGrid()->Selected(), -1);
}

void TestColorChooser::tabReachesEveryPart() {
    TColorChooser c;
    c.show();
    // Tab is sent to whatever QApplication::focusWidget() returns, and that is null unless a
    // window of the program is active.
    QVERIFY(QTest::qWaitForWindowActive(&c));
    // The first grid is listed again at the end, so the last Tab also checks that the chain closes
    // into a loop.
    const QList<QWidget *> order = {c.BasicGrid(),
                                    c.CustomGrid(),
                                    c.AddButton(),
                                    c.Field(),
                                    c.Strip(),
                                    c.HueBox(),
                                    c.SatBox(),
                                    c.ValBox(),
                                    c.RedBox(),
                                    c.GreenBox(),
                                    c.BlueBox(),
                                    c.HtmlEdit(),
                                    c.Buttons()->button(QDialogButtonBox::Ok),
                                    c.Buttons()->button(QDialogButtonBox::Cancel),
                                    c.BasicGrid()};
    c.BasicGrid()->setFocus();
    // The focus may arrive with a later event, so this polls until it is there.
    QTRY_COMPARE(QApplication::focusWidget(), c.BasicGrid());
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *at = QApplication::focusWidget();
        // A spin box takes the focus through its line edit.
        while (at != nullptr && at->focusProxy() != nullptr)
            at = at->focusProxy();
        QVERIFY2(at == order[i],
                 qPrintable(QString("stop %1 is %2")
                                .arg(i)
                                .arg(at != nullptr ? at->metaObject()->className() : "none")));
    }
    // Enter is the OK button's, wherever the focus is.
    QVERIFY(c.Buttons()->button(QDialogButtonBox::Ok)->isDefault());
    // A push button in a QDialog has autoDefault on unless told otherwise, and would take over as
    // the default button on getting the focus. Enter would then add a colour instead of
    // confirming.
    QVERIFY(!c.AddButton()->autoDefault());
}

void TestColorChooser::gridKeysMoveAndTake() {
    TColorChooser c;
    c.show();
    QVERIFY(QTest::qWaitForWindowActive(&c));
    TColorGrid *grid = c.BasicGrid();
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    const QColor highlight = grid->palette().color(QPalette::Highlight);
    // A frame two pixels wide, inside the cell on every side: the grid's last cell too.
    const auto framed = [&](int index) {
        // Draws the grid afresh on each call, so the answer reflects its state at that moment. The
        // pixels tested are two opposite corners and the pixel one step inward from each, which
        // all have the highlight colour if the frame is two pixels wide.
        const QImage image = Render(grid, 1);
        const QRect cell = grid->CellRect(index);
        for (const QPoint at : {cell.topLeft(), cell.topLeft() + QPoint(1, 1), cell.bottomRight(),
                                cell.bottomRight() - QPoint(1, 1)})
            if (image.pixelColor(at) != highlight)
                return false;
        return true;
    };
    QCOMPARE(grid->Current(), 0);
    // Opened by a click, it shows no focus cue until a key is used in it; at the edge a key
    // moves nothing, but the cue shows.
    QVERIFY(!framed(0));
    QTest::keyClick(grid, Qt::Key_Left);
    QVERIFY(framed(0));
    // Arrows stop at the edges.
    Edit(c, "key:basic:Left,Up,Right,Right,Down");
    // Left and Up do nothing on cell 0, two steps right lead to cell 2, and Down adds a row of
    // eight: 10.
    QCOMPARE(grid->Current(), 10);
    QVERIFY(framed(10));
    QVERIFY(!framed(0));
    // A screen reader is on the current cell, an object of its own named by its colour.
    QAccessibleInterface *cells = QAccessible::queryAccessibleInterface(grid);
    QCOMPARE(cells->childCount(), grid->Count());
    // This compares pointers, so the grid has to hand out the same interface object for a cell
    // each time it is asked.
    QCOMPARE(cells->focusChild(), cells->child(10));
    QCOMPARE(cells->child(10)->text(QAccessible::Name), c.BasicColor(10).name());
    QCOMPARE(cells->child(10)->role(), QAccessible::Cell);
    QVERIFY(cells->child(10)->state().focused);
    QVERIFY(!cells->child(0)->state().focused);
    QCOMPARE(c.CurrentColor(), QColor(Qt::black)); // moving takes nothing
    // Four steps from cell 10 reach the bottom row, through 18, 26 and 34 to 42. The other five
    // must leave the position alone.
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(grid->Current(), 42);
    Edit(c, "key:basic:Space");
    QCOMPARE(c.CurrentColor(), c.BasicColor(42));
    // Five steps reach the end of the row at 47, and the rest must not wrap round. The current
    // cell and the taken cell now differ, which lets the checks below tell frame and mark apart.
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(grid->Current(), 47);
    QVERIFY(framed(47));
    QCOMPARE(c.CurrentColor(), c.BasicColor(42));
    QCOMPARE(grid->Selected(), 42);
    // Without the focus the frame goes; the taken cell keeps its mark.
    c.HtmlEdit()->setFocus();
    QTRY_VERIFY(!grid->hasFocus());
    QVERIFY(!framed(47));
    const QImage image = Render(grid, 1);
    const QRect cell = grid->CellRect(42);
    // Four pixels in from the corner is clear of the two-pixel frame, so this reads the mark
    // itself.
    const QColor mark = image.pixelColor(cell.topLeft() + QPoint(4, 4));
    QCOMPARE(mark, grid->palette().color(QPalette::Text));
    // The neighbouring cell, which was not taken, must not have the mark's colour at the same
    // spot. Otherwise the comparison above would prove nothing.
    QVERIFY(Render(grid, 1).pixelColor(grid->CellRect(41).topLeft() + QPoint(4, 4)) != mark);
    // The next showing starts without it again: Qt's record of the keyboard's use in the window,
    // which the chooser's own cells and Qt's controls follow alike, is cleared.
    c.hide();
    c.show();
    // Qt sets this attribute on the window when the keyboard is used to move about in it. It must
    // be off after showing again, and the key sent next must turn it back on.
    QVERIFY(!c.testAttribute(Qt::WA_KeyboardFocusChange));
    QTest::keyClick(grid, Qt::Key_Left);
    QVERIFY(c.testAttribute(Qt::WA_KeyboardFocusChange));
}

void TestColorChooser::screenReadersNameEveryPart() {
    TColorChooser c;
    const QList<QLabel *> labels = c.findChildren<QLabel *>();
    const std::pair<QWidget *, QString> named[] = {
        {c.BasicGrid(), "Basic colors"},
        {c.CustomGrid(), "Custom colors"},
        {c.HueBox(), "Hue"},
        {c.SatBox(), "Sat"},
        {c.ValBox(), "Val"},
        {c.RedBox(), "Red"},
        {c.GreenBox(), "Green"},
        {c.BlueBox(), "Blue"},
        {c.HtmlEdit(), "HTML"},
    };
    for (const auto &[part, name] : named) {
        // The buddy is what ties a label to its control, for the mnemonic as well as the
        // accessible name. The capture `part = part` makes a copy, because C++17 lambdas cannot
        // capture a structured binding directly.
        const auto label = std::find_if(labels.begin(), labels.end(),
                                        [part = part](QLabel *l) { return l->buddy() == part; });
        QVERIFY2(label != labels.end(), qPrintable(name + " has no label"));
        // The '&' marks the letter that, with Alt, moves the focus to the buddy. The accessible
        // name must come without it and without the colon: "Hu&e:" is read as "Hue".
        QVERIFY((*label)->text().contains('&'));
        QCOMPARE(AccessibleName(part), name);
    }
    QCOMPARE(AccessibleName(c.Field()), QString("Hue / Sat"));
    QCOMPARE(AccessibleName(c.Strip()), QString("Val"));
    QCOMPARE(AccessibleName(c.Swatch()), QString("Current color"));
    // The current colour, as text, for whoever cannot see the swatch.
    c.SetCurrentColor(QColor("#4080c0"));
    // This chooser was not shown, so the description has to follow SetCurrentColor itself and not
    // wait for painting.
    QAccessibleInterface *swatch = QAccessible::queryAccessibleInterface(c.Swatch());
    QVERIFY(swatch != nullptr);
    QCOMPARE(swatch->text(QAccessible::Description), QString("#4080c0"));
    QCOMPARE(c.HtmlEdit()->text(), QString("#4080c0"));
}

void TestColorChooser::textsFollowQtsTranslation_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("texts"); // title, basic, add, hue, OK, Cancel
    // An empty locale installs no translator, so these are the source texts.
    QTest::newRow("none") << QString()
                          << QStringList{"Select Color", "&Basic colors", "&Add to Custom Colors",
                                         "Hu&e:",        "&OK",           "&Cancel"};
    QTest::newRow("zh_CN") << "zh_CN"
                           << QStringList{"选择颜色",   "基本颜色(&B)", "添加到自定义颜色(&A)",
                                          "色相(&E)：", "确定",         "取消"};
}

void TestColorChooser::textsFollowQtsTranslation() {
    QFETCH(QString, locale);
    QFETCH(QStringList, texts);
    // Declared ahead of the choosers so that it outlives them. Its destructor takes it out of the
    // application, so a check that returns early does not leave the translation on for later
    // tests.
    QTranslator qt;
    if (!locale.isEmpty()) {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        QVERIFY2(qt.load("qtbase_" + locale, folder),
                 qPrintable("no qtbase_" + locale + ".qm in " + folder + " (scripts/setup)"));
        QVERIFY(QCoreApplication::installTranslator(&qt));
    }
    // A failed comparison in here returns from the lambda and not from the test, though the test
    // is still recorded as failed.
    const auto check = [&](TColorChooser &c) {
        QCOMPARE(c.windowTitle(), texts[0]);
        const QLabel *basic = nullptr;
        const QLabel *hue = nullptr;
        for (const QLabel *label : c.findChildren<QLabel *>()) {
            if (label->buddy() == c.BasicGrid())
                basic = label;
            if (label->buddy() == c.HueBox())
                hue = label;
        }
        if (basic == nullptr || hue == nullptr)
            QFAIL("a label has lost its field");
        QCOMPARE(basic->text(), texts[1]);
        QCOMPARE(c.AddButton()->text(), texts[2]);
        QCOMPARE(hue->text(), texts[3]);
        // Qt's own buttons may carry a mnemonic of the style's choosing.
        QCOMPARE(c.Buttons()->button(QDialogButtonBox::Ok)->text().remove('&'),
                 QString(texts[4]).remove('&'));
        QCOMPARE(c.Buttons()->button(QDialogButtonBox::Cancel)->text().remove('&'),
                 QString(texts[5]).remove('&'));
    };
    {
        // This chooser is made with the translation already in place, and the block destroys it
        // before the translator is taken out below.
        TColorChooser made;
        check(made);
    }
    if (!locale.isEmpty()) {
        // A chooser made before the translation came follows it, and back again.
        // The change reaches the widgets as an event.
        QCoreApplication::removeTranslator(&qt);
        QCoreApplication::processEvents();
        // Made while no translation is installed, so its texts start in English and can change
        // only through the language change event.
        TColorChooser c;
        QCOMPARE(c.windowTitle(), QString("Select Color"));
        QVERIFY(QCoreApplication::installTranslator(&qt));
        QCoreApplication::processEvents();
        check(c);
        // The accessible names must be renewed too, and without the mnemonic: the label "基本颜色(&B)"
        // gives the name "基本颜色".
        QCOMPARE(AccessibleName(c.BasicGrid()), QString("基本颜色"));
        QCOMPARE(AccessibleName(c.Strip()), QString("明度"));
        QCoreApplication::removeTranslator(&qt);
        QCoreApplication::processEvents();
        QCOMPARE(c.windowTitle(), QString("Select Color"));
    }
}

void TestColorChooser::picturesAreSharpAtAnyScale_data() {
    QTest::addColumn<qreal>("ratio");
    // The fractional ratios matter because there the edges of logical pixels fall between device
    // pixels and have to be rounded.
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0})
        QTest::newRow(qPrintable(QString::number(ratio))) << ratio;
}

void TestColorChooser::picturesAreSharpAtAnyScale() {
    QFETCH(qreal, ratio);
    TColorChooser c;
    c.SetCurrentColor(QColor("#00ff00")); // the field's marker lies off the rows read below
    const int frame = 2;
    // Converts a logical coordinate to a device one, rounded to the nearest: the frame of 2
    // becomes 3 at ratio 1.25, since 2.5 is rounded up.
    const auto device = [ratio](int logical) { return qRound(logical * ratio); };

    // Along the top of the field, the hue changes at every device pixel: a picture drawn at
    // one pixel per logical pixel and then enlarged would repeat each colour.
    const QImage field = Render(c.Field(), ratio);
    const int top = device(frame);
    const int left = device(frame);
    const int right = device(c.Field()->width() - frame) - 1;
    int repeats = 0;
    // Compares each pixel with its right neighbour. `right` is the picture's last column, so x + 1
    // stays inside it and clear of the frame.
    for (int x = left; x < right; ++x)
        repeats += field.pixel(x, top) == field.pixel(x + 1, top);
    // Allows fewer than one repeat in twenty, for neighbours that round to the same colour. A
    // picture of 240 columns enlarged to 300 at ratio 1.25 would repeat about 60, or one in five.
    QVERIFY2(repeats * 20 < right - left, qPrintable(QString("%1 repeats").arg(repeats)));
    QCOMPARE(field.pixelColor(left, top), QColor("#ff0000"));
    QCOMPARE(field.pixelColor(left, device(c.Field()->height() - frame) - 1), QColor(Qt::white));

    // Down the strip, each device row shows the value at its own height, to the nearest
    // level; an enlarged picture would lag behind by up to a logical pixel's worth.
    const QImage strip = Render(c.Strip(), ratio);
    // Bar() includes the two-pixel frame, which is taken off on each side so that only the graded
    // rows are measured.
    const QRect bar = c.Strip()->Bar().adjusted(frame, frame, -frame, -frame);
    const int x = device(bar.left()) + 1;
    const int from = device(bar.top());
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get its edge before
    // scaling and 1 device row taken off after. Scaling bottom() itself would miss rows at ratios
    // above 1.
    const int to = device(bar.bottom() + 1) - 1;
    for (int y = from; y <= to; ++y) {
        const QColor got = strip.pixelColor(x, y);
        // Runs from 255 in the first row to 0 in the last. At ratio 1 the rows are 7 to 206, so
        // row 106 wants 255 * 100 / 199, about 128.1, and green 128 is within the half level
        // allowed.
        const double want = 255.0 * (to - y) / (to - from);
        QVERIFY2(std::abs(got.green() - want) <= 0.5 && got.red() == 0 && got.blue() == 0,
                 qPrintable(QString("row %1: %2, want green %3").arg(y).arg(got.name()).arg(want)));
    }
}

void TestColorChooser::fixedSizeFitsASmallScreen() {
    TColorChooser c;
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    // Equal minimum and maximum sizes are what makes the window impossible to resize.
    QCOMPARE(c.minimumSize(), c.maximumSize());
    QCOMPARE(c.size(), c.minimumSize());
    // With room to spare on a 1024 x 768 screen, window frame and panels included.
    QVERIFY2(c.width() <= 800 && c.height() <= 560,
             qPrintable(QString("%1 x %2").arg(c.width()).arg(c.height())));
}

// Takes a snapshot of the scratch home, uses a chooser from creation through a confirmed add to
// destruction, and compares a second snapshot with the first. The planted file shows both faults
// at once: reading it would bring in colours other than white, and saving would change it.
void TestColorChooser::readsAndWritesNoFiles() {
#ifdef Q_OS_WIN
    // QSKIP returns from the test, so on Windows nothing below it runs.
    QSKIP("Qt keeps its settings in the registry on Windows: e2e_wine looks there, and at every "
          "file, after the chooser was used");
#endif
    // Qt's own chooser would find the planted colours here, with these keys.
    {
        // The block destroys the settings object before the first snapshot, so anything it might
        // do to the folder is not blamed on the chooser.
        const QSettings qts(QSettings::UserScope, QStringLiteral("QtProject"));
        QCOMPARE(qts.fileName(), PlantedConf());
        // 0xffff0000 is the planted 4294901760, opaque red. This shows that the planted file
        // really is found, without which white custom colours would prove little.
        QCOMPARE(qts.value("Qt/customColors/0").toUInt(), 0xffff0000u);
    }
    const QMap<QString, QString> before = Snapshot(Scratch->path());
    // Guards the comparison below: two empty snapshots would also be equal.
    QVERIFY(before.contains(PlantedConf()));

    // Held by pointer so that it can be destroyed before the second snapshot, which then also
    // covers anything saved on destruction.
    auto chooser = std::make_unique<TColorChooser>();
    for (int i = 0; i < TColorChooser::CustomCount; ++i)
        QCOMPARE(chooser->CustomColor(i), QColor(Qt::white));
    QCOMPARE(RunModal(*chooser,
                      [&] {
                          Type(chooser->HtmlEdit(), "#abcdef");
                          QTest::mouseClick(chooser->AddButton(), Qt::LeftButton);
                          QTest::keyClick(chooser->HtmlEdit(), Qt::Key_Return);
                      }),
             int{QDialog::Accepted});
    QCOMPARE(chooser->CustomColor(0), QColor("#abcdef"));
    chooser.reset();
    // Deferred deletions are not carried out by a plain processEvents() here, so they are sent by
    // hand. Objects still waiting to be deleted could otherwise do their last work after the
    // snapshot.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();

    const QMap<QString, QString> after = Snapshot(Scratch->path());
    // Equal keys rule out files added or removed; the loop then finds entries whose size, time or
    // contents changed.
    QCOMPARE(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(after.value(it.key()), it.value());
    QFile planted(PlantedConf());
    QVERIFY(planted.open(QIODevice::ReadOnly));
    QCOMPARE(planted.readAll(), PlantedText);
}

int main(int argc, char *argv[]) {
    // The toolkit reads its paths from the environment once, so the scratch home is in place
    // before it starts.
    Scratch = std::make_unique<QTemporaryDir>();
    if (!Scratch->isValid())
        return 1;
    // The folders have to exist before the planted file is opened, because QFile does not create
    // missing folders.
    QDir(Scratch->path()).mkpath("home");
    QDir(Scratch->path()).mkpath("config");
    qputenv("HOME", Scratch->filePath("home").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", Scratch->filePath("config").toLocal8Bit());
    // With these unset, their defaults lie below HOME and so inside the scratch folder. Values
    // inherited from the user's session would point outside it.
    for (const char *other : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(other);
    QFile planted(PlantedConf());
    // A short or failed write stops the program here, since the tests would otherwise run against
    // a file that is not what they expect.
    if (!planted.open(QIODevice::WriteOnly) || planted.write(PlantedText) != PlantedText.size())
        return 1;
    // Closing flushes the text to disk before any QSettings object reads it.
    planted.close();

    int result = 0;
    {
        // The inner block destroys the test object and then the application before the scratch
        // folder goes, so anything written during their shutdown still lands inside it.
        QApplication app(argc, argv);
        TestColorChooser test;
        result = QTest::qExec(&test, argc, argv);
    }
    // Scratch is a global, so it is reset by hand to remove the folder before main returns.
    // PlantedConf() must not be used after this.
    Scratch.reset();
    return result;
}

#include "test_ColorChooser.moc"
