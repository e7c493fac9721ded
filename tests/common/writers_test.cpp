// The promise every writer of whole files makes: only a regular file is replaced, and
// it keeps its mode; the new bytes are never more open than the old ones, from the
// first; one the user made read-only is refused and kept; every name the file system
// takes can be written; the file and its folder are on the disk once the write is done
// (or the warning says the file is written but not made sure of); a write killed
// midway leaves nothing, and nothing the writer did not make is removed.
#include "common/privatefolder.h"
#include "common/textfile.h"

#include "support/fakes.h"
#include "syscallspy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <unistd.h>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

using testing_support::Synced;
using testing_support::fileMode;
using testing_support::folderEntries;
using testing_support::TempCacheHome;

namespace {

struct Writer {
    const char *name;
    // The folder it writes in.
    QString folder;
    std::function<common::FileResult<void>(const QString &, const QByteArray &)> writeAs;
    common::FileResult<void> write(const QByteArray &bytes) const { return writeAs(QStringLiteral("SysTemp.src"), bytes); }
};

// One folder per writer, the private folder made beforehand.
class Writers : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkdir(cache.folder())); }

    QString file(const Writer &w) const { return QDir(w.folder).filePath(QStringLiteral("SysTemp.src")); }
    // No file at the name, or one holding "old".
    bool startFrom(const Writer &w, bool replacing) const
    {
        QFile::remove(file(w));
        return !replacing || common::writeWholeFile(file(w), "old").ok();
    }
    std::vector<Writer> writers() const
    {
        const QString whole = wholeFolder.path();
        const QString noFollow = noFollowFolder.path();
        return {
            {"writeWholeFile", whole,
             [whole](const QString &n, const QByteArray &b) { return common::writeWholeFile(whole + u'/' + n, b); }},
            {"writeFileNoFollow", noFollow,
             [noFollow](const QString &n, const QByteArray &b) { return common::writeFileNoFollow(noFollow, n, b); }},
            {"writePrivateFile", cache.folder(),
             [](const QString &n, const QByteArray &b) { return common::writePrivateFile(n, b); }},
        };
    }

    TempCacheHome cache;
    QTemporaryDir wholeFolder;
    QTemporaryDir noFollowFolder;
};

bool setMode(const QString &path, mode_t mode) { return ::chmod(QFile::encodeName(path).constData(), mode) == 0; }

// The bits are the file's own: root, who may write anything, keeps them too, even
// those that say the owner may not read or write it.
TEST_F(Writers, TheReplacedFileKeepsItsMode)
{
    std::vector<mode_t> modes = {0600, 0640, 0604, 0660, 0755};
    if (::geteuid() == 0)
        modes.insert(modes.end(), {0460, 0064});
    for (const Writer &w : writers()) {
        for (const mode_t mode : modes) {
            SCOPED_TRACE(testing::Message() << w.name << " " << std::oct << mode);
            ASSERT_TRUE(common::writeWholeFile(file(w), "old").ok());
            ASSERT_TRUE(setMode(file(w), mode));
            ASSERT_TRUE(w.write("new").ok());
            EXPECT_EQ(common::readWholeFile(file(w)), QByteArray("new"));
            EXPECT_EQ(fileMode(file(w)), mode);
        }
    }
}

// A file without a write bit is the user's "leave it": refused as one the account may
// not write, even where it could (root), and kept byte for byte and mode for mode.
TEST_F(Writers, AReadOnlyFileIsRefusedAndKept)
{
    for (const Writer &w : writers()) {
        for (const mode_t mode : {mode_t(0444), mode_t(0400), mode_t(0000)}) {
            SCOPED_TRACE(testing::Message() << w.name << " " << std::oct << mode);
            ASSERT_TRUE(setMode(file(w), 0644) || !QFile::exists(file(w)));
            ASSERT_TRUE(common::writeWholeFile(file(w), "old").ok());
            ASSERT_TRUE(setMode(file(w), mode));
            const common::FileResult<void> written = w.write("new");
            ASSERT_FALSE(written.ok());
            EXPECT_EQ(written.error().text, common::systemReason(EACCES));
            EXPECT_EQ(fileMode(file(w)), mode);
            ASSERT_TRUE(setMode(file(w), 0644));
            EXPECT_EQ(common::readWholeFile(file(w)), QByteArray("old"));
            EXPECT_EQ(folderEntries(w.folder), QStringList{QStringLiteral("SysTemp.src")});
        }
    }
}

