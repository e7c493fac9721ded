/*
 * Replaces fsync, open, openat, faccessat, write and mkdir for the test binary, and each one
 * forwards to the C library's own function found through dlsym. One process-wide Spy holds the
 * switches and logs. Each testing_support guard sets its switch in its constructor and clears it
 * in its destructor, so a failure or a log lasts exactly as long as the guard. The log guards
 * empty their list when made and hand back a copy when asked.
 */
#include "syscallspy.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Zero or false in a field means the matching call passes through untouched, and a non-zero error
// field is the errno to fail with.
struct Spy {
    bool logging = false;
    QList<testing_support::Synced> synced;
    QByteArray failingFolder;
    int failure = 0;
    int folderSyncFailure = 0;
    QByteArray failingOpen;
    int openFailure = 0;
    bool loggingWrites = false;
    QList<testing_support::Written> written;
    bool noUnnamed = false;
    int writeAccessFailure = 0;
};

Spy &spy()
{
    // A function-local static is built on first use, by whichever replaced call comes first.
    static Spy s;
    return s;
}

template <typename F>
F real(const char *name)
{
    // RTLD_NEXT finds the next definition after this object in lookup order, so the real function
    // is returned and not these replacements.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd)
{
    static const auto next = real<int (*)(int)>("fsync");
    if (spy().logging) {
        char target[4096];
        // readlink does not end its output with a zero byte, so only the first n bytes are used,
        // and a failed readlink (n of -1) logs an empty path.
        const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), target,
                                     sizeof target);
        struct stat st {};
        const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
        spy().synced << testing_support::Synced{n > 0 ? QFile::decodeName(QByteArray(target, int(n))) : QString(),
                                                folder};
    }
    struct stat st {};
    // This returns before the real fsync runs, so the folder is not synced at all.
    if (spy().folderSyncFailure && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = spy().folderSyncFailure;
        return -1;
    }
    return next(fd);
}

extern "C" int open(const char *path, int flags, ...)
{
    static const auto next = real<int (*)(const char *, int, ...)>("open");
    mode_t mode = 0;
    // The mode argument is passed only when creating, and reading it otherwise would read an
    // argument that was never given.
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    // The path bytes must match exactly, so another spelling of the same path is not refused.
    if (spy().openFailure && spy().failingOpen == path) {
        errno = spy().openFailure;
        return -1;
    }
    return next(path, flags, mode);
}

extern "C" int openat(int folder, const char *path, int flags, ...)
{
    static const auto next = real<int (*)(int, const char *, int, ...)>("openat");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    // O_TMPFILE spans more than one bit (it includes O_DIRECTORY), so all of them must be set, and
    // a plain directory open does not match.
    if (spy().noUnnamed && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    // Any create fails here, named or unnamed, which matches the faccessat refusal below.
    if (spy().writeAccessFailure && (flags & (O_CREAT | O_TMPFILE))) {
        errno = spy().writeAccessFailure;
        return -1;
    }
    return next(folder, path, flags, mode);
}

extern "C" int faccessat(int folder, const char *path, int how, int flags)
{
    static const auto next = real<int (*)(int, const char *, int, int)>("faccessat");
    if (spy().writeAccessFailure && (how & W_OK)) {
        errno = spy().writeAccessFailure;
        return -1;
    }
    return next(folder, path, how, flags);
}

extern "C" ssize_t write(int fd, const void *bytes, size_t size)
{
    static const auto next = real<ssize_t (*)(int, const void *, size_t)>("write");
    struct stat st {};
    // Only regular files are logged, so writes to pipes or the terminal, such as the test's own
    // output, are left out.
    if (spy().loggingWrites && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char target[4096];
        const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), target,
                                     sizeof target);
        // A file opened with O_TMPFILE has a link count of 0, which is what the named flag
        // records.
        spy().written << testing_support::Written{n > 0 ? QFile::decodeName(QByteArray(target, int(n))) : QString(),
                                                  unsigned(st.st_mode & 07777), st.st_nlink > 0};
    }
    return next(fd, bytes, size);
}

extern "C" int mkdir(const char *path, mode_t mode) noexcept
{
    static const auto next = real<int (*)(const char *, mode_t)>("mkdir");
    if (spy().failure && spy().failingFolder == path) {
        errno = spy().failure;
        return -1;
    }
    return next(path, mode);
}

namespace testing_support {

SyncLog::SyncLog()
{
    spy().synced.clear();
    spy().logging = true;
}

SyncLog::~SyncLog() { spy().logging = false; }

QList<Synced> SyncLog::synced() const { return spy().synced; }

MkdirFailure::MkdirFailure(const QString &path, int error)
{
    spy().failingFolder = QFile::encodeName(path);
    spy().failure = error;
}

// Only the error is reset, and the old path stops mattering because a zero error turns the check
// off.
MkdirFailure::~MkdirFailure() { spy().failure = 0; }

FolderSyncFailure::FolderSyncFailure(int error) { spy().folderSyncFailure = error; }

FolderSyncFailure::~FolderSyncFailure() { spy().folderSyncFailure = 0; }

OpenFailure::OpenFailure(const QString &path, int error)
{
    spy().failingOpen = QFile::encodeName(path);
    spy().openFailure = error;
}

OpenFailure::~OpenFailure() { spy().openFailure = 0; }

WriteLog::WriteLog()
{
    spy().written.clear();
    spy().loggingWrites = true;
}

WriteLog::~WriteLog() { spy().loggingWrites = false; }

QList<Written> WriteLog::written() const { return spy().written; }

NoUnnamedFiles::NoUnnamedFiles() { spy().noUnnamed = true; }

NoUnnamedFiles::~NoUnnamedFiles() { spy().noUnnamed = false; }

WriteAccessFailure::WriteAccessFailure(int error) { spy().writeAccessFailure = error; }

WriteAccessFailure::~WriteAccessFailure() { spy().writeAccessFailure = 0; }

} // namespace testing_support
