/*
 * Turns an exception into a sentence and shows it in a modal box, at once or from the event loop.
 */
#include "ErrorBox.h"

#include "Dialogs.h"

#include <QTimer>

#include <new>

QString ErrorBoxText(const std::exception &error) {
    QString text = dynamic_cast<const std::bad_alloc *>(&error) != nullptr
                       ? QStringLiteral("Out of memory")
                       : QString::fromUtf8(error.what());
    // An empty message becomes a lone full stop.
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

void ShowException(const std::exception &error) {
    ShowModalBox(ErrorBoxText(error), biError);
}

// The text is built now and captured by value, as the exception may be gone when the timer fires.
void ShowExceptionLater(const std::exception &error) {
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): Qt owns the queued call.
    QTimer::singleShot(0, [text = ErrorBoxText(error)] { ShowModalBox(text, biError); });
}
