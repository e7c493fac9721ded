#include "common/textfile.h"

#include "common/codepage.h"
#include "common/descriptor.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

constexpr qint64 kReadChunk = 64 * 1024;
constexpr mode_t kPermissionBits = 0777;
constexpr int kMaxLinkDepth = 128;
constexpr int kTempNameTries = 100;
// A temporary file is "." + name + "." + this many letters or digits + ".tmp": hidden
// from the file dialogs, and a name no user gives a file of their own.
constexpr int kTempRandomChars = 8;
constexpr char kTempSuffix[] = ".tmp";
// No write of these small files takes this long: an unnamed new file this old was left
// by a process that ended before it could name it.
constexpr time_t kLeftoverSeconds = 10 * 60;

FileError tooLarge(qint64 size, qint64 maxBytes)
{
    if (size > maxBytes)
        return FileError{.text = QStringLiteral("El archivo es demasiado largo: tiene %1 bytes, mas de los %2 que "
                                                "puede tener.")
                                     .arg(size)
                                     .arg(maxBytes)};
    return FileError{
        .text = QStringLiteral("El archivo es demasiado largo: tiene mas de los %1 bytes que puede tener.").arg(maxBytes)};
}

// The file's size where it has one (not a pipe or a device), else 0.
qint64 sizeOf(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
}

struct Head {
    QByteArray bytes;
    bool cut = false; // the file goes on past the bound
    qint64 size = 0;  // as sizeOf() gives it
};

