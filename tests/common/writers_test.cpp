// The promise every writer of whole files makes: the file it replaces keeps its mode,
// one the user made read-only is refused and kept, and the file and its folder are on
// the disk once the write is done.
#include "common/privatefolder.h"
#include "common/textfile.h"

#include "support/fakes.h"
#include "syscallspy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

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

} // namespace
