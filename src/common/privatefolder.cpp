#include "common/privatefolder.h"

#include "common/descriptor.h"
#include "common/textfile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

constexpr mode_t kPrivateMode = 0700;

QString homeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home;
    const passwd *user = ::getpwuid(::geteuid());
    return user && user->pw_dir ? QFile::decodeName(user->pw_dir) : QString();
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
    return writeFileInFolder(folder, name, bytes, QDir(folder).filePath(name));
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
    return writeFileInFolder(dir.get(), name, bytes, QDir(path).filePath(name));
}

} // namespace common
