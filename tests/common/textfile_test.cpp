#include "common/textfile.h"

#include "support/fakes.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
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
        // Part of the bytes went, the rest could not: the reason, never "Unknown error".
        EXPECT_EQ(written->error().text, systemReason(EFBIG)) << size;
        EXPECT_EQ(readWholeFile(path), older) << size;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"x.txt"})
            << "no temporary file is left";
    }
}

// A reader holds no more than its file can: a larger file is refused by its size before
// a byte is read, and one that tells no size (a file of the system) is read to one byte
// past the bound.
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
         QString::fromUtf8("El archivo es demasiado largo: tiene 1001 bytes, mas de los 1000 que puede tener.")},
        {sized("huge", qint64(64) << 30), {},
         QString::fromUtf8("El archivo es demasiado largo: tiene 68719476736 bytes, mas de los 1000 que puede tener.")},
        {QStringLiteral("/proc/self/maps"), {},
         QString::fromUtf8("El archivo es demasiado largo: tiene mas de los 1000 bytes que puede tener.")},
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

// Only the first lines are taken: a file past its bound is read when they end within
// it, and refused as too long when they do not.
TEST(TextFile, LeadingLinesOfALongFile)
{
    testing_support::TempProgramFolder folder;
    constexpr qint64 bound = 100;
    const QByteArray tail(200, 'x');
    struct Case { const char *what; QByteArray bytes; std::optional<QByteArray> read; };
    const Case cases[] = {
        {"fewer lines", "a\r\nb", "a\r\nb"},
        {"more lines within the bound", "a\r\nb\r\nc\r\nd\r\n", "a\r\nb\r\nc\r\n"},
        {"lines whole, the rest past the bound", "a\r\nb\nc\r" + tail, "a\r\nb\nc\r"},
        {"the last line ends at the bound", "a\r\nb\r\n" + QByteArray(bound - 8, 'c') + "\r\n" + tail,
         "a\r\nb\r\n" + QByteArray(bound - 8, 'c') + "\r\n"},
        {"the last line goes past the bound", "a\r\nb\r\n" + tail, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder.file("lines.txt");
        ASSERT_TRUE(writeWholeFile(path, c.bytes).ok());
        const FileResult<QByteArray> read = readLeadingLines(path, 3, bound);
        if (c.read) {
            EXPECT_EQ(read, *c.read);
        } else {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().text,
                      QString::fromUtf8("El archivo es demasiado largo: tiene %1 bytes, mas de los 100 que puede tener.")
                          .arg(c.bytes.size()));
        }
    }
}

// The reasons are the application's own Spanish words (the system's would be English),
// the same from every reader and writer, spelt as the application's other texts are,
// without accents, as they share its boxes.
TEST(TextFile, ReasonsInSpanish)
{
    const struct {
        int error;
        const char *reason;
    } reasons[] = {
        {ENOSPC, "No queda espacio libre en el disco"},
        {EDQUOT, "Esta cuenta ya uso todo el espacio que tiene en el disco"},
        {EROFS, "El disco es de solo lectura: no se puede escribir en el"},
        {EACCES, "No tiene permiso para usar este archivo o carpeta"},
        {EPERM, "No tiene permiso para esta operacion"},
        {EFBIG, "El archivo supera el tamaño maximo permitido"},
        {ENOENT, "El archivo o la carpeta no existe"},
        {ENOTDIR, "Una parte de la ruta no es una carpeta"},
        {EISDIR, "Es una carpeta, no un archivo"},
        {ENAMETOOLONG, "El nombre del archivo es demasiado largo"},
        {EIO, "Error de lectura o escritura en el disco"},
        {EMFILE, "Hay demasiados archivos abiertos"},
        {EPROTO, "Error del sistema numero 71"},
    };
    for (const auto &r : reasons)
        EXPECT_EQ(systemReason(r.error), QString::fromUtf8(r.reason)) << r.error;

    testing_support::TempProgramFolder folder;
    const QString longName = folder.file(QString(300, u'n'));
    const struct {
        const char *what;
        std::function<FileError()> fail;
        int error;
    } failures[] = {
        {"a file that is not there", [&] { return readWholeFile(folder.file("none.txt")).error(); }, ENOENT},
        {"a folder read as a file", [&] { return readWholeFile(folder.path()).error(); }, EISDIR},
        {"a name too long to read", [&] { return readLeadingLines(longName, 7, 100).error(); }, ENAMETOOLONG},
        {"a name too long to write", [&] { return writeWholeFile(longName, "x").error(); }, ENAMETOOLONG},
        {"a folder that is not there", [&] { return writeWholeFile(folder.file("no/x.txt"), "x").error(); }, ENOENT},
        {"a file made in a file", [&] { return createFileIfMissing(folder.file("lines.txt/x")).error(); }, ENOTDIR},
        {"a size limit", [&] {
             const testing_support::FileSizeLimit full(2);
             return writeWholeFile(folder.file("x.txt"), "abc").error();
         }, EFBIG},
    };
    ASSERT_TRUE(writeWholeFile(folder.file("lines.txt"), "a").ok());
    for (const auto &f : failures)
        EXPECT_EQ(f.fail().text, systemReason(f.error)) << f.what;
}

// Only a regular file is read: a FIFO, a socket or a device is refused at once with what
// it is, as a folder is, by every reader, and through a link too. No reader waits for a
// FIFO's writer, nor opens a device (opening some acts on them).
TEST(TextFile, OnlyARegularFileIsRead)
{
    testing_support::TempProgramFolder folder;
    const struct {
        const char *what;
        QString path;
        std::function<bool(const QString &)> make;
        const char *reason;
    } cases[] = {
        {"a FIFO", folder.file("fifo"), testing_support::makeFifo, "Es una tuberia (FIFO), no un archivo"},
        {"a socket", folder.file("socket"), testing_support::makeSocket, "Es un socket, no un archivo"},
        {"a device", folder.file("device"), testing_support::makeNullDevice, "Es un dispositivo, no un archivo"},
        {"the system's null device", QStringLiteral("/dev/null"), nullptr, "Es un dispositivo, no un archivo"},
        {"a folder", folder.file("folder"), [](const QString &p) { return QDir().mkdir(p); },
         "Es una carpeta, no un archivo"},
    };
    const struct {
        const char *name;
        std::function<FileResult<QByteArray>(const QString &)> read;
    } readers[] = {
        {"readWholeFile", [](const QString &p) { return readWholeFile(p); }},
        {"readLeadingLines", [](const QString &p) { return readLeadingLines(p, 7, 100); }},
    };
    for (const auto &c : cases) {
        if (c.make && !c.make(c.path)) {
            EXPECT_EQ(std::string(c.what), "a device") << "made by root only";
            continue;
        }
        const QString link = QString::fromLatin1(c.what).replace(u' ', u'_') + QStringLiteral(".txt");
        ASSERT_TRUE(QFile::link(c.path, folder.file(link)));
        for (const QString &path : {c.path, folder.file(link)}) {
            for (const auto &r : readers) {
                SCOPED_TRACE(testing::Message() << c.what << ", " << r.name << " of " << path.toStdString());
                const testing_support::StuckReaderGuard guard(c.path);
                const FileResult<QByteArray> read = r.read(path);
                EXPECT_FALSE(guard.readerWasStuck());
                ASSERT_FALSE(read);
                EXPECT_EQ(read.error().text, QString::fromUtf8(c.reason));
            }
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
