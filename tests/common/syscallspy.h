#pragma once
// System calls of this test binary, which defines them in front of the C library: fsync
// is watched (which files and folders were synced, in order) and can be made to fail
// for folders, as a disk that fails its writes makes it fail; mkdir and open can be
// made to fail for one path, as a folder the account may not write or list makes them
// fail. Every failure holds for root too.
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

// For its lifetime fsync of every folder fails with `error`, after syncing nothing.
class FolderSyncFailure {
public:
    explicit FolderSyncFailure(int error);
    ~FolderSyncFailure();
    FolderSyncFailure(const FolderSyncFailure &) = delete;
    FolderSyncFailure &operator=(const FolderSyncFailure &) = delete;
};

// For its lifetime open of `path` fails with `error` and opens nothing.
class OpenFailure {
public:
    OpenFailure(const QString &path, int error);
    ~OpenFailure();
    OpenFailure(const OpenFailure &) = delete;
    OpenFailure &operator=(const OpenFailure &) = delete;
};

} // namespace testing_support
