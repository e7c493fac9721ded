#pragma once
// Whole-file reading and writing of the system's text and record files.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace common {

std::optional<QByteArray> readWholeFile(const QString &path, QString *error = nullptr);
// Writes through QSaveFile: a failed write leaves the old file as it was.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Lines of a Windows-1252 text; CR LF, lone LF and lone CR all end a line,
// and a last line without an end is kept.
QStringList ansiLines(const QByteArray &bytes);
// Lines joined with CR LF after each, in Windows-1252.
QByteArray ansiText(const QStringList &lines);

} // namespace common
