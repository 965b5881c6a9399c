// The platform's small pieces: the exact multiply and divide, the byte matrix, the error box's
// text, text to integer and formatting, the title rule, the input held while the program waits.

#include "platform/Arithmetic.h"
#include "platform/ByteMatrix.h"
#include "platform/ErrorBox.h"
#include "platform/Errors.h"
#include "platform/Modality.h"
#include "platform/SysUtils.h"
#include "platform/Title.h"

#include "FailingAllocator.h"

#include <QDialog>
#include <QKeyEvent>
#include <QtTest>

#include <limits>
#include <new>
#include <utility>

// Compares the helpers' results with values written out by hand. Qt Test calls the private slots;
// a slot ending in _data is no test but fills the table for the slot it is named after, whose
// QFETCH calls must use the same column names and types. The class has no fields and each matrix
// test builds its own matrix, so no test depends on another. The last test differs in needing a
// shown widget and an event loop: it posts input, lets a hold come and go, and reads from a log
// what was carried out and when.
class TestPieces : public QObject {
    Q_OBJECT
private slots:
    void mulDivIsExact_data();
    void mulDivIsExact();
    void matrixResizeKeepsAndDrops();
    void matrixRefusesNegativeLengths();
    void matrixOfAnySize();
    void matrixSurvivesMemoryFailure();
    void matrixClearsPartOfItself();
    void errorBoxText();
    void textToInteger_data();
    void textToInteger();
    void formatPutsTheArgument();
    void titleFromFileName_data();
    void titleFromFileName();
    void heldInputComesBackInOrder();
};

// The columns state a * b = quotient * c + remainder. Most products here need more than 64 bits,
// while each quotient still fits in 64, so a plain a * b / c would wrap and fail these rows.
void TestPieces::mulDivIsExact_data() {
    QTest::addColumn<quint64>("a");
    QTest::addColumn<quint64>("b");
    QTest::addColumn<quint64>("c");
    QTest::addColumn<quint64>("quotient");
    QTest::addColumn<quint64>("remainder");
    constexpr quint64 Max = std::numeric_limits<quint64>::max();
    QTest::newRow("small") << quint64{6} << quint64{7} << quint64{4} << quint64{10} << quint64{2};
    QTest::newRow("zero") << quint64{0} << Max << quint64{3} << quint64{0} << quint64{0};
    QTest::newRow("largest square") << Max << Max << Max << Max << quint64{0};
    QTest::newRow("largest over one more") << Max << Max - 1 << Max << Max - 1 << quint64{0};
    // With c = 2^64 - 3, a is c + 2, so a * b = c * b + 2b. Here 2b = 2^64 + 0x6072 = c + 0x6075,
    // which adds one to the quotient and leaves 0x6075.
    QTest::newRow("remainder near the top")
        << Max << quint64{0x8000000000003039} << quint64{0xfffffffffffffffd}
        << quint64{0x800000000000303a} << quint64{0x6075};
    // (2^64 - 1) * (2^32 - 1) = 2^96 - 2^64 - 2^32 + 1. Divided by 2^32 that is 2^64 - 2^32 - 1,
    // with 1 left over.
    QTest::newRow("32-bit pieces carry") << Max << quint64{0xffffffff} << quint64{0x100000000}
                                         << quint64{0xfffffffeffffffff} << quint64{1};
    // With h = 2^63 the product is (h + 1)(h - 1) = h^2 - 1, and (h + 5)(h - 5) = h^2 - 25, so the
    // quotient is h - 5 and the remainder 24. Because c is above 2^63, a remainder below it can
    // pass 64 bits when doubled, as a bit by bit division does.
    QTest::newRow("doubled remainder carries")
        << quint64{0x8000000000000001} << quint64{0x7fffffffffffffff} << quint64{0x8000000000000005}
        << quint64{0x7ffffffffffffffb} << quint64{0x18};
    // Here c = 3 * 2^62 and a = c - 1, so a * b falls 2^62 short of c * 2^62. The quotient is 2^62
    // - 1 and the remainder c - 2^62 = 2^63, which has the top bit set and would be negative in a
    // signed type.
    QTest::newRow("remainder of 2^63")
        << quint64{0xbfffffffffffffff} << quint64{0x4000000000000000} << quint64{0xc000000000000000}
        << quint64{0x3fffffffffffffff} << quint64{0x8000000000000000};
}

