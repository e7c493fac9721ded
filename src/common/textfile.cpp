#include "common/textfile.h"

#include "common/codepage.h"
#include "common/descriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

constexpr qint64 kReadChunk = 64 * 1024;
constexpr mode_t kPermissionBits = 0777;
// As many links as the system follows in one path.
constexpr int kMaxLinkDepth = 40;
constexpr int kTempNameTries = 100;
// A named new file is "." + this + random letters or digits + ".tmp": hidden from the
// file dialogs, the same short length for every name (a name of 255 bytes can be
// saved too), and none a user gives a file of their own.
constexpr char kTempPrefix[] = ".tarvoklab-";
constexpr int kTempRandomChars = 10;
constexpr char kTempSuffix[] = ".tmp";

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

// Why what is not a regular file is neither read nor replaced.
FileError notAFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return systemError(EISDIR);
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileError{.text = QStringLiteral("Es un dispositivo, no un archivo")};
    if (S_ISFIFO(mode))
        return FileError{.text = QStringLiteral("Es una tuberia (FIFO), no un archivo")};
    if (S_ISSOCK(mode))
        return FileError{.text = QStringLiteral("Es un socket, no un archivo")};
    return FileError{.text = QStringLiteral("No es un archivo")};
}

struct Head {
    QByteArray bytes;
    bool cut = false; // the file goes on past the bound
    qint64 size = 0;  // as the file system gives it
};

// The file's first `maxBytes` bytes. One known to be larger is not read at all unless
// `evenIfLarger`. Only a regular file is read: a FIFO would wait for a writer, and a
// device may act on being opened (a serial line's modem lines), so neither is opened.
FileResult<Head> readHead(const QString &path, qint64 maxBytes, bool evenIfLarger)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return systemError(errno);
    if (!S_ISREG(st.st_mode))
        return notAFile(st.st_mode);
    // Without waiting all the same: another kind may have taken the name meanwhile.
    const Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return systemError(errno);
    if (::fstat(fd.get(), &st) != 0)
        return systemError(errno);
    if (!S_ISREG(st.st_mode))
        return notAFile(st.st_mode);
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return systemError(errno);
    Head head;
    head.size = qint64(st.st_size);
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
            head.size = ::fstat(fd.get(), &st) == 0 ? qint64(st.st_size) : 0;
            return head;
        }
        if (n == 0)
            return head;
    }
}

// Where a write at `path` lands: the end of the links there, so that a link keeps
// naming the file it names. What fails on the way is left to the write to find.
FileResult<QString> linkEnd(const QString &path)
{
    QString at = path;
    for (int depth = 0; depth <= kMaxLinkDepth; ++depth) {
        const QByteArray name = QFile::encodeName(at);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        QByteArray to(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(name.constData(), to.data(), size_t(to.size()));
        if (n < 0)
            return systemError(errno);
        if (n == to.size())
            return systemError(ENAMETOOLONG);
        to.truncate(qsizetype(n));
        // Relative to the link's own folder; ".." is left to the system, as a folder
        // on the way may be a link too.
        const QString next = QFile::decodeName(to);
        at = QDir::isAbsolutePath(next) ? next : QFileInfo(at).path() + u'/' + next;
    }
    return systemError(ELOOP);
}

// What a write replaces at `name` in `folder`, read without following a link: nothing,
// a link (replaced itself) or a regular file; a file of any other kind is refused.
// Refused too: a file its account may not write, or one the user made read-only (no
// write bit at all), which root could otherwise write anyway.
FileResult<std::optional<struct stat>> replacedFile(int folder, const QByteArray &name)
{
    struct stat st {};
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return std::optional<struct stat>();
        return systemError(errno);
    }
    if (S_ISLNK(st.st_mode))
        return std::optional<struct stat>(st);
    if (!S_ISREG(st.st_mode))
        return notAFile(st.st_mode);
    if (::faccessat(folder, name.constData(), W_OK, 0) != 0)
        return systemError(errno);
    if ((st.st_mode & 0222) == 0)
        return systemError(EACCES);
    return std::optional<struct stat>(st);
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

QByteArray tempName()
{
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    quint64 random = QRandomGenerator::system()->generate64();
    QByteArray letters(kTempRandomChars, '0');
    for (char &c : letters) {
        c = digits[random % 36];
        random /= 36;
    }
    return kTempPrefix + letters + kTempSuffix;
}

// Gives the unnamed file `fd` the name `name` in `folder`. False with errno set.
bool nameUnnamed(int fd, int folder, const QByteArray &name)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, self.constData(), folder, name.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    // Without /proc mounted: the same, for an account that may.
    return errno == ENOENT && ::linkat(fd, "", folder, name.constData(), AT_EMPTY_PATH) == 0;
}