// The file's first `maxBytes` bytes. One known to be larger is not read at all unless
// `evenIfLarger`.
FileResult<Head> readHead(const QString &path, qint64 maxBytes, bool evenIfLarger)
{
    const Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return systemError(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return systemError(errno);
    if (S_ISDIR(st.st_mode))
        return systemError(EISDIR);
    Head head;
    head.size = S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
    if (head.size > maxBytes && !evenIfLarger) {
        head.cut = true;
        return head;
    }
    QByteArray &bytes = head.bytes;
    bytes.reserve(qsizetype(std::min(head.size, maxBytes + 1)));
    // The size is no promise (a file of the system reports none, a file may grow): read
    // to its end, but never past the bound.
    for (;;) {
        const qint64 want = std::min(kReadChunk, maxBytes + 1 - bytes.size());
        const qsizetype at = bytes.size();
        bytes.resize(at + qsizetype(want));
        const ssize_t n = ::read(fd.get(), bytes.data() + at, size_t(want));
        if (n < 0) {
            bytes.resize(at);
            if (errno == EINTR)
                continue;
            return systemError(errno);
        }
        bytes.resize(at + qsizetype(n));
        if (bytes.size() > maxBytes) {
            bytes.resize(qsizetype(maxBytes));
            head.cut = true;
            head.size = sizeOf(fd.get());
            return head;
        }
        if (n == 0)
            return head;
    }
}

// The file a write at `path` replaces: the end of a chain of links.
QString linkTarget(const QString &path)
{
    QFileInfo file(path);
    int depth = kMaxLinkDepth;
    while (--depth && file.isSymLink())
        file.setFile(file.symLinkTarget());
    return depth > 0 ? file.filePath() : path;
}

// The permission bits of `name` in `folder`, read without following a link; nothing
// where no file (or a link) is. Refused with QSaveFile's own words, naming `shown`: a
// file its account may not write, or one the user made read-only (no write bit at
// all), which root could otherwise write anyway.
FileResult<std::optional<unsigned>> replacedMode(int folder, const QByteArray &name, const QString &shown)
{
    struct stat st {};
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return std::optional<unsigned>();
    if ((st.st_mode & 0222) == 0 || ::faccessat(folder, name.constData(), W_OK, 0) != 0)
        return FileError{.text = QCoreApplication::translate("QSaveFile", "Existing file %1 is not writable").arg(shown)};
    return std::optional<unsigned>(st.st_mode & kPermissionBits);
}

// Writes `bytes` whole to the open descriptor `fd`. The errno of a failure (ENOSPC for
// a write that stopped short), nothing once all is written.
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

QByteArray tempName(const QByteArray &target)
{
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    quint64 random = QRandomGenerator::system()->generate64();
    QByteArray letters(kTempRandomChars, '0');
    for (char &c : letters) {
        c = digits[random % 36];
        random /= 36;
    }
    return "." + target + "." + letters + kTempSuffix;
}

bool isTempName(const QByteArray &entry, const QByteArray &target)
{
    const QByteArray prefix = "." + target + ".";
    const qsizetype suffix = qsizetype(sizeof kTempSuffix - 1);
    if (entry.size() != prefix.size() + kTempRandomChars + suffix || !entry.startsWith(prefix) ||
        !entry.endsWith(kTempSuffix))
        return false;
    const QByteArray letters = entry.mid(prefix.size(), kTempRandomChars);
    return std::all_of(letters.begin(), letters.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// The temporary files of `target` in `folder` a killed writer left: this account's own
// regular files, old enough to be nobody's write in progress. Whatever fails is left.
void removeLeftovers(int folder, const QByteArray &target)
{
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;
    DIR *entries = ::fdopendir(listed);
    if (!entries) {
        ::close(listed);
        return;
    }
    const time_t oldest = ::time(nullptr) - kLeftoverSeconds;
    while (const dirent *e = ::readdir(entries)) {
        if (!isTempName(QByteArray(e->d_name), target))
            continue;
        struct stat st {};
        if (::fstatat(folder, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid() && st.st_mtime < oldest)
            ::unlinkat(folder, e->d_name, 0);
    }
    ::closedir(entries);
}

} // namespace

FileResult<QByteArray> readWholeFile(const QString &path, qint64 maxBytes)
{
    FileResult<Head> head = readHead(path, maxBytes, false);
    if (!head)
        return head.error();
    if (head->cut)
        return tooLarge(head->size, maxBytes);
    return std::move(head->bytes);
}

FileResult<QByteArray> readLeadingLines(const QString &path, int lines, qint64 maxBytes)
{
    FileResult<Head> head = readHead(path, maxBytes, true);
    if (!head)
        return head.error();
    const QByteArray &bytes = head->bytes;
    int ended = 0;
    for (qsizetype i = 0; i < bytes.size() && ended < lines; ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        if (++ended == lines)
            return bytes.left(i + 1);
    }
    if (head->cut)
        return tooLarge(head->size, maxBytes);
    return std::move(head->bytes);
}

FileResult<void> writeFileInFolder(int folder, const QString &name, const QByteArray &bytes, const QString &shown)
{
    const QByteArray target = QFile::encodeName(name);
    if (target.isEmpty() || target.contains('/') || target == "." || target == "..")
        return systemError(EINVAL);
    // The file at the name, never where a link there points.
    const FileResult<std::optional<unsigned>> mode = replacedMode(folder, target, shown);
    if (!mode)
        return mode.error();
    removeLeftovers(folder, target);
    QByteArray temp;
    int fd = -1;
    for (int i = 0; i < kTempNameTries && fd < 0; ++i) {
        temp = tempName(target);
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
    // A file system that cannot sync a folder has nothing more to do.
    if (::fsync(folder) != 0 && errno != EINVAL)
        return FileError{.text = QString::fromUtf8("El archivo %1 se guardó, pero no se pudo confirmar que quedara "
                                                   "grabado en el disco: %2")
                                     .arg(shown, systemReason(errno)),
                         .written = true};
    return {};
}

FileResult<void> writeFileInFolder(const QString &folder, const QString &name, const QByteArray &bytes,
                                   const QString &shown)
{
    // Opened first: a folder that cannot be synced once the file is in it is refused
    // while the old file is still there.
    const Descriptor dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return systemError(errno);
    return writeFileInFolder(dir.get(), name, bytes, shown);
}

FileResult<void> writeWholeFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target(linkTarget(path));
    return writeFileInFolder(target.absolutePath(), target.fileName(), bytes, path);
}

FileResult<void> createFileIfMissing(const QString &path)
{
    if (QFile::exists(path))
        return {};
    const Descriptor fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        return systemError(errno);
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
