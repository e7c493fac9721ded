#pragma once
// Whole-file reading and writing of the system's text and record files.
#include "common/fileresult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace common {

// Every file the system reads is small; each reader names the bound of its own file.
constexpr qint64 kDefaultReadBound = 64 * 1024 * 1024;

// A failure's text is the system's reason ("No such file or directory"). A file larger
// than `maxBytes` is refused, naming its size, and no more than the bound is read: a
// huge (even sparse) file is refused by its size, one of unknown size (a pipe) after
// one byte past the bound.
FileResult<QByteArray> readWholeFile(const QString &path, qint64 maxBytes = kDefaultReadBound);
// Writes through QSaveFile: a failed write leaves the old file as it was. A short
// write names the system's reason too (no space left on the device). Every writer of
// whole files makes the same promise: the file it replaces keeps its permission bits,
// one that may not be written (see replacedMode()) is refused, and the file and then
// its folder are synced, so that the new file is on the disk once it is named.
FileResult<void> writeWholeFile(const QString &path, const QByteArray &bytes);

// What the writers keep of the file they replace: the permission bits of `name` in
// the open folder `folder` (AT_FDCWD with a path), read without following a link when
// `follow` is false; nothing where no file (or a link) is. Refused with QSaveFile's own
// words, naming `shown`: a file its account may not write, or one the user made
// read-only (no write bit at all), which root could otherwise write anyway.
FileResult<std::optional<unsigned>> replacedMode(int folder, const QByteArray &name, bool follow, const QString &shown);
// Syncs the open folder `folder` after a rename in it: the new name is on the disk too.
FileResult<void> syncFolder(int folder);
// Writes `bytes` whole to the open descriptor `fd`, past any buffer: Qt reports a write
// that stopped part way (a disk that filled, a size limit) without a reason. The errno
// of a failure (ENOSPC for a write that stopped short), nothing once all is written.
std::optional<int> writeAll(int fd, const QByteArray &bytes);
// Creates an empty file where none is; an existing file stays as it is.
FileResult<void> createFileIfMissing(const QString &path);

// Lines of a Windows-1252 text; CR LF, lone LF and lone CR all end a line,
// and a last line without an end is kept.
QStringList ansiLines(const QByteArray &bytes);
// Lines joined with CR LF after each, in Windows-1252.
QByteArray ansiText(const QStringList &lines);

} // namespace common
