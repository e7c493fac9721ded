#pragma once
// Files written where a link could be waiting: the generated source, in the program
// folder or, where that cannot be written, in a folder only the user can reach.
#include "common/fileresult.h"

#include <QByteArray>
#include <QString>

namespace common {

// The user's own folder for what the program folder cannot take: "tarvoklab" in
// $XDG_CACHE_HOME (when it is an absolute path), else in ~/.cache.
QString privateFolderPath();

// Writes `bytes` whole as `name` in `folder`: into a new file there, then renamed over
// the name, so that a link at the name is replaced and never followed. Otherwise as
// writeWholeFile(): a failed write leaves the old file as it was, the replaced file's
// permission bits are kept, one that may not be written is refused, and the file and
// the folder are synced.
FileResult<void> writeFileNoFollow(const QString &folder, const QString &name, const QByteArray &bytes);

// The same in privateFolderPath(): made where missing, with mode 0700; refused when it
// is a link, not a folder, or belongs to another account. An existing folder of the
// user's gets mode 0700.
FileResult<void> writePrivateFile(const QString &name, const QByteArray &bytes);

} // namespace common
