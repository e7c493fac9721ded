#include "common/privatefolder.h"

#include "common/textfile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

constexpr mode_t kPrivateMode = 0700;
constexpr int kTempNameTries = 100;

FileError systemError(int error) { return FileError{.text = qt_error_string(error)}; }

// Closes the descriptor it holds when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }
    // The close's own result: a write may only fail there.
    int reset()
    {
        const int result = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

QString homeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home;
    const passwd *user = ::getpwuid(::geteuid());
    return user && user->pw_dir ? QFile::decodeName(user->pw_dir) : QString();
}

// Every name is written relative to the folder that was opened: what was checked is
// what gets written, even if the folder is moved meanwhile. `shown` names the file to
// the user.
FileResult<void> writeInFolder(int folder, const QString &name, const QByteArray &bytes, const QString &shown)
{
    const QByteArray target = QFile::encodeName(name);
    if (target.isEmpty() || target.contains('/') || target == "." || target == "..")
        return systemError(EINVAL);
    // The file at the name, never where a link there points.
    const FileResult<std::optional<unsigned>> mode = replacedMode(folder, target, false, shown);
    if (!mode)
        return mode.error();
    QByteArray temp;
    int fd = -1;
    for (int i = 0; i < kTempNameTries && fd < 0; ++i) {
        temp = "." + target + "." + QByteArray::number(QRandomGenerator::system()->generate(), 36);
        fd = ::openat(folder, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return systemError(errno);
    }
    if (fd < 0)
        return systemError(EEXIST);
    Descriptor file(fd);
    const auto fail = [&](int error) {
        file.reset();
        ::unlinkat(folder, temp.constData(), 0);
        return systemError(error);
    };
    if (const std::optional<int> error = writeAll(file.get(), bytes))
        return fail(*error);
    if (*mode && ::fchmod(file.get(), mode_t(**mode)) != 0)
        return fail(errno);
    if (::fsync(file.get()) != 0)
        return fail(errno);
    if (file.reset() != 0)
        return fail(errno);
    // A rename replaces a link at the name itself, never what it points to.
    if (::renameat(folder, temp.constData(), folder, target.constData()) != 0)
        return fail(errno);
    return syncFolder(folder);
}

// Why the private folder cannot be opened, as the user is told it.
FileError privateFolderError(const QString &path, int openError)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            return {.text = QStringLiteral("La carpeta %1 es un enlace").arg(path)};
        if (!S_ISDIR(st.st_mode))
            return {.text = QStringLiteral("%1 no es una carpeta").arg(path)};
    }
    return systemError(openError);
}

} // namespace

QString privateFolderPath()
{
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    // A relative one is not to be used.
    if (!QDir::isAbsolutePath(base))
        base = homeFolder() + QStringLiteral("/.cache");
    return QDir::cleanPath(base + QStringLiteral("/tarvoklab"));
}

FileResult<void> writeFileNoFollow(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const Descriptor dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return systemError(errno);
    return writeInFolder(dir.get(), name, bytes, QDir(folder).filePath(name));
}

FileResult<void> writePrivateFile(const QString &name, const QByteArray &bytes)
{
    const QString path = privateFolderPath();
    // The folders above it too, as the user's own.
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    QString prefix;
    // The first folder that could not be made says why: the ones below it are then
    // only missing.
    int firstFailure = 0;
    for (const QString &part : parts) {
        prefix += u'/' + part;
        if (::mkdir(QFile::encodeName(prefix).constData(), kPrivateMode) != 0 && errno != EEXIST && !firstFailure)
            firstFailure = errno;
    }
    const Descriptor dir(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.get() < 0)
        return privateFolderError(path, firstFailure ? firstFailure : errno);
    struct stat st {};
    if (::fstat(dir.get(), &st) != 0)
        return systemError(errno);
    if (st.st_uid != ::geteuid())
        return FileError{.text = QStringLiteral("La carpeta %1 pertenece a otro usuario").arg(path)};
    if ((st.st_mode & 07777) != kPrivateMode && ::fchmod(dir.get(), kPrivateMode) != 0)
        return systemError(errno);
    return writeInFolder(dir.get(), name, bytes, QDir(path).filePath(name));
}

} // namespace common
