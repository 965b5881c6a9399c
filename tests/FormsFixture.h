#pragma once
// The two windows as the start-up routine makes them, the main window shown (offscreen), and
// a way to answer the modal windows that open while a step runs.

#include "uMain/uMain.h"
#include "uSetting/uSetting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// Waits, inside whatever event loop runs, for the top modal window to be of type T (other
// than `except`), then hands it to `answer`, which must close it. Answered() says whether it
// came; a modal window that never comes stops the waiting after a few seconds.
template <class T> class ModalAnswer {
public:
    ModalAnswer(std::function<void(T *)> answer, QWidget *except = nullptr)
        : FAnswer(std::move(answer)), FExcept(except) {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, &FTimer, [this] { Poll(); });
        FTimer.start();
        FDeadline.start();
    }
    bool Answered() const { return FAnswered; }

private:
    void Poll() {
        QWidget *top = QApplication::activeModalWidget();
        T *modal = dynamic_cast<T *>(top);
        if (modal != nullptr && top != FExcept && modal->isVisible()) {
            FTimer.stop();
            FAnswered = true;
            FAnswer(modal);
            // A failed check inside the answer returns early: close the window anyway, so
            // the test reports the failure instead of waiting forever.
            if (modal->isVisible())
                modal->close();
        } else if (FDeadline.hasExpired(5000)) {
            FTimer.stop();
        }
    }

    std::function<void(T *)> FAnswer;
    QWidget *FExcept;
    QTimer FTimer;
    QElapsedTimer FDeadline;
    bool FAnswered = false;
};

struct FormsFixture {
    FormsFixture() {
        Form1 = new TForm1;
        Form2 = new TForm2(Form1);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        // A message box that no step answers would wait forever: close it and fail.
        FStrayBoxes.setInterval(1000);
        QObject::connect(&FStrayBoxes, &QTimer::timeout, &FStrayBoxes, [this] {
            auto *box = dynamic_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box != nullptr && box == FLastSeen) {
                FUnanswered << box->text();
                box->close();
            }
            FLastSeen = box;
        });
        FStrayBoxes.start();
    }
    ~FormsFixture() {
        FStrayBoxes.stop();
        delete Form2;
        delete Form1;
        Form2 = nullptr;
        Form1 = nullptr;
        QVERIFY2(FUnanswered.isEmpty(), qPrintable("unanswered: " + FUnanswered.join(" | ")));
    }
    FormsFixture(const FormsFixture &) = delete;
    FormsFixture &operator=(const FormsFixture &) = delete;

    TFiveGame *Board() const { return Form1->FiveGame; }
    QString Panel1() const { return Form1->stat1->Panels(1)->Text(); }

    QPoint CellCentre(int x, int y) const {
        const int w = Board()->CellWidth();
        return {Board()->HDistance() + x * w + w / 2, Board()->VDistance() + y * w + w / 2};
    }
    void Click(int x, int y) const {
        QTest::mouseClick(Board(), Qt::LeftButton, {}, CellCentre(x, y));
    }

private:
    QTimer FStrayBoxes;
    QPointer<QMessageBox> FLastSeen;
    QStringList FUnanswered;
};