// The new file reaches the disk before its name does, and its name after it.
TEST_F(Writers, TheFileAndThenItsFolderAreSynced)
{
    for (const Writer &w : writers()) {
        for (const bool replacing : {false, true}) {
            SCOPED_TRACE(testing::Message() << w.name << (replacing ? " replacing" : " new"));
            ASSERT_TRUE(startFrom(w, replacing));
            const QString folder = QFileInfo(w.folder).canonicalFilePath();
            QList<Synced> synced;
            {
                const testing_support::SyncLog log;
                ASSERT_TRUE(w.write("new").ok());
                synced = log.synced();
            }
            ASSERT_FALSE(synced.isEmpty());
            EXPECT_EQ(synced.last(), (Synced{folder, true}));
            const auto fileSync = std::find_if(synced.begin(), synced.end(), [&](const Synced &s) {
                return !s.folder && QFileInfo(s.path).absolutePath() == folder;
            });
            EXPECT_NE(fileSync, synced.end());
        }
    }
}

// A folder whose sync fails after the rename (a disk that fails its writes): the file
// already holds the new bytes, so the write is done, with a warning that says so.
TEST_F(Writers, AFolderSyncThatFailsIsAWriteDoneWithAWarning)
{
    for (const Writer &w : writers()) {
        SCOPED_TRACE(w.name);
        ASSERT_TRUE(common::writeWholeFile(file(w), "old").ok());
        EXPECT_TRUE(w.write("old").warning().isEmpty());
        common::FileResult<void> written;
        {
            const testing_support::FolderSyncFailure failing(EIO);
            written = w.write("new");
        }
        ASSERT_TRUE(written.ok());
        EXPECT_EQ(written.warning(),
                  QStringLiteral("El archivo %1 se guardo, pero no se pudo confirmar que quedara grabado en el "
                                  "disco: %2")
                      .arg(file(w), common::systemReason(EIO)));
        EXPECT_EQ(common::readWholeFile(file(w)), QByteArray("new"));
        EXPECT_EQ(folderEntries(w.folder), QStringList{QStringLiteral("SysTemp.src")});
    }
}

// A folder that cannot be opened for its sync (one the account may write but not list)
// is found out before the rename: the old file stays, and the failure is a plain one.
TEST_F(Writers, AFolderThatCannotBeOpenedIsRefusedBeforeTheRename)
{
    for (const Writer &w : writers()) {
        SCOPED_TRACE(w.name);
        ASSERT_TRUE(common::writeWholeFile(file(w), "old").ok());
        common::FileResult<void> written;
        {
            const testing_support::OpenFailure unlisted(w.folder, EACCES);
            written = w.write("new");
        }
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().text, common::systemReason(EACCES));
        EXPECT_EQ(common::readWholeFile(file(w)), QByteArray("old"));
        EXPECT_EQ(folderEntries(w.folder), QStringList{QStringLiteral("SysTemp.src")});
    }
}

// A disk mounted read-only: the same reason for a file that is there and for a new one,
// the system's, and the old file stays.
TEST_F(Writers, AReadOnlyDiskGivesItsOwnReason)
{
    for (const Writer &w : writers()) {
        for (const bool replacing : {false, true}) {
            SCOPED_TRACE(testing::Message() << w.name << (replacing ? " replacing" : " new"));
            ASSERT_TRUE(startFrom(w, replacing));
            common::FileResult<void> written;
            {
                const testing_support::WriteAccessFailure readOnly(EROFS);
                written = w.write("new");
            }
            ASSERT_FALSE(written.ok());
            EXPECT_EQ(written.error().text, common::systemReason(EROFS));
            EXPECT_EQ(folderEntries(w.folder), replacing ? QStringList{QStringLiteral("SysTemp.src")} : QStringList());
            if (replacing) {
                EXPECT_EQ(common::readWholeFile(file(w)), QByteArray("old"));
            }
        }
    }
}