void TestPieces::mulDivIsExact() {
    QFETCH(quint64, a);
    QFETCH(quint64, b);
    QFETCH(quint64, c);
    QFETCH(quint64, quotient);
    QFETCH(quint64, remainder);
    const TDivision d = MulDiv(a, b, c);
    QCOMPARE(quint64{d.Quotient}, quotient);
    QCOMPARE(quint64{d.Remainder}, remainder);
}

// Coordinates are column first, then row. The cell at (1, 2) is inside both sizes and has to
// survive both calls, while (2, 2) is lost as soon as column 2 goes.
void TestPieces::matrixResizeKeepsAndDrops() {
    TByteMatrix m;
    m.Resize(3, 3);
    m.Set(0, 0, 1);
    m.Set(2, 2, 2);
    m.Set(1, 2, 1);
    m.Resize(2, 4); // drops column 2, adds row 3
    QCOMPARE(m.Get(0, 0), 1);
    QCOMPARE(m.Get(1, 2), 1);
    QCOMPARE(m.Get(2, 2), 0);
    QCOMPARE(m.Get(1, 3), 0);
    // Growing again must give zeros, so shrinking has to discard the cells and not merely hide
    // them behind the new bounds.
    m.Resize(3, 3); // the dropped cell does not come back
    QCOMPARE(m.Get(2, 2), 0);
    QCOMPARE(m.NonZeroCells().size(), std::size_t{2});
    QCOMPARE(m.NonZeroCells()[0].Column, 0);
    QCOMPARE(m.NonZeroCells()[1].Column, 1);
    // Outside the matrix nothing is read or written.
    m.Set(3, 0, 1);
    m.Set(-1, 0, 1);
    QCOMPARE(m.Get(3, 0), 0);
    QCOMPARE(m.Get(-1, 0), 0);
    m.Resize(0, 3);
    QVERIFY(m.NonZeroCells().empty());
    QCOMPARE(m.Get(0, 0), 0);
}

// Either length alone is enough to be refused, and the refusal comes before any change: size and
// contents are as they were after the exceptions.
void TestPieces::matrixRefusesNegativeLengths() {
    TByteMatrix m;
    m.Resize(2, 2);
    m.Set(1, 1, 2);
    QVERIFY_THROWS_EXCEPTION(ERangeError, m.Resize(-1, 2));
    QVERIFY_THROWS_EXCEPTION(ERangeError, m.Resize(2, std::numeric_limits<std::int32_t>::min()));
    QCOMPARE(m.Columns(), 2);
    QCOMPARE(m.Rows(), 2);
    QCOMPARE(m.Get(1, 1), 2);
    try {
        m.Resize(-1, -1);
    } catch (const ERangeError &error) {
        QCOMPARE(QString(error.what()), QString("Range check error"));
    }
}

// Max x Max is about 2^62 cells, far more than memory could hold one by one, so storage has to
// grow with the cells that are set and not with the size.
void TestPieces::matrixOfAnySize() {
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    TByteMatrix m;
    m.Resize(Max, Max);
    m.Set(Max - 1, Max - 1, 2);
    m.Set(0, Max - 1, 1);
    m.Set(Max - 1, 0, 1);
    QCOMPARE(m.Get(Max - 1, Max - 1), 2);
    QCOMPARE(m.Get(Max, Max - 1), 0);
    QCOMPARE(m.Get(Max - 2, Max - 1), 0);
    // The far cells sort by column, then row, however large the numbers.
    const auto cells = m.NonZeroCells();
    QCOMPARE(cells.size(), std::size_t{3});
    QCOMPARE(QPoint(cells[0].Column, cells[0].Row), QPoint(0, Max - 1));
    QCOMPARE(QPoint(cells[1].Column, cells[1].Row), QPoint(Max - 1, 0));
    QCOMPARE(QPoint(cells[2].Column, cells[2].Row), QPoint(Max - 1, Max - 1));
    // Both ends of the range count, and it may start below zero: 1 to Max - 1 finds two of the
    // three cells, -5 to 0 finds one.
    QCOMPARE(m.NonZeroCells(1, Max - 1).size(), std::size_t{2});
    QCOMPARE(m.NonZeroCells(-5, 0).size(), std::size_t{1});
    // Row Max - 1 holds two of the three cells, so only (Max - 1, 0) is left.
    m.Resize(Max, Max - 1); // drops the last row only
    QCOMPARE(m.NonZeroCount(), std::size_t{1});
    QCOMPARE(m.Get(Max - 1, 0), 1);
}

