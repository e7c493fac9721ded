/*
 * Tries each translation folder in turn for Qt's Spanish base catalogue. The first folder that
 * loads sets the Spanish locale and installs the translator; when none loads, nothing is
 * installed.
 */
#include "app/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

QTranslator *installQtTranslation(QCoreApplication &app)
{
    // Parented to the application, so an installed translator lives as long as the app; one that
    // loads from no folder is deleted below.
    auto *translator = new QTranslator(&app);
    const QStringList folders = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                 QStringLiteral("/usr/share/qt6/translations")};
    for (const QString &folder : folders) {
        if (translator->load(QStringLiteral("qtbase_es"), folder)) {
            QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
            QCoreApplication::installTranslator(translator);
            return translator;
        }
    }
    delete translator;
    return nullptr;
}

} // namespace app