// Only a regular file is replaced, or made where nothing is. A FIFO, a socket, a device
// or a folder at the name is refused with what it is, and stays as it was; so is one at
// the end of a link for the writer that follows links (the link stays too), while the
// writers that never follow one replace the link itself.
TEST_F(Writers, OnlyARegularFileIsReplaced)
{
    enum class Kind { Fifo, Socket, Device, Folder, Loop };
    struct Case {
        const char *what;
        Kind kind;
        const char *reason;
    };
    const Case cases[] = {
        {"a FIFO", Kind::Fifo, "Es una tuberia (FIFO), no un archivo"},
        {"a socket", Kind::Socket, "Es un socket, no un archivo"},
        {"a device", Kind::Device, "Es un dispositivo, no un archivo"},
        {"a folder", Kind::Folder, "Es una carpeta, no un archivo"},
        {"a link to itself", Kind::Loop, nullptr},
    };
    QTemporaryDir elsewhere;
    const auto make = [](Kind kind, const QString &path) {
        switch (kind) {
        case Kind::Fifo: return testing_support::makeFifo(path);
        case Kind::Socket: return testing_support::makeSocket(path);
        case Kind::Device: return testing_support::makeNullDevice(path);
        case Kind::Folder: return QDir().mkdir(path);
        case Kind::Loop: return QFile::link(path, path);
        }
        return false;
    };
    const auto kindAt = [](const QString &path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
    };
    const auto remove = [](const QString &path) {
        if (!QDir().rmdir(path))
            ::unlink(QFile::encodeName(path).constData());
    };
    for (const Writer &w : writers()) {
        for (const Case &c : cases) {
            for (const bool throughLink : {false, true}) {
                SCOPED_TRACE(testing::Message() << w.name << ", " << c.what << (throughLink ? " through a link" : ""));
                if (c.kind == Kind::Loop && throughLink)
                    continue;
                const QString node = throughLink ? elsewhere.filePath(QStringLiteral("node")) : file(w);
                if (!make(c.kind, node)) {
                    ASSERT_EQ(c.kind, Kind::Device) << "made by root only";
                    continue;
                }
                if (throughLink) {
                    ASSERT_TRUE(QFile::link(node, file(w)));
                }
                const unsigned kind = kindAt(node);
                const common::FileResult<void> written = w.write("new");
                const bool linkAtName = throughLink || c.kind == Kind::Loop;
                if (linkAtName && std::string(w.name) != "writeWholeFile") {
                    ASSERT_TRUE(written.ok());
                    EXPECT_EQ(common::readWholeFile(file(w)), QByteArray("new"));
                } else {
                    ASSERT_FALSE(written.ok());
                    EXPECT_EQ(written.error().text,
                              c.reason ? QString::fromUtf8(c.reason) : common::systemReason(ELOOP));
                    EXPECT_EQ(kindAt(file(w)), linkAtName ? unsigned(S_IFLNK) : kind);
                }
                if (node != file(w)) {
                    EXPECT_EQ(kindAt(node), kind);
                }
                EXPECT_EQ(folderEntries(w.folder), QStringList{QStringLiteral("SysTemp.src")});
                remove(file(w));
                remove(node);
            }
        }
    }
}

// A link keeps naming its file: a write through it replaces the file it names, or makes
// it where none is yet, and the link stays.
TEST_F(Writers, AWriteThroughALinkReplacesTheFileItNames)
{
    QTemporaryDir elsewhere;
    const QString link = wholeFolder.filePath(QStringLiteral("SysTemp.src"));
    const QString named = elsewhere.filePath(QStringLiteral("named.src"));
    ASSERT_TRUE(QFile::link(QStringLiteral("../") + QFileInfo(elsewhere.path()).fileName() + QStringLiteral("/named.src"),
                            link));
    for (const bool there : {false, true}) {
        SCOPED_TRACE(there ? "a file there" : "nothing there yet");
        ASSERT_TRUE(common::writeWholeFile(link, there ? "new again" : "new").ok());
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(common::readWholeFile(named), QByteArray(there ? "new again" : "new"));
        EXPECT_EQ(folderEntries(elsewhere.path()), QStringList{QStringLiteral("named.src")});
    }
}

