#pragma once
// Texts the frame and its small windows compose.
#include <QString>

namespace editor {

// Panel 3: "Libreria: " and the library's model.
QString libraryPanelText(const QString &model);
// A failure while the frame resizes: "Resize: <ConfigFile> - <number> <description>".
QString resizeFailureText(const QString &configFile, int number, const QString &description);
// The About window's five lines, each ended by CR LF.
QString aboutBanner(const QString &setVersion, const QString &version, const QString &controlCode);

} // namespace editor
