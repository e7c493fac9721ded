#pragma once
// Texts the frame and its small windows compose.
#include <QString>

namespace editor {

// Panel 3: "Libreria: " and the library's model.
QString libraryPanelText(const QString &model);
// Panel 5: "Memoria: 0/255", or "Memoria: 0/???" when the library gave no memory size.
QString memoryPanelText(int libBrickMem);
// A failure while the frame resizes: "Resize: <ConfigFile> - <number> <description>".
QString resizeFailureText(const QString &configFile, int number, const QString &description);
// The About window's five lines, each ended by CR LF.
QString aboutBanner(const QString &setVersion, const QString &version, const QString &controlCode);

} // namespace editor