// The new bytes are never more open than the old: from the first byte they go into a
// file without a name, or into one that only the owner's bits of the old file's mode
// open, and it gets the old file's mode (and group, and for root its owner) only once
// they are in. A file system without unnamed files too.
TEST_F(Writers, TheNewBytesAreNeverMoreOpenThanTheOldFile)
{
    struct Case {
        mode_t mode;
        bool anotherAccounts = false; // root's only
    };
    std::vector<Case> cases = {{0600}, {0640}, {0644}};
    if (::geteuid() == 0)
        cases.insert(cases.end(), {{0460}, {0640, true}});
    for (const Writer &w : writers()) {
        for (const Case &c : cases) {
            for (const bool unnamed : {true, false}) {
                SCOPED_TRACE(testing::Message() << w.name << " " << std::oct << c.mode
                                                << (c.anotherAccounts ? " another account's" : "")
                                                << (unnamed ? "" : " without unnamed files"));
                QFile::remove(file(w));
                ASSERT_TRUE(common::writeWholeFile(file(w), "old").ok());
                ASSERT_TRUE(setMode(file(w), c.mode));
                if (c.anotherAccounts) {
                    ASSERT_EQ(::chown(QFile::encodeName(file(w)).constData(), 65534, 65534), 0);
                }
                QList<testing_support::Written> written;
                {
                    std::optional<testing_support::NoUnnamedFiles> none;
                    if (!unnamed)
                        none.emplace();
                    const testing_support::WriteLog log;
                    ASSERT_TRUE(w.write(QByteArray(100000, 'n')).ok());
                    written = log.written();
                }
                ASSERT_FALSE(written.isEmpty());
                for (const testing_support::Written &into : written) {
                    EXPECT_EQ(into.named, !unnamed) << into.path.toStdString();
                    if (into.named) {
                        EXPECT_EQ(into.mode & ~c.mode & 0777, 0u) << std::oct << into.mode;
                    }
                }
                EXPECT_EQ(fileMode(file(w)), c.mode);
                struct stat st {};
                ASSERT_EQ(::stat(QFile::encodeName(file(w)).constData(), &st), 0);
                EXPECT_EQ(st.st_uid, c.anotherAccounts ? 65534u : ::geteuid());
                EXPECT_EQ(st.st_gid, c.anotherAccounts ? 65534u : ::getegid());
                EXPECT_EQ(folderEntries(w.folder), QStringList{QStringLiteral("SysTemp.src")});
            }
        }
    }
}

// Every name the file system takes is written, new or replacing: 255 bytes, the most
// it takes, and a name of two-byte letters.
TEST_F(Writers, EveryNameTheFileSystemTakesIsWritten)
{
    const QString names[] = {QString(255, u'n'), QString(125, QChar(0xf1)) + QStringLiteral(".gtf")};
    for (const Writer &w : writers()) {
        for (const QString &name : names) {
            for (const bool unnamed : {true, false}) {
                SCOPED_TRACE(testing::Message() << w.name << ", " << QFile::encodeName(name).size() << " bytes"
                                                << (unnamed ? "" : " without unnamed files"));
                std::optional<testing_support::NoUnnamedFiles> none;
                if (!unnamed)
                    none.emplace();
                const QString path = QDir(w.folder).filePath(name);
                ASSERT_TRUE(w.writeAs(name, "new").ok());
                ASSERT_TRUE(w.writeAs(name, "newer").ok());
                EXPECT_EQ(common::readWholeFile(path), QByteArray("newer"));
                EXPECT_EQ(folderEntries(w.folder), QStringList{name});
                QFile::remove(path);
            }
        }
    }
}

