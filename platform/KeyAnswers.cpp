/*
 * Runs a nested event loop for 150 ms while accessibility is active, with an application-wide
 * filter that stops key events before their receivers.
 */
#include "KeyAnswers.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

namespace {

// Longer than Qt waits for a screen reader's answer to a key (100 ms).
constexpr int KeyAnswerTime = 150;

struct TSwallowKeys : QObject {
    bool eventFilter(QObject * /*watched*/, QEvent *event) override {
        return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
               event->type() == QEvent::ShortcutOverride;
    }
};

} // namespace

void LetKeyAnswersIn() {
    if (!QAccessible::isActive())
        return;
    TSwallowKeys swallow;
    QCoreApplication::instance()->installEventFilter(&swallow);
    QEventLoop answers;
    QTimer::singleShot(KeyAnswerTime, &answers, &QEventLoop::quit);
    // New input from the window system stays queued during the wait; posted events are still
    // delivered, so keys released that way meet the filter.
    answers.exec(QEventLoop::ExcludeUserInputEvents);
    QCoreApplication::instance()->removeEventFilter(&swallow);
}
