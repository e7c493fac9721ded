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

struct Spy {
    bool logging = false;
    QList<testing_support::Synced> synced;
    QByteArray failingFolder;
    int failure = 0;
    int folderSyncFailure = 0;
    QByteArray failingOpen;
    int openFailure = 0;
};

Spy &spy()
{
    static Spy s;
    return s;
}

template <typename F>
F real(const char *name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd)
{
    static const auto next = real<int (*)(int)>("fsync");
    if (spy().logging) {
        char target[4096];
        const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), target,
                                     sizeof target);
        struct stat st {};
        const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
        spy().synced << testing_support::Synced{n > 0 ? QFile::decodeName(QByteArray(target, int(n))) : QString(),
                                                folder};
    }
    struct stat st {};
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
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    if (spy().openFailure && spy().failingOpen == path) {
        errno = spy().openFailure;
        return -1;
    }
    return next(path, flags, mode);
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

MkdirFailure::~MkdirFailure() { spy().failure = 0; }

FolderSyncFailure::FolderSyncFailure(int error) { spy().folderSyncFailure = error; }

FolderSyncFailure::~FolderSyncFailure() { spy().folderSyncFailure = 0; }

OpenFailure::OpenFailure(const QString &path, int error)
{
    spy().failingOpen = QFile::encodeName(path);
    spy().openFailure = error;
}

OpenFailure::~OpenFailure() { spy().openFailure = 0; }

} // namespace testing_support
