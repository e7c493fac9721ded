#pragma once
// Whole-file reading and writing of the system's text and record files.
#include "common/fileresult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace common {

// A failure's text is the system's reason ("No such file or directory").
FileResult<QByteArray> readWholeFile(const QString &path);
// Writes through QSaveFile: a failed write leaves the old file as it was.
FileResult<void> writeWholeFile(const QString &path, const QByteArray &bytes);
// Creates an empty file where none is; an existing file stays as it is.
FileResult<void> createFileIfMissing(const QString &path);

// Lines of a Windows-1252 text; CR LF, lone LF and lone CR all end a line,
// and a last line without an end is kept.
QStringList ansiLines(const QByteArray &bytes);
// Lines joined with CR LF after each, in Windows-1252.
QByteArray ansiText(const QStringList &lines);

} // namespace common