// Setting a new cell needs memory and may throw; changing a set cell, shrinking and clearing must
// not. The results are compared after the inner scope, when allocation works again.
void TestPieces::matrixSurvivesMemoryFailure() {
    TByteMatrix m;
    m.Resize(4, 4);
    m.Set(1, 1, 1);
    {
        FailingAllocations failing;
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc, m.Set(2, 2, 2));
        // What needs no new memory still works.
        m.Set(1, 1, 2);
        m.Resize(3, 3);
        // The cell at (1, 1) lies outside a 2 by 1 block at the origin, so it keeps its value.
        m.Clear(2, 1);
    }
    QCOMPARE(m.Get(2, 2), 0);
    QCOMPARE(m.Get(1, 1), 2);
    QCOMPARE(m.NonZeroCount(), std::size_t{1});
    // The same call that threw now succeeds, so the failure left nothing half done behind.
    m.Set(2, 2, 2);
    QCOMPARE(m.Get(2, 2), 2);
}

// Clear empties the block that starts at (0, 0) and has the given lengths, leaving the size alone.
// Clear(2, 2) reaches indices 0 and 1, so the cells with a 2 in either coordinate stay.
void TestPieces::matrixClearsPartOfItself() {
    TByteMatrix m;
    m.Resize(3, 3);
    m.Set(0, 0, 1);
    m.Set(2, 0, 1);
    m.Set(0, 2, 2);
    m.Clear(2, 2);
    QCOMPARE(m.Get(0, 0), 0);
    QCOMPARE(m.Get(2, 0), 1);
    QCOMPARE(m.Get(0, 2), 2);
    // Unlike in Resize, a negative length is no error here: the block is empty and nothing
    // changes.
    m.Clear(-1, 3);
    QCOMPARE(m.Get(2, 0), 1);
    m.Clear(3, 3);
    QVERIFY(m.NonZeroCells().empty());
    // A cleared cell can be set again and is found again.
    m.Set(2, 0, 2);
    QCOMPARE(m.NonZeroCells().size(), std::size_t{1});
}

// A full stop is added only where the message lacks one. ERangeError's own text has none, as
// matrixRefusesNegativeLengths shows, and std::bad_alloc gets a wording of its own instead of its
// what().
void TestPieces::errorBoxText() {
    QCOMPARE(ErrorBoxText(ERangeError()), QString("Range check error."));
    QCOMPARE(ErrorBoxText(std::bad_alloc()), QString("Out of memory."));
    QCOMPARE(ErrorBoxText(std::runtime_error("Already ends.")), QString("Already ends."));
}

