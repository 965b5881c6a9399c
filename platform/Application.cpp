#include "Application.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <new>

QString TitleFromFileName(const QString &fileName) {
    QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle() {
    return TitleFromFileName(QCoreApplication::applicationFilePath());
}

QString ErrorBoxText(const std::exception &error) {
    QString text = dynamic_cast<const std::bad_alloc *>(&error) != nullptr
                       ? QStringLiteral("Out of memory")
                       : QString::fromUtf8(error.what());
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

namespace {

void ShowErrorBox(const QString &text) {
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok);
    box.exec();
}

} // namespace

void ShowException(const std::exception &error) {
    ShowErrorBox(ErrorBoxText(error));
}

void ShowExceptionLater(const std::exception &error) {
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): Qt owns the queued call.
    QTimer::singleShot(0, [text = ErrorBoxText(error)] { ShowErrorBox(text); });
}
