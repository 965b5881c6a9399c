/*
 * Parses the address strictly and passes it to the desktop's handler.
 */
#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

void ShellOpen(const QString &Address) {
    QDesktopServices::openUrl(QUrl(Address, QUrl::StrictMode));
}
