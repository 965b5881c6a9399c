/*
 * Turns the running program's path into its title: "/opt/myApp.v2.bin" gives "myapp".
 */
#include "Title.h"

#include "ProgramFile.h"

#include <QFileInfo>

QString TitleFromFileName(const QString &fileName) {
    QString name = QFileInfo(fileName).fileName();
    // A name that begins with a full stop, like ".tool", leaves an empty title.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle() {
    return TitleFromFileName(ProgramFileName());
}
