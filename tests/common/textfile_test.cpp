#include "common/textfile.h"

#include "support/fakes.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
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
        // Part of the bytes went, the rest could not: the system's reason, never "Unknown error".
        EXPECT_EQ(written->error().text, QString::fromLocal8Bit(std::strerror(EFBIG))) << size;
        EXPECT_EQ(readWholeFile(path), older) << size;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"x.txt"}) << "no temporary file is left";
    }
}

// A reader holds no more than its file can: a larger file is refused by its size before
// a byte is read, and one that tells no size is read to one byte past the bound.
TEST(TextFile, AReadStopsAtItsBound)
{
    testing_support::TempProgramFolder folder;
    constexpr qint64 bound = 1000;
    const auto sized = [&](const char *name, qint64 size) {
        EXPECT_TRUE(testing_support::sparseFile(folder.file(name), {}, size));
        return folder.file(name);
    };
    struct Case { QString path; std::optional<qint64> readSize; QString refusal; };
    const Case cases[] = {
        {sized("empty", 0), 0, {}},
        {sized("whole", bound), bound, {}},
        {sized("one more", bound + 1), {},
         QString::fromUtf8("El archivo esta dañado: tiene 1001 bytes, mas de los 1000 que puede tener.")},
        {sized("huge", qint64(64) << 30), {},
         QString::fromUtf8("El archivo esta dañado: tiene 68719476736 bytes, mas de los 1000 que puede tener.")},
        {QStringLiteral("/dev/zero"), {},
         QString::fromUtf8("El archivo esta dañado: tiene mas de los 1000 bytes que puede tener.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const FileResult<QByteArray> read = readWholeFile(c.path, bound);
        if (c.readSize) {
            ASSERT_TRUE(read);
            EXPECT_EQ(read->size(), *c.readSize);
        } else {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().text, c.refusal);
        }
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
