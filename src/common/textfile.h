#pragma once
// Whole-file reading and writing of the system's text and record files.
#include "common/fileresult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace common {

// Every file the system reads is small; each reader names the bound of its own file.
constexpr qint64 kDefaultReadBound = 64 * 1024 * 1024;

// A failure's text is the reason, in the application's words (systemReason()). A file
// larger than `maxBytes` is refused as too long, naming its size, and no more than the
// bound is read: a huge (even sparse) file is refused by its size, one of unknown size
// (a pipe) after one byte past the bound.
FileResult<QByteArray> readWholeFile(const QString &path, qint64 maxBytes = kDefaultReadBound);
// The bytes of the file's first `lines` lines, or all of a file with fewer: a file
// larger than `maxBytes` is read when those lines end within the bound, and refused
// as readWholeFile() refuses it otherwise.
FileResult<QByteArray> readLeadingLines(const QString &path, int lines, qint64 maxBytes);
// Writes `bytes` whole as the file at `path`, or where a link there leads: into a new
// file in its folder, then renamed over the name, so that a failed write leaves the old
// file as it was. Every writer of whole files makes the same promise: the file it
// replaces keeps its permission bits, one that may not be written is refused, and the
// file and then its folder are synced, so that the new file is on the disk once it is
// named. A folder that cannot be opened for that sync is refused before anything is
// written; a sync of the folder that fails after the rename gives a failure marked
// `written`, as the file then holds the new bytes. A new file a writer began for the
// same name and never named (its process was killed) is removed once it is old enough
// to be nobody's write in progress.
FileResult<void> writeWholeFile(const QString &path, const QByteArray &bytes);
// The same as `name` in the open folder `folder`, never following a link at the name;
// `shown` names the file to the user.
FileResult<void> writeFileInFolder(int folder, const QString &name, const QByteArray &bytes, const QString &shown);
// The same in the folder at the path `folder`, which it opens first.
FileResult<void> writeFileInFolder(const QString &folder, const QString &name, const QByteArray &bytes,
                                   const QString &shown);
// Creates an empty file where none is; an existing file stays as it is.
FileResult<void> createFileIfMissing(const QString &path);

// Lines of a Windows-1252 text; CR LF, lone LF and lone CR all end a line,
// and a last line without an end is kept.
QStringList ansiLines(const QByteArray &bytes);
// Lines joined with CR LF after each, in Windows-1252.
QByteArray ansiText(const QStringList &lines);

} // namespace common
