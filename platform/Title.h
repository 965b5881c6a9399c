#pragma once
// The application's title, as the platform derives it from the program file's name.

#include <QString>

// The name without its folder, cut before its first full stop, its first character kept and
// the rest in lower case.
QString TitleFromFileName(const QString &fileName);

// The title of the running program, by the rule above.
QString ApplicationTitle();
