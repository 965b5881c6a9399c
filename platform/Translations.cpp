#include "Translations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void UseToolkitTranslations(QObject *Owner) {
    auto *translator = new QTranslator(Owner);
    // If no translation loads, none is installed and Owner still deletes the translator.
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    // Set explicitly, as Qt would otherwise take the direction from the translation.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}
