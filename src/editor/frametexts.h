#pragma once
// Texts the frame and its small windows compose.
#include <QString>

namespace editor {

// Panel 3: "Libreria: " and the library's model.
QString libraryPanelText(const QString &model);
// The failure number of a file that could not be read or written.
constexpr int kFileAccessFailure = 75;

// A failure while the frame resizes: "Resize: <ConfigFile> - <number> <description>".
QString resizeFailureText(const QString &configFile, int number, const QString &description);
// A Config.txt that could not be written once the frame is up:
// "<ConfigFile> - 75 <description>".
QString configWriteFailureText(const QString &configFile, const QString &description);
// The About window's five lines, each ended by CR LF.
QString aboutBanner(const QString &setVersion, const QString &version, const QString &controlCode);

} // namespace editor
