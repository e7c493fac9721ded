#pragma once
// Two system calls of this test binary, which defines them in front of the C library:
// fsync is watched (which files and folders were synced, in order), mkdir can be made
// to fail for one path, as a folder the account may not write makes it fail.
#include <QList>
#include <QString>

namespace testing_support {

struct Synced {
    QString path; // as the system names the open file
    bool folder;
    bool operator==(const Synced &) const = default;
};

// For its lifetime every fsync is written down.
class SyncLog {
public:
    SyncLog();
    ~SyncLog();
    SyncLog(const SyncLog &) = delete;
    SyncLog &operator=(const SyncLog &) = delete;
    QList<Synced> synced() const;
};

// For its lifetime mkdir of `path` fails with `error` and makes nothing.
class MkdirFailure {
public:
    MkdirFailure(const QString &path, int error);
    ~MkdirFailure();
    MkdirFailure(const MkdirFailure &) = delete;
    MkdirFailure &operator=(const MkdirFailure &) = delete;
};

} // namespace testing_support
