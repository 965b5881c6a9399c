#pragma once
// Requests to the desktop.

#include <QString>

// Asks the desktop to open a web address with its default handler. Whether it could is not
// reported: the caller has nothing to do about it.
void ShellOpen(const QString &Address);