// A new file in `folder`: one without a name where the file system makes them, so that
// a write that never ends leaves nothing; else one by a new name of its own.
struct NewFile {
    NewFile(int descriptor, const QByteArray &name) : fd(descriptor), temp(name) {}
    Descriptor fd;
    QByteArray temp; // empty while it has no name
};

// Gives the unnamed `file` a new name of its own in `folder`. False with errno set.
bool nameUnnamedTemp(NewFile &file, int folder)
{
    for (int i = 0; i < kTempNameTries; ++i) {
        const QByteArray temp = tempName();
        if (nameUnnamed(file.fd.get(), folder, temp)) {
            file.temp = temp;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// No unnamed file here, or no way to name one: the file system's answers.
bool noUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT || error == EPERM;
}

// `mode`: what the new bytes may show from the first, no more than the file they
// replace.
FileResult<std::unique_ptr<NewFile>> newFile(int folder, mode_t mode, bool unnamed)
{
    if (unnamed) {
        const int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd < 0 && !noUnnamedFiles(errno))
            return systemError(errno);
        if (fd < 0)
            return std::unique_ptr<NewFile>();
        return std::make_unique<NewFile>(fd, QByteArray());
    }
    for (int i = 0; i < kTempNameTries; ++i) {
        const QByteArray temp = tempName();
        const int fd = ::openat(folder, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0)
            return std::make_unique<NewFile>(fd, temp);
        if (errno != EEXIST)
            return systemError(errno);
    }
    return systemError(EEXIST);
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
    const FileResult<std::optional<struct stat>> replaced = replacedFile(folder, target);
    if (!replaced)
        return replaced.error();
    const std::optional<struct stat> &there = *replaced;
    // The file whose mode the new one keeps: a link at the name has none to give.
    const struct stat *old = there && S_ISREG(there->st_mode) ? &*there : nullptr;
    // A new file gets what the account's umask leaves of 0666 when it is made; one that
    // replaces a file no more than the owner's bits of that file's mode until the bytes
    // are in, then that file's own.
    const mode_t startMode = old ? old->st_mode & 0600 : 0666;
    for (const bool unnamed : {true, false}) {
        FileResult<std::unique_ptr<NewFile>> made = newFile(folder, startMode, unnamed);
        if (!made)
            return made.error();
        if (!*made)
            continue;
        NewFile &file = **made;
        const auto fail = [&](int error) {
            file.fd.reset();
            if (!file.temp.isEmpty())
                ::unlinkat(folder, file.temp.constData(), 0);
            return systemError(error);
        };
        if (const std::optional<int> error = writeAll(file.fd.get(), bytes))
            return fail(*error);
        if (old) {
            mode_t mode = old->st_mode & kPermissionBits;
            struct stat now {};
            if (::fstat(file.fd.get(), &now) != 0)
                return fail(errno);
            // The old file's group (and for root its owner) read what the group bits
            // let; a group that cannot be kept reads nothing.
            if (now.st_uid != old->st_uid || now.st_gid != old->st_gid) {
                const uid_t owner = ::geteuid() == 0 ? old->st_uid : uid_t(-1);
                if (::fchown(file.fd.get(), owner, old->st_gid) != 0 && now.st_gid != old->st_gid)
                    mode &= ~mode_t(0070);
            }
            if (::fchmod(file.fd.get(), mode) != 0)
                return fail(errno);
        }
        if (::fsync(file.fd.get()) != 0)
            return fail(errno);
        // An unnamed file takes a free name as it is; a name taken (a file, a link) only
        // by a rename, which needs a name of its own first.
        if (file.temp.isEmpty()) {
            if (!(there ? nameUnnamedTemp(file, folder) : nameUnnamed(file.fd.get(), folder, target))) {
                if (noUnnamedFiles(errno))
                    continue;
                return fail(errno);
            }
        }
        // Once it has the name it is saved: nothing is left to undo.
        if (file.fd.reset() != 0 && !file.temp.isEmpty())
            return fail(errno);
        // A rename replaces a link at the name itself, never what it points to.
        if (!file.temp.isEmpty() && ::renameat(folder, file.temp.constData(), folder, target.constData()) != 0)
            return fail(errno);
        // A file system that cannot sync a folder has nothing more to do.
        if (::fsync(folder) != 0 && errno != EINVAL)
            return FileResult<void>::warned(QStringLiteral("El archivo %1 se guardo, pero no se pudo confirmar que "
                                                           "quedara grabado en el disco: %2")
                                                .arg(shown, systemReason(errno)));
        return {};
    }
    return systemError(EOPNOTSUPP);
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
    const FileResult<QString> end = linkEnd(path);
    if (!end)
        return end.error();
    const QFileInfo target(*end);
    return writeFileInFolder(target.path(), target.fileName(), bytes, path);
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