// Accepted text is blanks, one optional sign, one optional hex prefix, then digits up to the very
// end. Whatever breaks this form gives the default.
void TestPieces::textToInteger_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    const int fallback = -77; // a default no row can produce by parsing
    QTest::newRow("digits") << "42" << 42;
    QTest::newRow("leading blanks") << "   42" << 42;
    QTest::newRow("plus") << "+42" << 42;
    QTest::newRow("minus") << "-42" << -42;
    QTest::newRow("blanks then sign") << "  -7" << -7;
    QTest::newRow("leading zeros") << "000000000000012" << 12;
    QTest::newRow("minus zero") << "-0" << 0;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    QTest::newRow("smallest") << "-2147483648" << std::numeric_limits<int>::min();
    // Decimal numbers do not wrap: outside the int range the default comes back. The negative side
    // reaches one further, as -2147483648 is still an int.
    QTest::newRow("one over") << "2147483648" << fallback;
    QTest::newRow("one under") << "-2147483649" << fallback;
    QTest::newRow("far over") << "99999999999999999999999" << fallback;
    QTest::newRow("dollar") << "$A" << 10;
    QTest::newRow("x") << "x1f" << 31;
    QTest::newRow("X") << "XFF" << 255;
    QTest::newRow("0x") << "0x10" << 16;
    QTest::newRow("0X") << "0Xa" << 10;
    QTest::newRow("signed hex") << "-$10" << -16;
    QTest::newRow("blanks sign hex") << "  +0x7fffffff" << 2147483647;
    // Hex digits give a 32-bit pattern, not a magnitude: $FFFFFFFF is read as -1, where the same
    // value in decimal would be refused.
    QTest::newRow("eight digits wrap") << "$FFFFFFFF" << -1;
    QTest::newRow("high bit") << "$80000000" << std::numeric_limits<int>::min();
    // The sign is applied to the pattern in 32 bits. Negating 0x80000000 gives 0x80000000 again,
    // and negating 0xFFFFFFFF gives 1.
    QTest::newRow("minus high bit") << "-$80000000" << std::numeric_limits<int>::min();
    QTest::newRow("minus all bits") << "-$FFFFFFFF" << 1;
    // The value would be just 1, but more than eight hex digits are refused even when they are
    // leading zeros, which decimal text may have.
    QTest::newRow("nine hex digits") << "$000000001" << fallback;
    QTest::newRow("empty") << "" << fallback;
    QTest::newRow("blanks only") << "   " << fallback;
    QTest::newRow("sign alone") << "-" << fallback;
    QTest::newRow("two signs") << "--1" << fallback;
    QTest::newRow("sign then blank") << "- 1" << fallback;
    QTest::newRow("prefix alone") << "$" << fallback;
    QTest::newRow("0x alone") << "0x" << fallback;
    QTest::newRow("trailing blank") << "7 " << fallback;
    QTest::newRow("trailing letter") << "7a" << fallback;
    QTest::newRow("fraction") << "1.5" << fallback;
    QTest::newRow("letters") << "abc" << fallback;
    QTest::newRow("bad hex digit") << "$1G" << fallback;
    QTest::newRow("hex after decimal") << "1x5" << fallback;
    QTest::newRow("tab is no blank") << "\t7" << fallback;
    // QChar::isDigit would accept this character, so the parser has to compare with the ASCII
    // digits.
    QTest::newRow("full-width digit") << QString::fromUtf8("\xef\xbc\x97") << fallback;
    QTest::newRow("prefix after hex prefix") << "$x1" << fallback;
}

// The default must stay equal to fallback in the data function, or the rows that expect a refusal
// fail.
void TestPieces::textToInteger() {
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(StrToIntDef(text, -77), value);
}

// The placeholder works in either case, a doubled percent sign becomes one, and a single one at
// the end of the text stays as it is.
void TestPieces::formatPutsTheArgument() {
    QCOMPARE(Format(u"请%S出棋", "A"), QString("请A出棋"));
    QCOMPARE(Format(u"%S出棋错误,请重新出棋", "B"), QString("B出棋错误,请重新出棋"));
    QCOMPARE(Format(u"%s%%", "9"), QString("9%"));
    QCOMPARE(Format(u"100%", "x"), QString("100%"));
}

