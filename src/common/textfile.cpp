#include "common/textfile.h"

#include "common/codepage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

constexpr qint64 kReadChunk = 64 * 1024;

FileError tooLarge(qint64 size, qint64 maxBytes)
{
    if (size > maxBytes)
        return FileError{.text = QStringLiteral("El archivo esta dañado: tiene %1 bytes, mas de los %2 que puede tener.")
                                     .arg(size)
                                     .arg(maxBytes)};
    return FileError{
        .text = QStringLiteral("El archivo esta dañado: tiene mas de los %1 bytes que puede tener.").arg(maxBytes)};
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

constexpr mode_t kPermissionBits = 0777;
constexpr int kMaxLinkDepth = 128;

// The file QSaveFile really replaces: the end of a chain of links.
QString linkTarget(const QString &path)
{
    QFileInfo file(path);
    int depth = kMaxLinkDepth;
    while (--depth && file.isSymLink())
        file.setFile(file.symLinkTarget());
    return depth > 0 ? file.filePath() : path;
}

} // namespace

FileResult<std::optional<unsigned>> replacedMode(int folder, const QByteArray &name, bool follow, const QString &shown)
{
    struct stat st {};
    if (::fstatat(folder, name.constData(), &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return std::optional<unsigned>();
    if ((st.st_mode & 0222) == 0 || ::faccessat(folder, name.constData(), W_OK, 0) != 0)
        return FileError{.text = QCoreApplication::translate("QSaveFile", "Existing file %1 is not writable").arg(shown)};
    return std::optional<unsigned>(st.st_mode & kPermissionBits);
}

FileResult<void> syncFolder(int folder)
{
    // A file system that cannot sync a folder has nothing more to do.
    if (::fsync(folder) != 0 && errno != EINVAL)
        return FileError{.text = systemReason(errno)};
    return {};
}

std::optional<int> writeAll(int fd, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // Nothing written and no error: the device is full.
        if (n == 0)
            return ENOSPC;
        at += n;
        left -= n;
    }
    return std::nullopt;
}

FileResult<QByteArray> readWholeFile(const QString &path, qint64 maxBytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return FileError{.text = f.errorString()};
    const qint64 size = f.isSequential() ? 0 : f.size();
    if (size > maxBytes)
        return tooLarge(size, maxBytes);
    QByteArray bytes;
    bytes.reserve(qsizetype(size));
    // The size is no promise (a file of the system reports none, a file may grow): read
    // to its end, but never past the bound.
    for (;;) {
        const qint64 want = std::min(kReadChunk, maxBytes + 1 - bytes.size());
        const qsizetype at = bytes.size();
        bytes.resize(at + qsizetype(want));
        const qint64 n = f.read(bytes.data() + at, want);
        if (n < 0)
            return FileError{.text = f.errorString()};
        bytes.resize(at + qsizetype(n));
        if (bytes.size() > maxBytes)
            return tooLarge(f.isSequential() ? 0 : f.size(), maxBytes);
        if (n == 0)
            return bytes;
    }
}

FileResult<void> writeWholeFile(const QString &path, const QByteArray &bytes)
{
    const QString target = linkTarget(path);
    // QSaveFile asks the account alone (root may write anything) and gives the new file
    // the mode it reads through the account's eyes: the file's own bits decide here.
    const FileResult<std::optional<unsigned>> mode = replacedMode(AT_FDCWD, QFile::encodeName(target), true, path);
    if (!mode)
        return mode.error();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return FileError{.text = f.errorString()};
    const auto fail = [&f](int error) {
        f.cancelWriting();
        return FileError{.text = systemReason(error)};
    };
    // Straight to the file, past Qt's buffer: commit() of some Qt versions replaces the
    // file with what reached the disk even after a failed write, so it must not come.
    if (const std::optional<int> error = writeAll(int(f.handle()), bytes))
        return fail(*error);
    if (*mode && ::fchmod(int(f.handle()), mode_t(**mode)) != 0)
        return fail(errno);
    if (::fsync(int(f.handle())) != 0)
        return fail(errno);
    if (!f.commit())
        return FileError{.text = f.errorString()};
    const int folder =
        ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return FileError{.text = systemReason(errno)};
    const FileResult<void> synced = syncFolder(folder);
    ::close(folder);
    return synced;
}

FileResult<void> createFileIfMissing(const QString &path)
{
    QFile f(path);
    if (!f.exists() && !f.open(QIODevice::WriteOnly))
        return FileError{.text = f.errorString()};
    return {};
}

QStringList ansiLines(const QByteArray &bytes)
{
    QStringList lines;
    QByteArray cur;
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines << fromAnsi(cur);
            cur.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            cur.append(c);
        }
    }
    if (!cur.isEmpty())
        lines << fromAnsi(cur);
    return lines;
}

QByteArray ansiText(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines) {
        out += toAnsi(l);
        out += "\r\n";
    }
    return out;
}

} // namespace common
