/*
 * Tests the private folder under the cache home. privateFolderPath takes XDG_CACHE_HOME only when
 * it is absolute, and HOME/.cache otherwise. writePrivateFile makes missing folders with mode
 * 0700, closes a folder of the user's that is open to others, and refuses a link, a file or
 * another account's folder. It also reports the reason of the first folder it cannot make,
 * replaces a link at the file name, and keeps the old file when a write fails. EnvVar and the
 * support fakes set each condition and undo it when they go out of scope.
 */
#include "common/privatefolder.h"

#include "common/textfile.h"
#include "support/fakes.h"
#include "syscallspy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <iostream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::fileMode;
using testing_support::folderEntries;
using testing_support::TempCacheHome;

namespace {

// Sets an environment variable for its lifetime; a null value unsets it.
class EnvVar {
public:
    // wasSet_ is needed because qgetenv returns an empty value both for an unset variable and for
    // an empty one, and the test treats those two cases differently.
    EnvVar(const char *name, const char *value) : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    // Restores the variable as it was found; declared inside a loop, it undoes each case before
    // the next one starts.
    ~EnvVar()
    {
        if (wasSet_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; every caller here passes a
    // string literal.
    const char *name_;
    bool wasSet_;
    QByteArray old_;
};

TEST(PrivateFolder, LiesInTheCacheHomeWhenItIsAbsolute)
{
    const EnvVar home("HOME", "/home/ana");
    struct Case {
        const char *cacheHome; // nullptr: unset
        const char *folder;
    };
    // A trailing slash is dropped, and an unset, empty or relative XDG_CACHE_HOME all fall back to
    // HOME/.cache.
    const Case cases[] = {
        {"/var/cache/ana", "/var/cache/ana/tarvoklab"},
        {"/var/cache/ana/", "/var/cache/ana/tarvoklab"},
        {nullptr, "/home/ana/.cache/tarvoklab"},
        {"", "/home/ana/.cache/tarvoklab"},
        {"relative/cache", "/home/ana/.cache/tarvoklab"},
    };
    for (const Case &c : cases) {
        const EnvVar cache("XDG_CACHE_HOME", c.cacheHome);
        EXPECT_EQ(common::privateFolderPath(), QString::fromLatin1(c.folder)) << (c.cacheHome ? c.cacheHome : "unset");
    }
}

TEST(PrivateFolder, IsMadeWithItsParentsForTheUserAlone)
{
    QTemporaryDir base;
    // Neither a nor a/b exists, so the write has to make three folders: a, a/b and tarvoklab.
    const QString cache = base.filePath(QStringLiteral("a/b"));
    const EnvVar env("XDG_CACHE_HOME", QFile::encodeName(cache).constData());
    ASSERT_TRUE(common::writePrivateFile(QStringLiteral("SysTemp.src"), "    NOP\r\n").ok());
    EXPECT_EQ(common::readWholeFile(cache + QStringLiteral("/tarvoklab/SysTemp.src")), QByteArray("    NOP\r\n"));
    // Every folder the write made gets 0700, not only the last one.
    for (const QString &made : {base.filePath(QStringLiteral("a")), cache, cache + QStringLiteral("/tarvoklab")})
        EXPECT_EQ(fileMode(made), 0700u) << made.toStdString();
    // Only the written file is left: no temporary name stays behind.
    EXPECT_EQ(folderEntries(cache + QStringLiteral("/tarvoklab")), QStringList{QStringLiteral("SysTemp.src")});
}

TEST(PrivateFolder, AnOpenFolderOfTheUsersIsClosedToOthers)
{
    const TempCacheHome cache;
    ASSERT_TRUE(QDir().mkdir(cache.folder()));
    // The folder starts open to everyone; the write must narrow it to 0700.
    ASSERT_EQ(::chmod(QFile::encodeName(cache.folder()).constData(), 0777), 0);
    ASSERT_TRUE(common::writePrivateFile(QStringLiteral("x.src"), "x").ok());
    EXPECT_EQ(fileMode(cache.folder()), 0700u);
}

// Another account's folder, a link or a file where the folder should be: nothing is
// written there, nor where a link points.
TEST(PrivateFolder, AFolderThatIsNotTheUsersOwnIsRefused)
{
    struct Case {
        const char *name;
        // plant puts the wrong thing at the folder's path; elsewhere is an empty folder that a
        // link can point to and that must stay empty.
        std::function<bool(const TempCacheHome &, const QString &elsewhere)> plant;
        QString reason; // after the folder's path
        bool asRootOnly;
    };
    const Case cases[] = {
        {"a link to a folder",
         [](const TempCacheHome &c, const QString &elsewhere) { return QFile::link(elsewhere, c.folder()); },
         QStringLiteral(" es un enlace"), false},
        {"a regular file",
         [](const TempCacheHome &c, const QString &) { return common::writeWholeFile(c.folder(), "x").ok(); },
         QStringLiteral(" no es una carpeta"), false},
        {"another account's folder",
         [](const TempCacheHome &c, const QString &) {
             // Changing a folder's owner works only as root, hence asRootOnly.
             return QDir().mkdir(c.folder()) && ::chown(QFile::encodeName(c.folder()).constData(), 65534, 65534) == 0;
         },
         QStringLiteral(" pertenece a otro usuario"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asRootOnly && ::geteuid() != 0) {
            // Printing and continuing, rather than skipping the whole test, lets the other cases
            // still run.
            std::cout << "[ SKIPPED  ] " << c.name << ": only root can give a folder to another account\n";
            continue;
        }
        const TempCacheHome cache;
        QTemporaryDir elsewhere;
        ASSERT_TRUE(c.plant(cache, elsewhere.path()));
        const common::FileResult<void> written = common::writePrivateFile(QStringLiteral("SysTemp.src"), "x");
        ASSERT_FALSE(written.ok());
        // Either form of the message is accepted: "La carpeta " and the path, or the path alone;
        // both must end with the case's reason.
        EXPECT_TRUE(written.error().text.startsWith(QStringLiteral("La carpeta ") + cache.folder()) ||
                    written.error().text.startsWith(cache.folder()))
            << written.error().text.toStdString();
        EXPECT_TRUE(written.error().text.endsWith(c.reason)) << written.error().text.toStdString();
        EXPECT_TRUE(folderEntries(elsewhere.path()).isEmpty());
        // The folder's contents are only checked when it is a real folder; isDir follows links, so
        // the link case is left out by isSymLink.
        if (QFileInfo(cache.folder()).isDir() && !QFileInfo(cache.folder()).isSymLink()) {
            EXPECT_TRUE(folderEntries(cache.folder()).isEmpty());
        }
    }
}

// A home folder the account may not write: the build is told that, not that the folder
// below it, which could then not be made either, is missing.
TEST(PrivateFolder, TheFirstFolderThatCannotBeMadeSaysWhy)
{
    QTemporaryDir base;
    const QString home = base.filePath(QStringLiteral("ana"));
    ASSERT_TRUE(QDir().mkdir(home));
    const EnvVar homeVar("HOME", QFile::encodeName(home).constData());
    const EnvVar cacheVar("XDG_CACHE_HOME", nullptr);
    struct Case {
        const char *name;
        bool asUserOnly; // root writes a read-only folder anyway
        // refuse returns an object whose lifetime causes the failure, or null when it changes the
        // folder's mode instead.
        std::function<std::unique_ptr<testing_support::MkdirFailure>()> refuse;
    };
    const Case cases[] = {
        {"a refusal of the system", false,
         [&] { return std::make_unique<testing_support::MkdirFailure>(home + QStringLiteral("/.cache"), EACCES); }},
        {"a read-only home folder", true,
         [&] {
             EXPECT_EQ(::chmod(QFile::encodeName(home).constData(), 0555), 0);
             return std::unique_ptr<testing_support::MkdirFailure>();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asUserOnly && ::geteuid() == 0) {
            std::cout << "[ SKIPPED  ] " << c.name << ": root writes a read-only folder\n";
            continue;
        }
        common::FileResult<void> written;
        {
            // The refusal ends with this block, before the result is checked.
            const auto refusal = c.refuse();
            written = common::writePrivateFile(QStringLiteral("SysTemp.src"), "x");
        }
        ::chmod(QFile::encodeName(home).constData(), 0755);
        ASSERT_FALSE(written.ok());
        // The error must be the refusal to make .cache itself, not a later reason about the
        // tarvoklab folder below it.
        EXPECT_EQ(written.error().text, common::systemReason(EACCES));
        EXPECT_TRUE(folderEntries(home).isEmpty());
    }
}

// A link where the file goes is replaced by the file; what it points to stays as it was.
TEST(PrivateFolder, ALinkAtTheNameIsReplacedNeverFollowed)
{
    const TempCacheHome cache;
    QTemporaryDir program;
    QTemporaryDir other;
    const QString victim = other.filePath(QStringLiteral("victim"));
    ASSERT_TRUE(common::writeWholeFile(victim, "kept").ok());
    ASSERT_TRUE(QDir().mkdir(cache.folder()));
    struct Case {
        const char *name;
        QString folder;
        std::function<common::FileResult<void>(const QByteArray &)> write;
    };
    const Case cases[] = {
        {"the private folder", cache.folder(),
         [](const QByteArray &b) { return common::writePrivateFile(QStringLiteral("SysTemp.src"), b); }},
        {"another folder", program.path(),
         [&](const QByteArray &b) { return common::writeFileNoFollow(program.path(), QStringLiteral("SysTemp.src"), b); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QDir(c.folder).filePath(QStringLiteral("SysTemp.src"));
        // The name the write will use already exists as a link to victim.
        ASSERT_TRUE(QFile::link(victim, file));
        ASSERT_TRUE(c.write("source").ok());
        // After the write the name is a regular file holding the new bytes, and victim still holds
        // "kept".
        EXPECT_FALSE(QFileInfo(file).isSymLink());
        EXPECT_EQ(common::readWholeFile(file), QByteArray("source"));
        EXPECT_EQ(common::readWholeFile(victim), QByteArray("kept"));
        EXPECT_EQ(folderEntries(c.folder), QStringList{QStringLiteral("SysTemp.src")});
    }
}

// A write that fails part way (a full disk, a size limit) leaves the old file and no
// half-written one, and says why.
TEST(PrivateFolder, AFailedWriteKeepsTheOldFile)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("SysTemp.src"));
    ASSERT_TRUE(common::writeWholeFile(file, "old").ok());
    common::FileResult<void> written;
    {
        // The limit lasts only for this block, so the old file is read back without it; 100 bytes
        // go past the 4-byte limit and give EFBIG.
        const testing_support::FileSizeLimit full(4);
        written = common::writeFileNoFollow(folder.path(), QStringLiteral("SysTemp.src"), QByteArray(100, 'x'));
    }
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().text, common::systemReason(EFBIG));
    EXPECT_EQ(common::readWholeFile(file), QByteArray("old"));
    // No half-written temporary file is left beside the old one.
    EXPECT_EQ(folderEntries(folder.path()), QStringList{QStringLiteral("SysTemp.src")});

    const common::FileResult<void> nowhere =
        common::writeFileNoFollow(folder.filePath(QStringLiteral("SysTemp.src/sub")), QStringLiteral("x"), "x");
    ASSERT_FALSE(nowhere.ok());
    EXPECT_EQ(nowhere.error().text, common::systemReason(ENOTDIR));
}

} // namespace
