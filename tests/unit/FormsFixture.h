#pragma once
// The two windows as the start-up routine makes them, the main window shown (offscreen), and
// the one way the tests answer the modal windows that open while a step runs.

#include "BoardPoints.h"

#include "uMain/uMain.h"
#include "uSetting/uSetting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <list>
#include <memory>

// Modal windows are answered by one watcher. Before a step that opens one, a test says which
// window it expects and what to do with it (a ModalAnswer). Every few milliseconds the watcher
// looks at the top modal window; the oldest waiting answer for a window of that kind takes it.
// The answer runs from the event loop, not from the watcher's timer, so the watcher keeps
// looking while it runs: a modal window the answer opens in turn is answered the same way.
// A modal window nobody waits for is closed after a second and reported by the fixture, so
// that a missing answer fails the test instead of hanging it.
class ModalWatcher {
public:
    struct Expectation {
        std::function<bool(QWidget *)> Matches;
        std::function<void(QWidget *)> Answer;
        bool Taken = false;
        bool Answered = false;
        bool Withdrawn = false;
    };

    static ModalWatcher &Instance() {
        static ModalWatcher watcher;
        return watcher;
    }

    std::shared_ptr<Expectation> Expect(std::function<bool(QWidget *)> matches,
                                        std::function<void(QWidget *)> answer) {
        auto expectation = std::make_shared<Expectation>();
        expectation->Matches = std::move(matches);
        expectation->Answer = std::move(answer);
        FWaiting.push_back(expectation);
        if (!FTimer.isActive())
            FTimer.start();
        return expectation;
    }

    // The windows nobody waited for since the last call, by title and text.
    QStringList TakeUnexpected() { return std::exchange(FUnexpected, {}); }

private:
    ModalWatcher() {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, &FTimer, [this] { Poll(); });
    }

    void Poll() {
        QWidget *top = QApplication::activeModalWidget();
        if (top == nullptr || !top->isVisible() || FAnswering.contains(top))
            return;
        FWaiting.remove_if([](const auto &e) { return e->Withdrawn; });
        for (const auto &expectation : FWaiting) {
            if (expectation->Taken || !expectation->Matches(top))
                continue;
            expectation->Taken = true;
            FAnswering << top;
            QTimer::singleShot(0, &FTimer, [this, weak = std::weak_ptr(expectation), top] {
                QPointer<QWidget> window(top);
                if (auto e = weak.lock(); e && !e->Withdrawn) {
                    e->Answer(top);
                    e->Answered = true;
                }
                // A failed check inside the answer returns early: close the window anyway,
                // so that the test reports the failure instead of waiting forever.
                if (window && window->isVisible())
                    window->close();
                FAnswering.removeAll(top);
            });
            return;
        }
        if (top != FStray) {
            FStray = top;
            FStraySince.start();
        } else if (FStraySince.hasExpired(1000)) {
            const auto *box = qobject_cast<QMessageBox *>(top);
            FUnexpected << top->windowTitle() + (box != nullptr ? ": " + box->text() : QString());
            top->close();
        }
    }

    QTimer FTimer;
    std::list<std::shared_ptr<Expectation>> FWaiting;
    QList<QWidget *> FAnswering;
    QPointer<QWidget> FStray;
    QElapsedTimer FStraySince;
    QStringList FUnexpected;
};

// Runs the call once from the event loop, `ms` milliseconds from now, unless `context` has gone.
inline void RunLater(QObject *context, int ms, std::function<void()> call) {
    auto *timer = new QTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, context, [timer, call = std::move(call)] {
        timer->deleteLater();
        call();
    });
    timer->start(ms);
}

// Answers the next modal window of type T (other than `except`) that opens while this lives;
// the answer must close it. Answered() says whether it came.
template <class T> class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(T *)> answer, QWidget *except = nullptr)
        : FExpectation(ModalWatcher::Instance().Expect(
              [except](QWidget *w) { return w != except && dynamic_cast<T *>(w) != nullptr; },
              [answer = std::move(answer)](QWidget *w) { answer(dynamic_cast<T *>(w)); })) {}
    ~ModalAnswer() { FExpectation->Withdrawn = true; }
    ModalAnswer(const ModalAnswer &) = delete;
    ModalAnswer &operator=(const ModalAnswer &) = delete;

    bool Answered() const { return FExpectation->Answered; }

private:
    std::shared_ptr<ModalWatcher::Expectation> FExpectation;
};

struct FormsFixture {
    FormsFixture() {
        Form1 = new TForm1;
        Form2 = new TForm2(Form1);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        ModalWatcher::Instance().TakeUnexpected();
    }
    ~FormsFixture() {
        delete Form2;
        delete Form1;
        Form2 = nullptr;
        Form1 = nullptr;
        const QStringList unexpected = ModalWatcher::Instance().TakeUnexpected();
        QVERIFY2(unexpected.isEmpty(), qPrintable("unanswered: " + unexpected.join(" | ")));
    }
    FormsFixture(const FormsFixture &) = delete;
    FormsFixture &operator=(const FormsFixture &) = delete;

    TFiveGame *Board() const { return Form1->FiveGame; }
    QString Panel1() const { return Form1->stat1->Panels(1)->Text(); }

    QPoint CellCentre(int x, int y) const { return ::CellCentre(*Board(), x, y); }
    void Click(int x, int y) const {
        QTest::mouseClick(Board(), Qt::LeftButton, {}, CellCentre(x, y));
    }
};
