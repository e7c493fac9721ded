// The source editor's text: .src bytes in and out, what its text box shows, the open
// and save dialogs, the hidden image dump and the labels.
#include "toolchain/sourcefile.h"

#include "common/codepage.h"
#include "common/textfile.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <optional>

using namespace toolchain;

namespace {

QByteArray everyByte()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    return all;
}

// The editor text back from the text box's document.
QString throughTheBox(const QString &text)
{
    QTextDocument document;
    setSourceDocument(document, text);
    return sourceOfDocument(document);
}

// The bytes a file holds after it was opened in the editor and saved again.
QByteArray throughTheEditor(const QByteArray &file) { return saveSourceBytes(throughTheBox(loadSourceBytes(file))); }

struct LoadCase {
    const char *name;
    QByteArray file;
    QByteArray saved; // after open and save
};

} // namespace

TEST(SourceBytes, OpenAndSaveKeepEveryByte)
{
    const LoadCase cases[] = {
        {"empty file", "", "\r\n"},
        {"ends with CR LF", "  NOP\r\n    END\r\n", "  NOP\r\n    END\r\n"},
        {"no line end at the end", "  NOP\r\n    END", "  NOP\r\n    END\r\n"},
        {"only CR LF", "\r\n", "\r\n"},
        {"ends with a lone CR", "x\r", "x\r\r\n"},
        {"ends with a lone LF", "x\n", "x\n\r\n"},
        {"lone CR and LF inside", "a\rb\nc\n\rd\r\n", "a\rb\nc\n\rd\r\n"},
        {"empty lines", "\r\n\r\n\r\n", "\r\n\r\n\r\n"},
        {"every byte", everyByte(), everyByte() + "\r\n"},
        {"every byte, then CR LF", everyByte() + "\r\n", everyByte() + "\r\n"},
    };
    for (const LoadCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(throughTheEditor(c.file), c.saved);
        // What the editor saved opens to the same text: no growth at every round.
        EXPECT_EQ(throughTheEditor(c.saved), c.saved);
    }
}

TEST(SourceBytes, OneCharacterPerByteOfTheCodePage)
{
    const QString text = loadSourceBytes(everyByte());
    ASSERT_EQ(text.size(), 258);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(text[b], common::ansiToChar(uchar(b))) << b;
    EXPECT_EQ(saveSourceBytes(QStringLiteral("\u20AC\u00E1\u00D1")), QByteArray("\x80\xE1\xD1"));
    // A character the code page lacks cannot be written as itself.
    EXPECT_EQ(saveSourceBytes(QStringLiteral("a\u0151b")), QByteArray("a?b"));
}

TEST(SourceBytes, TheTextBoxShowsLinesAndMarksLoneBreaks)
{
    QTextDocument document;
    setSourceDocument(document, QStringLiteral("a\r\nb\rc\n\rd\u00A0e"));
    EXPECT_EQ(document.blockCount(), 2);
    EXPECT_EQ(document.toRawText(), QStringLiteral("a\u2029b\u2190c\u2193\u2190d\u00A0e"));
    EXPECT_FALSE(document.isModified());
    EXPECT_FALSE(document.isUndoAvailable());
    // A non-breaking blank stays one.
    EXPECT_EQ(sourceOfDocument(document), QStringLiteral("a\r\nb\rc\n\rd\u00A0e"));
    // The box's soft line break is a line end.
    QTextCursor(&document).insertText(QString(QChar::LineSeparator));
    EXPECT_EQ(sourceOfDocument(document), QStringLiteral("\r\na\r\nb\rc\n\rd\u00A0e"));
}

