// The promise every writer of whole files makes: the file it replaces keeps its mode,
// one the user made read-only is refused and kept, the file and its folder are on the
// disk once the write is done (or the failure says the file is written but not made
// sure of), and what a killed write left is cleared away.
#include "common/privatefolder.h"
#include "common/textfile.h"

#include "support/fakes.h"
#include "syscallspy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <vector>
#include <sys/stat.h>

using testing_support::Synced;
using testing_support::fileMode;
using testing_support::folderEntries;
using testing_support::TempCacheHome;

namespace {

struct Writer {
    const char *name;
    // The folder it writes SysTemp.src in.
    QString folder;
    std::function<common::FileResult<void>(const QByteArray &)> write;
};

// One folder per writer, the private folder made beforehand.
class Writers : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkdir(cache.folder())); }

    QString file(const Writer &w) const { return QDir(w.folder).filePath(QStringLiteral("SysTemp.src")); }
    std::vector<Writer> writers() const
    {
        const QString whole = wholeFolder.path();
        const QString noFollow = noFollowFolder.path();
        return {
            {"writeWholeFile", whole,
             [whole](const QByteArray &b) { return common::writeWholeFile(whole + QStringLiteral("/SysTemp.src"), b); }},
            {"writeFileNoFollow", noFollow,
             [noFollow](const QByteArray &b) {
                 return common::writeFileNoFollow(noFollow, QStringLiteral("SysTemp.src"), b);
             }},
            {"writePrivateFile", cache.folder(),
             [](const QByteArray &b) { return common::writePrivateFile(QStringLiteral("SysTemp.src"), b); }},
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

// A file without a write bit is the user's "leave it": refused in QSaveFile's words,
// even where the account could write it, and kept byte for byte and mode for mode.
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
            EXPECT_EQ(written.error().text,
                      QCoreApplication::translate("QSaveFile", "Existing file %1 is not writable").arg(file(w)));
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
            QFile::remove(file(w));
            if (replacing) {
                ASSERT_TRUE(common::writeWholeFile(file(w), "old").ok());
            }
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
// already holds the new bytes, and the failure says so instead of "not saved".
TEST_F(Writers, AFolderSyncThatFailsSaysTheFileIsWritten)
{
    for (const Writer &w : writers()) {
        SCOPED_TRACE(w.name);
        ASSERT_TRUE(common::writeWholeFile(file(w), "old").ok());
        common::FileResult<void> written;
        {
            const testing_support::FolderSyncFailure failing(EIO);
            written = w.write("new");
        }
        ASSERT_FALSE(written.ok());
        EXPECT_TRUE(written.error().written);
        EXPECT_EQ(written.error().text,
                  QString::fromUtf8("El archivo %1 se guardó, pero no se pudo confirmar que quedara grabado en el "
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
        EXPECT_FALSE(written.error().written);
        EXPECT_EQ(written.error().text, common::systemReason(EACCES));
        EXPECT_EQ(common::readWholeFile(file(w)), QByteArray("old"));
        EXPECT_EQ(folderEntries(w.folder), QStringList{QStringLiteral("SysTemp.src")});
    }
}

// A write killed before its new file was named leaves that file: the next write of the
// same name removes it once it is old. Whatever could be someone else's stays: a write
// in progress, another file's, another account's, a link, a folder, a name of the user's.
TEST_F(Writers, AKilledWritesLeftoverIsRemovedByTheNext)
{
    enum class Kind { File, Link, Folder };
    struct Case {
        const char *what;
        const char *name;
        bool old;
        Kind kind;
        bool removed;
        bool asRootOnly = false; // another account's file
    };
    const Case cases[] = {
        {"an old leftover", ".SysTemp.src.k3j9x0qa.tmp", true, Kind::File, true},
        {"a write in progress", ".SysTemp.src.k3j9x0qb.tmp", false, Kind::File, false},
        {"another file's leftover", ".Robot.src.k3j9x0qa.tmp", true, Kind::File, false},
        {"a link by that name", ".SysTemp.src.k3j9x0qc.tmp", true, Kind::Link, false},
        {"a folder by that name", ".SysTemp.src.k3j9x0qd.tmp", true, Kind::Folder, false},
        {"the user's hidden copy", ".SysTemp.src.copia.tmp", true, Kind::File, false},
        {"the user's copy", "SysTemp.src.k3j9x0", true, Kind::File, false},
        {"another account's leftover", ".SysTemp.src.k3j9x0qe.tmp", true, Kind::File, false, true},
    };
    const timespec longAgo[2] = {{::time(nullptr) - 11 * 60, 0}, {::time(nullptr) - 11 * 60, 0}};
    for (const Writer &w : writers()) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << w.name << ", " << c.what);
            if (c.asRootOnly && ::geteuid() != 0)
                continue;
            const QString path = QDir(w.folder).filePath(QString::fromLatin1(c.name));
            switch (c.kind) {
            case Kind::File: ASSERT_TRUE(common::writeWholeFile(path, "half a source").ok()); break;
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
            EXPECT_EQ(common::readWholeFile(file(w)), QByteArray("new"));
            EXPECT_EQ(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), !c.removed);
            QFile::remove(path);
            QDir().rmdir(path);
            EXPECT_EQ(folderEntries(w.folder), QStringList{QStringLiteral("SysTemp.src")});
        }
    }
}

} // namespace