// A write killed midway (here by the file-size limit's signal, which kills root too)
// leaves the old file and nothing else: its new bytes had no name.
TEST_F(Writers, AWriteKilledMidwayLeavesNothing)
{
    for (const Writer &w : writers()) {
        for (const bool replacing : {false, true}) {
            SCOPED_TRACE(testing::Message() << w.name << (replacing ? " replacing" : " new"));
            ASSERT_TRUE(startFrom(w, replacing));
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                const rlimit limit{4096, 4096};
                ::signal(SIGXFSZ, SIG_DFL);
                ::setrlimit(RLIMIT_FSIZE, &limit);
                (void)w.write(QByteArray(100000, 'n'));
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
            EXPECT_EQ(folderEntries(w.folder), replacing ? QStringList{QStringLiteral("SysTemp.src")} : QStringList());
            if (replacing) {
                EXPECT_EQ(common::readWholeFile(file(w)), QByteArray("old"));
            }
        }
    }
}

// Nothing the writer did not make is removed, however like a writer's new file it looks
// and however old it is: a user's hidden copies, another file's, another account's, a
// link, a folder. (A writer that leaves nothing behind has nothing to clear away.)
TEST_F(Writers, NothingTheWriterDidNotMakeIsRemoved)
{
    enum class Kind { File, Link, Folder };
    struct Case {
        const char *what;
        const char *name;
        bool old;
        Kind kind;
        bool asRootOnly = false; // another account's file
    };
    const Case cases[] = {
        {"an old file of a writer's shape", ".SysTemp.src.k3j9x0qa.tmp", true, Kind::File},
        {"a new one of that shape", ".SysTemp.src.k3j9x0qb.tmp", false, Kind::File},
        {"another file's", ".Robot.src.k3j9x0qa.tmp", true, Kind::File},
        {"a link by that name", ".SysTemp.src.k3j9x0qc.tmp", true, Kind::Link},
        {"a folder by that name", ".SysTemp.src.k3j9x0qd.tmp", true, Kind::Folder},
        {"the user's hidden copy", ".SysTemp.src.copia.tmp", true, Kind::File},
        {"the user's original", ".SysTemp.src.original.tmp", true, Kind::File},
        {"the user's dated copy", ".SysTemp.src.20261217.tmp", true, Kind::File},
        {"the user's copy", "SysTemp.src.k3j9x0", true, Kind::File},
        {"another account's", ".SysTemp.src.k3j9x0qe.tmp", true, Kind::File, true},
    };
    const timespec longAgo[2] = {{::time(nullptr) - 11 * 60, 0}, {::time(nullptr) - 11 * 60, 0}};
    for (const Writer &w : writers()) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << w.name << ", " << c.what);
            if (c.asRootOnly && ::geteuid() != 0)
                continue;
            const QString path = QDir(w.folder).filePath(QString::fromLatin1(c.name));
            switch (c.kind) {
            case Kind::File: ASSERT_TRUE(common::writeWholeFile(path, "the user's").ok()); break;
            case Kind::Link: ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path)); break;
            case Kind::Folder: ASSERT_TRUE(QDir().mkdir(path)); break;
            }
            if (c.asRootOnly) {
                ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), 65534, 65534), 0);
            }
            if (c.old) {
                ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), longAgo, AT_SYMLINK_NOFOLLOW), 0);
            }
            ASSERT_TRUE(w.write("new").ok());
            ASSERT_TRUE(w.write("newer").ok());
            EXPECT_EQ(common::readWholeFile(file(w)), QByteArray("newer"));
            EXPECT_TRUE(QFileInfo(path).exists() || QFileInfo(path).isSymLink());
            if (c.kind == Kind::File) {
                EXPECT_EQ(common::readWholeFile(path), QByteArray("the user's"));
            }
            QFile::remove(path);
            QDir().rmdir(path);
            EXPECT_EQ(folderEntries(w.folder), QStringList{QStringLiteral("SysTemp.src")});
        }
    }
}

} // namespace