// Only the editor's own marks become a CR or LF again: an arrow typed or pasted, also
// beside a mark (whose format the place offers), stays an arrow that no file can hold.
TEST(SourceBytes, AnArrowTheUserInsertsStaysAnArrow)
{
    struct Case {
        const char *name;
        int position; // in "x\u2190y\u2193\u2193z" as shown
        bool pasted;  // with the format a paste gives it, else as a key gives it
        QString text;
    };
    const QString arrows = QStringLiteral("\u2190\u2193");
    const Case cases[] = {
        {"typed after a CR mark", 2, false, QStringLiteral("x\r\u2190\u2193y\n\nz")},
        {"pasted after a CR mark", 2, true, QStringLiteral("x\r\u2190\u2193y\n\nz")},
        {"pasted between two marks", 4, true, QStringLiteral("x\ry\n\u2190\u2193\nz")},
        {"pasted before a mark at the start", 0, true, QStringLiteral("\u2190\u2193x\ry\n\nz")},
        {"typed at the end", 6, false, QStringLiteral("x\ry\n\nz\u2190\u2193")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        setSourceDocument(document, QStringLiteral("x\ry\n\nz"));
        QTextCursor cursor(&document);
        cursor.setPosition(c.position);
        if (c.pasted)
            cursor.insertText(arrows, insertedFormat(cursor.charFormat()));
        else
            cursor.insertText(arrows);
        EXPECT_EQ(sourceOfDocument(document), c.text);
        const std::optional<UnsavableCharacter> bad = firstUnsavableCharacter(sourceOfDocument(document));
        ASSERT_TRUE(bad.has_value());
        EXPECT_EQ(bad->character, QStringLiteral("\u2190"));
        EXPECT_EQ(bad->column, c.position + 1);
    }

    // A mark deleted and brought back by undo is a mark again.
    QTextDocument document;
    setSourceDocument(document, QStringLiteral("x\ry"));
    QTextCursor cursor(&document);
    cursor.setPosition(1);
    cursor.deleteChar();
    EXPECT_EQ(sourceOfDocument(document), QStringLiteral("xy"));
    document.undo();
    EXPECT_EQ(sourceOfDocument(document), QStringLiteral("x\ry"));
}

// What the editor itself copies carries its marks as the CR and LF they stand for, and
// brings them back as marks where it is pasted, in place of the selection and as one
// edit. Text from elsewhere brings no mark: its arrows stay arrows.
TEST(SourceBytes, TheEditorsOwnCopyCarriesItsMarks)
{
    // Shown as "x←y" and "z↓w": x 0, ← 1, y 2, the break 3, z 4, ↓ 5, w 6.
    const QString text = QStringLiteral("x\ry\r\nz\nw");
    struct Case {
        const char *name;
        int from, to;
        QString copied;
    };
    const Case cases[] = {
        {"a mark alone", 1, 2, QStringLiteral("\r")},
        {"a line and the break after it", 0, 4, QStringLiteral("x\ry\r\n")},
        {"across the break", 2, 6, QStringLiteral("y\r\nz\n")},
        {"the whole text", 0, 7, text},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument from;
        setSourceDocument(from, text);
        QTextCursor selection(&from);
        selection.setPosition(c.from);
        selection.setPosition(c.to, QTextCursor::KeepAnchor);
        QMimeData data;
        data.setText(selection.selectedText());
        addSourceOfSelection(data, selection);
        EXPECT_EQ(QString::fromUtf8(data.data(QString::fromLatin1(kSourceMimeType))), c.copied);

        // Pasted in place of the "-" of "a-b", the selection of the place.
        QTextDocument to;
        setSourceDocument(to, QStringLiteral("a-b"));
        QTextCursor cursor(&to);
        cursor.setPosition(1);
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        ASSERT_TRUE(insertMimeSource(cursor, data));
        EXPECT_EQ(sourceOfDocument(to), QStringLiteral("a") + c.copied + QStringLiteral("b"));
        EXPECT_EQ(cursor.position(), 1 + c.to - c.from);
        EXPECT_FALSE(firstUnsavableCharacter(sourceOfDocument(to)).has_value());
        to.undo();
        EXPECT_EQ(sourceOfDocument(to), QStringLiteral("a-b"));
    }

    QTextDocument document;
    setSourceDocument(document, QStringLiteral("a\rb"));
    QTextCursor cursor(&document);
    cursor.setPosition(2); // right after the mark, whose format the place offers
    QMimeData outside;
    outside.setText(QStringLiteral("\u2190\u2193"));
    ASSERT_TRUE(insertMimeSource(cursor, outside));
    EXPECT_EQ(sourceOfDocument(document), QStringLiteral("a\r\u2190\u2193b"));
    QMimeData noText;
    noText.setData(QStringLiteral("image/png"), "png");
    EXPECT_FALSE(insertMimeSource(cursor, noText));
    EXPECT_EQ(sourceOfDocument(document), QStringLiteral("a\r\u2190\u2193b"));
}

TEST(SourceBytes, TheFirstCharacterAFileCannotHoldIsFoundWithItsPlace)
{
    struct Case {
        const char *name;
        QString text;
        int line; // 0: none
        int column;
        QString character;
    };
    const Case cases[] = {
        {"every character of the code page", QStringLiteral("  NOP ; \u20AC\u00D1\u00FF\r\n\x01\x7F\r\n"), 0, 0, {}},
        {"the first of the text", QStringLiteral("\u03A9\r\n"), 1, 1, QStringLiteral("\u03A9")},
        {"the first of two, on the third line", QStringLiteral("A\r\nB\r\n  JMP \u0151\u03A9"), 3, 7,
         QStringLiteral("\u0151")},
        {"after a lone CR and a lone LF, on the same line", QStringLiteral("a\rb\nc\u2190"), 1, 6,
         QStringLiteral("\u2190")},
        {"beyond 16 bits, counted as one", QStringLiteral("x\U0001F600y\u03A9"), 1, 2, QStringLiteral("\U0001F600")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<UnsavableCharacter> found = firstUnsavableCharacter(c.text);
        ASSERT_EQ(found.has_value(), c.line != 0);
        if (!found)
            continue;
        EXPECT_EQ(found->line, c.line);
        EXPECT_EQ(found->column, c.column);
        EXPECT_EQ(found->character, c.character);
    }
}

TEST(SourceBytes, TheHiddenDumpHoldsBytesZeroTo128)
{
    std::array<uint8_t, kImageBytes> image{};
    image[0] = 0xC5;
    image[1] = 0x07;
    image[127] = 0x0A;
    image[128] = 0xFF;
    image[129] = 0xEE; // past the dump
    const QString dump = imageHexDump(image);
    EXPECT_EQ(dump.size(), 129 * 3);
    EXPECT_TRUE(dump.startsWith(QStringLiteral("C5 07 00 ")));
    EXPECT_TRUE(dump.endsWith(QStringLiteral("00 0A FF ")));
    EXPECT_FALSE(dump.contains(QStringLiteral("EE")));
}

TEST(SourceBytes, Labels)
{
    EXPECT_EQ(errorsLabel(0), QStringLiteral("Errores : (0)"));
    EXPECT_EQ(errorsLabel(151), QStringLiteral("Errores : (151)"));
    EXPECT_EQ(progSizeLabel(0), QStringLiteral("Memoria: 0"));
    EXPECT_EQ(progSizeLabel(1234), QStringLiteral("Memoria: 1234"));
    // An image past 16 bits (a long DS line) reads as the build window counts it.
    EXPECT_EQ(progSizeLabel(32767), QStringLiteral("Memoria: 32767"));
    EXPECT_EQ(progSizeLabel(33001), QStringLiteral("Memoria: 33001"));
    EXPECT_EQ(progSizeLabel(70000), QStringLiteral("Memoria: 70000"));
}

class SourceDialogs : public ::testing::Test {
protected:
    testing_support::TempProgramFolder folder;
    testing_support::FakeFileChooser files;
    testing_support::ScriptedMessages msgs;
};

TEST_F(SourceDialogs, CancelChangesNothing)
{
    sfs().LastSourcePath = QStringLiteral("/x/prev.src");
    EXPECT_EQ(openSourceFile(), std::nullopt);
    EXPECT_FALSE(saveSourceFile(QStringLiteral("NOP")));
    EXPECT_EQ(files.titles, QStringList({QStringLiteral("Abrir Programa en Lenguaje Fuente"),
                                         QStringLiteral("Guardar Programa en Lenguaje Fuente")}));
    EXPECT_EQ(sfs().LastSourcePath, QStringLiteral("/x/prev.src"));
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(SourceDialogs, TheDialogsStartAtTheLastChosenFile)
{
    for (const char *last : {"", "ab"}) {
        sfs().LastSourcePath = QString::fromLatin1(last);
        openSourceFile();
    }
    const QString path = folder.file("a.src");
    files.result(path);
    saveSourceFile(QStringLiteral("NOP\r\n"));
    saveSourceFile(QStringLiteral("NOP\r\n"));
    EXPECT_EQ(files.starts, QStringList({QDir::homePath(), QDir::homePath(), QDir::homePath(), path}));
}

TEST_F(SourceDialogs, SaveReplacesALongerFileWithExactlyTheText)
{
    const QString path = folder.file("prog.src");
    ASSERT_TRUE(common::writeWholeFile(path, QByteArray(500, 'x')).ok());
    files.result(path);
    msgs.answer(common::MsgAnswer::Yes);
    ASSERT_TRUE(saveSourceFile(QStringLiteral("  NOP\r\n\u00D1\r\n")));
    EXPECT_EQ(common::readWholeFile(path), QByteArray("  NOP\r\n\xD1\r\n"));
    EXPECT_EQ(sfs().LastSourcePath, path);

    files.result(path);
    EXPECT_EQ(openSourceFile(), QStringLiteral("  NOP\r\n\u00D1\r\n"));
}

// A file that is there is replaced only when the user says so, and No (the default)
// brings the dialog back at the name typed; the name is written as typed.
TEST_F(SourceDialogs, ASaveOverAFileThatIsThereAsksFirst)
{
    struct Case {
        const char *what;
        const char *typed;
        std::optional<common::MsgAnswer> answer;
        bool asked;
        bool replaced;
    };
    const Case cases[] = {
        {"the default answer", "prog.src", std::nullopt, true, false},
        {"No", "prog.src", common::MsgAnswer::No, true, false},
        {"Yes", "prog.src", common::MsgAnswer::Yes, true, true},
        {"no such file", "nuevo.src", std::nullopt, false, true},
        {"no extension added", "prog", std::nullopt, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::FakeFileChooser dialogs;
        testing_support::ScriptedMessages answers;
        ASSERT_TRUE(common::writeWholeFile(folder.file("prog.src"), "old").ok());
        QFile::remove(folder.file("nuevo.src"));
        QFile::remove(folder.file("prog"));
        const QString path = folder.file(QString::fromLatin1(c.typed));
        dialogs.result(path);
        dialogs.result(std::nullopt); // the dialog shown again after No
        if (c.answer)
            answers.answer(*c.answer);
        EXPECT_EQ(saveSourceFile(QStringLiteral("NOP\r\n")), c.replaced);
        if (c.asked) {
            ASSERT_EQ(answers.shown.size(), 1);
            EXPECT_EQ(answers.shown[0].title, QStringLiteral("Aviso"));
            EXPECT_EQ(answers.shown[0].text, QString::fromUtf8("El archivo prog.src ya existe.\r\n¿Desea reemplazarlo?"));
            EXPECT_EQ(answers.shown[0].buttons, common::MsgButtons::YesNoDefaultNo);
        } else {
            EXPECT_TRUE(answers.shown.isEmpty());
        }
        if (c.replaced) {
            EXPECT_EQ(common::readWholeFile(path), QByteArray("NOP\r\n"));
        } else {
            ASSERT_EQ(dialogs.starts.size(), 2);
            EXPECT_EQ(dialogs.starts[1], path);
            EXPECT_EQ(common::readWholeFile(folder.file("prog.src")), QByteArray("old"));
        }
    }
}

TEST_F(SourceDialogs, AFailedSaveIsShownAndTheOldFileStays)
{
    struct Case {
        const char *name;
        QString path;
        long long fileSizeLimit; // 0: none
        bool readOnly = false;
    };
    const Case cases[] = {
        // Made read-only by the user: refused, even for root.
        {"a read-only file", folder.file(QStringLiteral("kept.src")), 0, true},
        // The buffered write fails only when it reaches the disk.
        {"full disk", folder.file(QStringLiteral("full.src")), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        msgs.shown.clear();
        QFile old(c.path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        if (c.readOnly) {
            ASSERT_TRUE(old.setPermissions(QFileDevice::ReadOwner));
        }
        files.result(c.path);
        msgs.answer(common::MsgAnswer::Yes);
        bool saved = true;
        {
            std::optional<testing_support::FileSizeLimit> full;
            if (c.fileSizeLimit)
                full.emplace(c.fileSizeLimit);
            saved = saveSourceFile(QStringLiteral("new text"));
        }
        EXPECT_FALSE(saved);
        ASSERT_EQ(msgs.shown.size(), 2);
        EXPECT_EQ(msgs.shown[1].title, QStringLiteral("Error"));
        EXPECT_TRUE(msgs.shown[1].text.contains(c.path));
        EXPECT_EQ(common::readWholeFile(c.path), QByteArray("old"));
    }
}

// A character without a byte would be written as "?": the save is refused before any
// dialog, naming the line and the character, and no file is written or replaced.
TEST_F(SourceDialogs, ATextTheFileCannotHoldIsNotSaved)
{
    const QString path = folder.file("prog.src");
    ASSERT_TRUE(common::writeWholeFile(path, "old").ok());
    files.result(path);
    EXPECT_FALSE(saveSourceFile(QStringLiteral("  NOP\r\n  NOP ; \u03A9 \U0001F600\r\n")));
    EXPECT_TRUE(files.titles.isEmpty());
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(msgs.shown[0].icon, common::MsgIcon::Exclamation);
    EXPECT_EQ(msgs.shown[0].text,
              QStringLiteral("El archivo fuente no puede guardar el caracter \"\u03A9\" (U+03A9) de la linea 2, "
                             "columna 9: no se guardo nada.\r\nCambielo o borrelo y vuelva a guardar."));
    EXPECT_EQ(common::readWholeFile(path), QByteArray("old"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("prog.src")});

    msgs.shown.clear();
    EXPECT_FALSE(saveSourceFile(QStringLiteral("\U0001F600")));
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_TRUE(msgs.shown[0].text.startsWith(
        QStringLiteral("El archivo fuente no puede guardar el caracter \"\U0001F600\" (U+1F600) de la linea 1, columna 1")))
        << msgs.shown[0].text.toStdString();
}

TEST_F(SourceDialogs, AFileLargerThanAnySourceIsRefused)
{
    const QString path = folder.file("huge.src");
    ASSERT_TRUE(testing_support::sparseFile(path, "  NOP\r\n", kMaxSourceBytes + 1));
    files.result(path);
    EXPECT_EQ(openSourceFile(), std::nullopt);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("No se pudo abrir el archivo fuente ") + path +
                                      QString::fromUtf8("\r\nEl archivo es demasiado largo: tiene 16777217 bytes, mas de "
                                                        "los 16777216 que puede tener."));
}

TEST_F(SourceDialogs, AFileThatCannotBeOpenedIsShown)
{
    const QString path = folder.file("missing.src");
    files.result(path);
    EXPECT_EQ(openSourceFile(), std::nullopt);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(msgs.shown[0].icon, common::MsgIcon::Critical);
    EXPECT_TRUE(msgs.shown[0].text.contains(path));
    EXPECT_EQ(sfs().LastSourcePath, path);
}
