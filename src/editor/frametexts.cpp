/*
 * Composes the fixed texts the frame shows: the library panel, the two failure messages and the
 * About banner. Numbers are formatted with common::plain, and a config write failure always
 * carries kFileAccessFailure.
 */
#include "editor/frametexts.h"

#include "common/numbers.h"

namespace editor {


QString libraryPanelText(const QString &model) { return QStringLiteral("Libreria: ") + model; }

QString resizeFailureText(const QString &configFile, int number, const QString &description)
{
    return QStringLiteral("Resize: ") + configFile + QStringLiteral(" - ") + common::plain(number) +
           QStringLiteral(" ") + description;
}

QString configWriteFailureText(const QString &configFile, const QString &description)
{
    return configFile + QStringLiteral(" - ") + common::plain(kFileAccessFailure) + QStringLiteral(" ") + description;
}

// Every one of the five lines ends in CR LF, including the last, so the banner itself ends with a
// line break.
QString aboutBanner(const QString &setVersion, const QString &version, const QString &controlCode)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("vorim Skemtor 1.158 ") + crlf +
           QStringLiteral("Entorno de programacion por grafos para el ladrillo") + crlf +
           QStringLiteral("Maquina Virtual : ") + setVersion + crlf +
           QStringLiteral("Version Libreria: ") + version + crlf +
           QStringLiteral("Codigo Control  : ") + controlCode + crlf;
}

} // namespace editor
