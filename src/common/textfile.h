#pragma once
// Whole-file reading and writing of the system's text and record files.
#include "common/fileresult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace common {

// Every file the system reads is small; each reader names the bound of its own file.
constexpr qint64 kDefaultReadBound = 64 * 1024 * 1024;

// A failure's text is the reason, in the application's words (systemReason()). Only a
// regular file is read, through links too: a FIFO, a socket, a device or a folder is
// refused with what it is, at once, never waited on. A file larger than `maxBytes` is
// refused as too long, naming its size, and no more than the bound is read: a huge
// (even sparse) file is refused by its size, one that tells none (a file of the
// system) after one byte past the bound.
FileResult<QByteArray> readWholeFile(const QString &path, qint64 maxBytes = kDefaultReadBound);
// The bytes of the file's first `lines` lines, or all of a file with fewer: a file
// larger than `maxBytes` is read when those lines end within the bound, and refused
// as readWholeFile() refuses it otherwise.
FileResult<QByteArray> readLeadingLines(const QString &path, int lines, qint64 maxBytes);
// Writes `bytes` whole as the file at `path`, or as the file a link there names (the
// link stays): into a new file in its folder that has no name until it is whole, then
// named or renamed over the name, so that a failed or killed write leaves the old file
// as it was and nothing beside it. Every writer of whole files makes the same promise:
// only a regular file is replaced, or made where nothing is (a device, a FIFO, a
// socket or a folder is refused with what it is); the new bytes are never more open
// than the file they replace, from the first; that file's permission bits are kept;
// one that may not be written is refused; every name the file system takes can be
// written; nothing the writer did not make is removed; and the file and then its
// folder are synced, so that the new file is on the disk once it is named. A folder
// that cannot be opened for that sync is refused before anything is written; a sync of
// the folder that fails after the rename is a write done, with a warning(), as the
// file then holds the new bytes.
FileResult<void> writeWholeFile(const QString &path, const QByteArray &bytes);
// The same as `name` in the open folder `folder`, never following a link at the name:
// a link there is replaced itself. `shown` names the file to the user.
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
