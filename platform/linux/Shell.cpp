#include "platform/Shell.h"

#include "platform/linux/SessionBus.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

void ShellOpen(const QString &Address) {
    const QUrl url(Address, QUrl::StrictMode);
    // The desktop's opener, as Qt would start it, but with nowhere to write: the program logs
    // nothing, and neither do the programs it starts (an opener that finds no browser says so
    // at length). It gets the environment the program was started with.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty()) {
        QProcess process;
        process.setProgram(opener);
        process.setArguments({url.toString(QUrl::FullyEncoded)});
        process.setProcessEnvironment(StartingEnvironment());
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.startDetached();
        return;
    }
    // Where no opener is found, Qt says so on the error output; a failure here shows nothing.
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &) {});
    QDesktopServices::openUrl(url);
    qInstallMessageHandler(before);
}
