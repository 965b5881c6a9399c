/*
 * Gives the executable's full path, which needs the application object to exist.
 */
#include "platform/ProgramFile.h"

#include <QCoreApplication>

QString ProgramFileName() {
    return QCoreApplication::applicationFilePath();
}
