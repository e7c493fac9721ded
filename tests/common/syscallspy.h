#pragma once
// System calls of this test binary, which defines them in front of the C library: fsync
// is watched (which files and folders were synced, in order) and can be made to fail
// for folders, as a disk that fails its writes makes it fail; mkdir and open can be
// made to fail for one path, as a folder the account may not write or list makes them
// fail; write is watched (what others could read of each file written); a file system
// without unnamed files and a disk mounted read-only can be played. Every failure
// holds for root too.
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

// What a file looked like when bytes were written to it.
struct Written {
    QString path;  // as the system names the open file
    unsigned mode; // its permission bits then
    bool named;    // false for a file without a name (O_TMPFILE)
    bool operator==(const Written &) const = default;
};

// For its lifetime every write to a regular file is written down.
class WriteLog {
public:
    WriteLog();
    ~WriteLog();
    WriteLog(const WriteLog &) = delete;
    WriteLog &operator=(const WriteLog &) = delete;
    QList<Written> written() const;
};

// For its lifetime no file without a name can be made (openat with O_TMPFILE fails with
// EOPNOTSUPP), as on a file system that has none.
class NoUnnamedFiles {
public:
    NoUnnamedFiles();
    ~NoUnnamedFiles();
    NoUnnamedFiles(const NoUnnamedFiles &) = delete;
    NoUnnamedFiles &operator=(const NoUnnamedFiles &) = delete;
};

// For its lifetime faccessat for writing fails with `error`, and so does every openat
// that would create a file: a disk mounted read-only gives EROFS to both.
class WriteAccessFailure {
public:
    explicit WriteAccessFailure(int error);
    ~WriteAccessFailure();
    WriteAccessFailure(const WriteAccessFailure &) = delete;
    WriteAccessFailure &operator=(const WriteAccessFailure &) = delete;
};

} // namespace testing_support
