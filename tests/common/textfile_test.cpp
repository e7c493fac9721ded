#include "common/textfile.h"

#include "support/fakes.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

using namespace common;

TEST(TextFile, LinesAndLineEnds)
{
    struct Case { QByteArray bytes; QStringList lines; };
    const Case cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\rb", {"a", "b"}},
        {"\xf1\r\n", {QString::fromUtf8("ñ")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ansiLines(c.bytes), c.lines) << c.bytes.toStdString();
    EXPECT_EQ(ansiText({"a", QString::fromUtf8("ñ")}), QByteArray("a\r\n\xf1\r\n"));
}

TEST(TextFile, WholeFileWriteAndRead)
{
    testing_support::TempProgramFolder folder;
    const QString path = folder.file("x.txt");
    ASSERT_TRUE(writeWholeFile(path, "abc").ok());
    EXPECT_EQ(readWholeFile(path), QByteArray("abc"));
    // A failure carries the system's reason, to be shown under the title "Error".
    const FileResult<void> written = writeWholeFile(folder.file("missing/dir/x.txt"), "abc");
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().title, QStringLiteral("Error"));
    EXPECT_FALSE(written.error().text.isEmpty());
    const FileResult<QByteArray> none = readWholeFile(folder.file("none.txt"));
    ASSERT_FALSE(none);
    EXPECT_FALSE(none.error().text.isEmpty());
    EXPECT_EQ(none.value_or("(none)"), "(none)");
    EXPECT_FALSE(none == QByteArray()); // no file is not an empty one
}

// A full disk: the buffered write fails only when it is flushed, and the older file
// must come through byte for byte, whatever the size of the new bytes.
TEST(TextFile, AFailedWriteKeepsTheOlderFile)
{
    testing_support::TempProgramFolder folder;
    const QString path = folder.file("x.txt");
    const QByteArray older("older\r\nbytes\r\n");
    ASSERT_TRUE(writeWholeFile(path, older).ok());
    for (const qsizetype size : {qsizetype(40), qsizetype(100000)}) {
        const QByteArray newer(size, 'n');
        std::optional<FileResult<void>> written;
        {
            testing_support::FileSizeLimit full(16);
            written = writeWholeFile(path, newer);
        }
        ASSERT_FALSE(written->ok()) << size;
        EXPECT_FALSE(written->error().text.isEmpty()) << size;
        EXPECT_EQ(readWholeFile(path), older) << size;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"x.txt"}) << "no temporary file is left";
    }
}

TEST(TextFile, CreateIfMissingKeepsAnExistingFile)
{
    testing_support::TempProgramFolder folder;
    const QString path = folder.file("x.txt");
    ASSERT_TRUE(createFileIfMissing(path).ok());
    EXPECT_EQ(readWholeFile(path).value_or("(none)"), "");
    ASSERT_TRUE(writeWholeFile(path, "abc").ok());
    ASSERT_TRUE(createFileIfMissing(path).ok());
    EXPECT_EQ(readWholeFile(path).value_or("(none)"), "abc");
    const FileResult<void> made = createFileIfMissing(folder.file("missing/dir/x.txt"));
    ASSERT_FALSE(made.ok());
    EXPECT_FALSE(made.error().text.isEmpty());
}