// The folder goes first, then everything from the first dot; the first character stays as it is
// and the rest becomes lower case. So "fIVEGAME" is not given a capital.
void TestPieces::titleFromFileName_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("bare name") << "FiveGame"
                               << "Fivegame";
    QTest::newRow("with folder") << "/usr/local/bin/FiveGame"
                                 << "Fivegame";
    QTest::newRow("with extension") << "FiveGame.exe"
                                    << "Fivegame";
    QTest::newRow("cut at first dot") << "Five.Game.bin"
                                      << "Five";
    // Shows why the folder must go before the dot is looked for: cutting the whole path at its
    // first dot would leave "/opt/a", and the title "a".
    QTest::newRow("dot in folder only") << "/opt/a.b/FiveGame"
                                        << "Fivegame";
    QTest::newRow("first character kept") << "fIVEGAME"
                                          << "fivegame";
    QTest::newRow("all capitals") << "GAME"
                                  << "Game";
    QTest::newRow("non-ASCII") << QString::fromUtf8("ÉCOLE") << QString::fromUtf8("École");
    QTest::newRow("starts with dot") << ".hidden"
                                     << "";
}

void TestPieces::titleFromFileName() {
    QFETCH(QString, file);
    QFETCH(QString, title);
    QCOMPARE(TitleFromFileName(file), title);
}

// What arrives while the input is held (keys posted to a control, as Qt's screen-reader bridge
// delivers every key, and requests made another way, as a screen reader's actions are) is
// neither carried out nor lost: it comes once the hold has gone, after what the program does
// next, in the order it came. A modal window open by then refuses the requests for the windows
// it blocks, as the window system refuses their clicks.
void TestPieces::heldInputComesBackInOrder() {
    QStringList log;
    // A screen reader's action, as it comes: through the event queue.
    class Action : public QEvent {
    public:
        explicit Action(QString name) : QEvent(QEvent::User), Name(std::move(name)) {}
        QString Name;
    };
    class Recorder : public QWidget {
    public:
        explicit Recorder(QStringList &log) : FLog(log) {}

    protected:
        bool event(QEvent *event) override {
            if (event->type() != QEvent::User)
                return QWidget::event(event);
            // The name is copied into the function because Qt deletes a posted event once it is
            // delivered; the function must not depend on the event.
            RunUnlessBlocked(this,
                             [this, name = static_cast<Action *>(event)->Name] { FLog << name; });
            return true;
        }
        // As the program's own controls do with a key that reaches them another way than the
        // window system's.
        void keyPressEvent(QKeyEvent *event) override {
            // Qt keeps window system input from a blocked window, but a posted key does not pass
            // that check, so the handler has to ask for itself.
            if (!BlockedByModal(this))
                FLog << "key " + event->text();
        }

    private:
        QStringList &FLog;
    } target(log);
    target.show();
    // The event queue takes ownership of what is posted, so neither helper deletes its event.
    const auto key = [&](const QString &text) {
        QCoreApplication::postEvent(
            &target, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, text));
    };
    const auto request = [&](const QString &name) {
        QCoreApplication::postEvent(&target, new Action(name));
    };
    {
        // Keys and requests alternate so that the log would show it if the two kinds were kept
        // apart and given back one kind after the other.
        const TInputHold held;
        key("a");
        request("request 1");
        key("b");
        request("request 2");
        QCoreApplication::processEvents();
        QCOMPARE(log, QStringList());
    }
    // Ending the hold carries nothing out by itself; the input waits for the next turn of the
    // event loop, which lets the program finish its current step.
    QCOMPARE(log, QStringList());
    QCoreApplication::processEvents();
    QCOMPARE(log, QStringList({"key a", "request 1", "key b", "request 2"}));
    log.clear();

    // Given back just before a modal window opens: refused inside it.
    {
        const TInputHold held;
        request("request");
        key("c");
        QCoreApplication::processEvents();
    }
    QDialog modal;
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, &modal, &QDialog::reject);
    // The timer must be started before exec(), which returns only when the dialog closes. The loop
    // inside exec() delivers the held input while the dialog is blocking the target.
    closer.start(50);
    modal.exec();
    // A further turn after closing shows that the refused input was dropped, not put off until the
    // window was free.
    QCoreApplication::processEvents();
    QCOMPARE(log, QStringList());
    // With the dialog gone the function runs at once, before the call returns. This also shows
    // that the empty log came from the blocking and not from a target that never answers.
    RunUnlessBlocked(&target, [&] { log << "request"; });
    QCOMPARE(log, QStringList({"request"}));
}

QTEST_MAIN(TestPieces)
#include "test_Pieces.moc"
