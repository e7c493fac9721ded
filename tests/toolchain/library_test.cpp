/*
 * Tests the compilation-library loader: each test writes CR LF, Windows-1252 library text into a
 * temporary folder, loads it, and checks what it left in the shared toolchain state `tc()`. That
 * state holds the key tables `CodeIndex`, `HelpIndex` and `FuncSizeTable`, indexed by type,
 * subtype and variant, along with the instruction set and the library's declared words. Positions
 * stored in the tables are 1-based byte offsets into the file, and help text is read back from
 * those positions. Because the state is global, tests that loop over cases call
 * `resetToolchainState()` before each case. Otherwise tables and the instruction set carry over
 * from the previous case.
 */
#include "toolchain/assembler.h"
#include "toolchain/generator.h"
#include "toolchain/library.h"

#include "common/codepage.h"
#include "common/textfile.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <set>
#include <vector>

using namespace toolchain;
using testing_support::ScriptedMessages;
using testing_support::TempProgramFolder;

namespace {

// Joins the lines with CR LF and converts them with `common::toAnsi`, so a `¡` becomes the single
// end-mark byte the loader looks for. `{"A", "B"}` gives "A\r\nB\r\n", or "A\r\nB" when
// `lastLineEnd` is false.
QByteArray crlfText(const QStringList &lines, bool lastLineEnd = true)
{
    QByteArray out = common::toAnsi(lines.join(QStringLiteral("\r\n")));
    if (lastLineEnd)
        out += "\r\n";
    return out;
}

// Each test gets its own temporary folder and message capture. `bytes` holds exactly what the last
// `load()` wrote, so `at()` measures positions in the same bytes the loader read.
class Library : public ::testing::Test {
protected:
    
    // Uses `EXPECT` rather than `ASSERT` so that the path is still returned after a failed write,
    // and the test goes on to report the load failure itself.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.file(name);
        EXPECT_TRUE(common::writeWholeFile(path, bytes).ok());
        return path;
    }
    // Always writes to test.lib, overwriting the previous library, so a second `load()` in the
    // same test reloads the same path. The broken-line test relies on this path in its expected
    // error text.
    common::FileResult<void> load(const QStringList &lines, bool lastLineEnd = true)
    {
        bytes = crlfText(lines, lastLineEnd);
        return loadCompLib(write(QStringLiteral("test.lib"), bytes));
    }
    // 1-based position of the first byte of `text` in the loaded file.
    int32_t at(const QByteArray &text) const { return int32_t(bytes.indexOf(text)) + 1; }
    TempProgramFolder folder;
    // Captures the messages the loader would show. Tests check `msgs.shown` to tell a reported
    // message from a silent load.
    ScriptedMessages msgs;
    QByteArray bytes;
};

} // namespace

TEST_F(Library, TemplatePositionsWithCrLf)
{
    // The help text spans two file lines. The bar and the line end of the file are handled
    // differently, and the `¡` on the last line closes it.
    ASSERT_TRUE(load({"MOD 10 10 10", "{", "    NOP", "    RET", "}",
                       "MOD 10 11 10", "{", "FSIZE 7", "    NOP", "}",
                       "FIXHEAD", "{", "H1", "}",
                       "DEFAULT", "{", "D1", "}",
                       "HLP 10 10 10", "Ayuda|dos", "lineas¡"}).ok());
    EXPECT_EQ(tc().CodeIndex(10, 10, 10), at("    NOP\r\n    RET"));
    // A template without an FSIZE line keeps a size of 0.
    EXPECT_EQ(tc().FuncSizeTable(10, 10, 10), 0);
    // FSIZE: the line feed that ends its own line.
    EXPECT_EQ(tc().CodeIndex(10, 11, 10), at("FSIZE 7\r\n") + 8);
    // `at()` is 1-based, so subtracting one gives the 0-based index. "FSIZE 7\r" is 8 bytes, so
    // position plus 8 lands on its '\n'.
    EXPECT_EQ(bytes[tc().CodeIndex(10, 11, 10) - 1], '\n');
    EXPECT_EQ(tc().FuncSizeTable(10, 11, 10), 7);
    // The FIXHEAD and DEFAULT blocks are stored under their own keys rather than a type, subtype
    // and variant.
    EXPECT_EQ(tc().CodeIndex(HeaderKey), at("H1"));
    EXPECT_EQ(tc().CodeIndex(DefaultKey), at("D1"));
    EXPECT_EQ(tc().HelpIndex(10, 10, 10), at("Ayuda"));
    EXPECT_EQ(tc().CodeIndex(10, 10, 10), at("    NOP")); // HLP leaves CodeIndex alone
    // Returns the bytes of the last successful load, which `helpTextAt` then reads from.
    const auto lib = readLoadedLibrary();
    ASSERT_TRUE(lib);
    // The bar becomes CR LF, the file's own line end between "dos" and "lineas" disappears, and
    // the text stops before `¡`.
    EXPECT_EQ(helpTextAt(*lib, tc().HelpIndex(10, 10, 10)), QStringLiteral("Ayuda\r\ndoslineas"));
}

// `helpTextAt` works on any byte array with a 1-based position, so these cases need no loaded
// library or shared state.
TEST(LibraryHelp, HelpTextAtItsPosition)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        int32_t position;
        QString text;
    };
    // For "Sin marca" at position 5: S=1, i=2, n=3, blank=4, m=5, so the text is "marca" up to the
    // file's end. Position 0 is before the first byte and gives nothing.
    const Case cases[] = {
        {"a bar breaks the line", "Uno|dos\xA1resto", 1, QStringLiteral("Uno\r\ndos")},
        {"line ends of the file do not show", "Uno\r\ndos\ntres\rcuatro\xA1", 1, QStringLiteral("Unodostrescuatro")},
        {"from its own position", "xx\xA1Tres\xA1", 4, QStringLiteral("Tres")},
        {"no end mark: up to the file's end", "Sin marca", 5, QStringLiteral("marca")},
        {"the end mark first", "\xA1texto", 1, QString()},
        {"Windows-1252 bytes", "atr\xE1s, se\xF1" "al\xA1", 1, QStringLiteral("atrás, señal")},
        {"position 0", "texto\xA1", 0, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(helpTextAt(c.bytes, c.position), c.text) << c.what;
}

// The file is written without a final line end, so the second help text runs to the last byte.
// `loadedHelpText` must not disturb the loader's own read position `LibFilePos`.
TEST_F(Library, QuickHelpReadsTheLoadedLibraryWithItsOwnPosition)
{
    ASSERT_TRUE(load({"HLP 10 10 10", "Avanzar|Mueve", "los motores.¡", "HLP 10 11 10", "Sin marca"}, false).ok());
    const QString path = tc().loadedLibFile;
    const int32_t loaderPosition = tc().LibFilePos;
    EXPECT_EQ(loadedHelpText(tc().HelpIndex(10, 10, 10)), QStringLiteral("Avanzar\r\nMuevelos motores."));
    EXPECT_EQ(loadedHelpText(tc().HelpIndex(10, 11, 10)), QStringLiteral("Sin marca"));
    // `bytes.size()` is the 1-based position of the last byte, the 'a' of "marca". One past it
    // gives an empty text.
    EXPECT_EQ(loadedHelpText(int32_t(bytes.size())), QStringLiteral("a"));
    EXPECT_EQ(loadedHelpText(int32_t(bytes.size()) + 1), QString());
    EXPECT_EQ(loadedHelpText(0), QString());
    EXPECT_EQ(tc().LibFilePos, loaderPosition);
    // A library that went away is never made again by reading its help.
    ASSERT_TRUE(QFile::remove(path));
    loadedHelpText(tc().HelpIndex(10, 10, 10));
    EXPECT_FALSE(QFile::exists(path));
}

// A star as the variant, and here also variant 26, fills every variant from `kKeyMin` to
// `kKeyMax`. Only subtype 10 is filled, so 14 11 10 stays 0.
TEST_F(Library, AllVariants)
{
    struct Case {
        const char *name;
        QStringList lines;
        bool withSize;
    };
    const std::vector<Case> cases = {
        {"star then FSIZE", {"MOD 14 10 *", "{", "FSIZE 3", "X", "}"}, true},
        {"variant 26 then FSIZE", {"MOD 14 10 26", "{", "FSIZE 3", "X", "}"}, true},
        {"star without FSIZE", {"MOD 14 10 *", "{", "X", "}"}, false},
    };
    for (const Case &c : cases) {
        // Clears the previous case's entries. Without this, a case with no FSIZE line would still
        // see size 3 from the case before it.
        resetToolchainState();
        ASSERT_TRUE(load(c.lines).ok()) << c.name;
        // With FSIZE, the template starts at the line feed ending the FSIZE line, which is the +8
        // traced in the first test. Without FSIZE, it starts at the first template line, "X".
        const int32_t pos = c.withSize ? at("FSIZE 3") + 8 : at("X");
        for (int v = kKeyMin; v <= kKeyMax; ++v) {
            EXPECT_EQ(tc().CodeIndex(14, 10, v), pos) << c.name << " variant " << v;
            EXPECT_EQ(tc().FuncSizeTable(14, 10, v), c.withSize ? 3 : 0) << c.name << " variant " << v;
        }
        EXPECT_EQ(tc().CodeIndex(14, 11, 10), 0) << c.name;
    }
}

TEST_F(Library, SingleKeyLines)
{
    struct Case {
        const char *name;
        QStringList lines;
        std::function<bool()> holds;
    };
    // Worked values: 300 masked to a byte is 300 − 256 = 44. BRICKMEM 10.5 minus one is 9.5, which
    // rounds half to even to 10. MTIME slot 6 in 0..3 is 2. "Desconocido" is the brick model a
    // library leaves when it declares none.
    const std::vector<Case> cases = {
        {"FSIZE masked to a byte", {"MOD 10 10 10", "FSIZE 300"}, [] { return tc().FuncSizeTable(10, 10, 10) == 44; }},
        {"FSIZE rounded half to even", {"MOD 10 10 10", "FSIZE 2.5"}, [] { return tc().FuncSizeTable(10, 10, 10) == 2; }},
        {"key numbers rounded", {"MOD 10.4 10 10", "FSIZE 1"}, [] { return tc().FuncSizeTable(10, 10, 10) == 1; }},
        {"BRICKMEM less one", {"BRICKMEM 256"}, [] { return tc().LibBrickMem == 255; }},
        {"BRICKMEM rounded after the subtraction", {"BRICKMEM 10.5"}, [] { return tc().LibBrickMem == 10; }},
        {"words stored as written", {"brickmodel K3q5", "SetVersion v-1", "LIBVERSION 2.0 extra", "ZEMOBYTECODE abc"},
         [] { return tc().LibBrickModel == u"K3q5" && tc().LibSetVersion == u"v-1" && tc().LibVersion == u"2.0" &&
                     tc().LibControlCode == u"abc"; }},
        {"MACTION slot masked", {"MACTION 9 FWD"}, [] { return tc().MActionNames[1] == u"FWD"; }},
        {"MTIME slot masked to 0..3", {"MTIME 6 SLOW"}, [] { return tc().MTimeNames[2] == u"SLOW"; }},
        {"comment cuts the line", {"BRICKMODEL AB;CD"}, [] { return tc().LibBrickModel == u"AB"; }},
        {"comment line ignored", {";BRICKMODEL AB"}, [] { return tc().LibBrickModel == u"Desconocido"; }},
        {"blanks around the line", {"   BRICKMODEL   AB   "}, [] { return tc().LibBrickModel == u"AB"; }},
        {"a tab belongs to the word", {"BRICKMODEL\tAB"}, [] { return tc().LibBrickModel == u"Desconocido"; }},
        {"a key word inside a template acts", {"MOD 10 10 10", "{", "    SET Q $5 ARGVOID", "}"},
         [] { return tc().InstrCount == 1 && tc().InstrSet[0].Name == u"Q"; }},
        {"last line without a line end is read", {"BRICKMODEL XY", "BRICKMEM 128"}, [] { return tc().LibBrickMem == 127; }},
    };
    for (const Case &c : cases) {
        resetToolchainState();
        // The one case without a final line end is picked by its name, so renaming that case
        // silently changes what it tests.
        const bool lastEnd = QByteArray(c.name) != "last line without a line end is read";
        ASSERT_TRUE(load(c.lines, lastEnd).ok()) << c.name;
        EXPECT_TRUE(c.holds()) << c.name;
    }
    // None of these lines, including the ignored comment and tab cases, may produce a message.
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(Library, SetLines)
{
    // This covers several opcode forms: '!' followed by hex digits, '$' forms, a bare '!', a
    // decimal with a fraction, and a lower-case argument name. ARGFOO is unknown. Y after it shows
    // that loading goes on.
    ASSERT_TRUE(load({"BEGINSET", "SET NOP $0 ARGVOID", "SET Jmp !1A0 argaddr", "SET W !FFFF ARGDBLCODEVOID",
                       "SET D 12.5 ARGMTIME", "SET B $123 ARGVOID", "SET E ! ARGVOID", "SET X 5 ARGFOO",
                       "SET Y 6 ARGINVAR"}).ok());
    struct Want {
        QString name;
        int32_t opcode;
        uint8_t arg;
    };
    // Traced: !1A0 is 0x1A0 = 416 and !FFFF is 65535. 12.5 rounds half to even to 12. The '$'
    // forms and the bare '!' give 0. X is absent because its argument type was refused.
    const std::vector<Want> want = {{"NOP", 0, ARGVOID},        {"Jmp", 416, ARGADDR}, {"W", 65535, ARGDBLCODEVOID},
                                    {"D", 12, ARGMTIME},        {"B", 0, ARGVOID},     {"E", 0, ARGVOID},
                                    {"Y", 6, ARGINVAR}};
    ASSERT_EQ(tc().InstrCount, int(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(tc().InstrSet[i].Name, want[i].name) << i;
        EXPECT_EQ(tc().InstrSet[i].Opcode, want[i].opcode) << i;
        EXPECT_EQ(tc().InstrSet[i].ArgType, want[i].arg) << i;
    }
    // The unknown argument type is reported once, as information, and the load still returns ok.
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error de Carga"));
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("Argumento No Identificado: ARGFOO"));
    EXPECT_EQ(msgs.shown[0].icon, common::MsgIcon::Information);

    // Without BEGINSET a second library appends to the first one's set.
    ASSERT_TRUE(load({"SET Z 1 ARGVOID"}).ok());
    EXPECT_EQ(tc().InstrCount, int(want.size()) + 1);
    EXPECT_EQ(tc().InstrSet[want.size()].Name, QStringLiteral("Z"));
}

// The start values before a load, as the settings dialog's reload takes them: what the
// next library does not declare is as at the start, not the library before's.
TEST_F(Library, StartValuesLeaveNothingOfTheLibraryBefore)
{
    ASSERT_TRUE(load({"BRICKMODEL K9", "BRICKMEM 512", "ZEMOBYTECODE abc", "SETVERSION v1", "LIBVERSION 2",
                      "BEGINSET", "SET NOP $0 ARGVOID", "MACTION 1 FWD", "MTIME 2 SLOW"})
                    .ok());
    // Resets the declared words, the instruction set and the MACTION and MTIME names to their
    // start values before the next load.
    setLibraryStartValues();
    ASSERT_TRUE(load({"SET Z 1 ARGVOID"}).ok());
    const ToolchainState &t = tc();
    EXPECT_EQ(t.LibBrickModel, QStringLiteral("Desconocido"));
    EXPECT_EQ(t.LibBrickMem, 0);
    EXPECT_TRUE(t.LibControlCode.isEmpty());
    EXPECT_TRUE(t.LibSetVersion.isEmpty());
    EXPECT_TRUE(t.LibVersion.isEmpty());
    ASSERT_EQ(t.InstrCount, 1);
    EXPECT_EQ(t.InstrSet[0].Name, QStringLiteral("Z"));
    // The instruction set is cleared entry by entry, not only its count: slot 1 still held NOP's
    // name before the reset.
    EXPECT_TRUE(t.InstrSet[1].Name.isEmpty());
    EXPECT_TRUE(t.MActionNames[1].isEmpty());
    EXPECT_TRUE(t.MTimeNames[2].isEmpty());
}

TEST_F(Library, EndLines)
{
    struct Case {
        const char *name;
        QStringList lines;
        bool lastLineEnd;
        bool modelSet; // the line after the END candidate was read
    };
    // An END line matches when trimmed and in any case, but only when nothing else is on the line.
    // A trailing comment turns it into an ordinary line, so reading goes on.
    const std::vector<Case> cases = {
        {"end in lower case with blanks", {"  end  ", "BRICKMODEL AFTER"}, true, false},
        {"END followed by a comment is no end", {"END ; no", "BRICKMODEL AFTER"}, true, true},
        {"END without a line end", {"BRICKMODEL AFTER", "END"}, false, true},
        {"no END line", {"BRICKMODEL AFTER"}, true, true},
    };
    for (const Case &c : cases) {
        resetToolchainState();
        EXPECT_TRUE(load(c.lines, c.lastLineEnd).ok()) << c.name;
        EXPECT_EQ(tc().LibBrickModel == u"AFTER", c.modelSet) << c.name;
        // Whether reading stopped at END or at the end of the file, the library is closed
        // afterwards, and a closed library reads as "END".
        EXPECT_FALSE(tc().LibOpen) << c.name;
        EXPECT_EQ(ReadLibLine(), QStringLiteral("END")) << c.name;
    }
}

TEST_F(Library, ReadLibLineYieldsAnEmptyLineForEachLineFeed)
{
    // Traced: the CR ends "AB" and the LF after it gives an empty line. The lone LF ends "C", the
    // lone CR ends "D", and "E" ends at the end of the file. After that, every read returns "END".
    const QString path = write("r.lib", QByteArray("AB\r\nC\nD\rE"));
    ASSERT_TRUE(OpenCompLib(path));
    const QStringList expected = {"AB", "", "C", "D", "E", "END", "END"};
    for (const QString &e : expected)
        EXPECT_EQ(ReadLibLine(), e);
    CloseCompLib();
}

TEST_F(Library, EmptyFileAndReloadClearTheKeyTables)
{
    ASSERT_TRUE(load({"MOD 10 10 10", "{", "FSIZE 4", "X", "}", "HLP 10 10 10", "H¡"}).ok());
    ASSERT_NE(tc().CodeIndex(10, 10, 10), 0);
    // Loading a library that declares no templates leaves every key from the previous library at
    // 0.
    ASSERT_TRUE(load({"BRICKMODEL OTHER"}).ok());
    EXPECT_EQ(tc().CodeIndex(10, 10, 10), 0);
    EXPECT_EQ(tc().HelpIndex(10, 10, 10), 0);
    EXPECT_EQ(tc().FuncSizeTable(10, 10, 10), 0);
    resetToolchainState();
    // An empty file is a valid library. It leaves the start values in place, and its control code
    // equals the code of empty tables.
    ASSERT_TRUE(loadCompLib(write("empty.lib", QByteArray())).ok());
    EXPECT_EQ(tc().InstrCount, 0);
    EXPECT_EQ(tc().LibBrickModel, QStringLiteral("Desconocido"));
    EXPECT_EQ(computeLibControlCode(tc().CodeIndex, tc().FuncSizeTable),
              computeLibControlCode(KeyTable<int32_t>(), KeyTable<uint8_t>()));
}

// The default library file is written into the temporary folder. A missing library then falls back
// to it without a message: `CLibFile` is rewritten to the default path, and the reason is kept in
// `fallbackReason`.
TEST_F(Library, MissingLibraryFallsBackToTheDefaultSilently)
{
    write("Clib_K3Q5_USB0.LIB", crlfText({"BRICKMODEL DEFAULTLIB"}));
    tc().CLibFile = folder.file("missing.lib");
    EXPECT_TRUE(loadCompLib(tc().CLibFile).ok());
    EXPECT_EQ(tc().LibBrickModel, QStringLiteral("DEFAULTLIB"));
    EXPECT_EQ(tc().CLibFile, defaultLibPath());
    EXPECT_EQ(tc().loadedLibFile, defaultLibPath());
    EXPECT_EQ(tc().fallbackReason, common::systemReason(ENOENT));
    EXPECT_TRUE(msgs.shown.isEmpty());
    // The next load that opens what it asked for has no reason to give.
    EXPECT_TRUE(loadCompLib(defaultLibPath()).ok());
    EXPECT_TRUE(tc().fallbackReason.isEmpty());

    // With the default removed as well, the load fails. The error is returned to the caller rather
    // than shown.
    QFile::remove(defaultLibPath());
    const common::FileResult<void> loaded = loadCompLib(folder.file("missing.lib"));
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().title, QStringLiteral("Error"));
    EXPECT_EQ(loaded.error().text,
              QStringLiteral("No se puede abrir la Libreria de Compilacion: ") + folder.file("missing.lib"));
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// Far larger than a library can be: refused unread, as a library that cannot be opened,
// and the size is the reason given.
TEST_F(Library, ALibraryTooLargeToBeOneIsNotRead)
{
    write("Clib_K3Q5_USB0.LIB", crlfText({"BRICKMODEL DEFAULTLIB"}));
    const QString huge = folder.file("huge.lib");
    // Creates a file one byte over `kMaxLibraryBytes` that begins with a valid line, so only its
    // size can cause the refusal.
    ASSERT_TRUE(testing_support::sparseFile(huge, crlfText({"BRICKMODEL HUGE"}), kMaxLibraryBytes + 1));
    // The quoted sizes are `kMaxLibraryBytes` plus one and `kMaxLibraryBytes`.
    const QString tooLarge = QString::fromUtf8("El archivo es demasiado largo: tiene 4194305 bytes, mas de los 4194304 que puede tener.");
    // `loadCompLib` treats the oversized file like a missing one: it falls back to the default and
    // gives the size as the reason.
    EXPECT_TRUE(loadCompLib(huge).ok());
    EXPECT_EQ(tc().LibBrickModel, QStringLiteral("DEFAULTLIB"));
    EXPECT_EQ(tc().loadedLibFile, defaultLibPath());
    EXPECT_EQ(tc().fallbackReason, tooLarge);

    // Asked for by name alone, it is refused, with its file and its size.
    resetToolchainState();
    // `loadNamedCompLib` has no fallback. Its error text adds the reason after a CR LF, and the
    // state keeps its start values.
    const common::FileResult<void> named = loadNamedCompLib(huge);
    ASSERT_FALSE(named.ok());
    EXPECT_EQ(named.error().text, QStringLiteral("No se puede abrir la Libreria de Compilacion: ") + huge +
                                      QStringLiteral("\r\n") + tooLarge);
    EXPECT_TRUE(tc().loadedLibFile.isEmpty());
    EXPECT_EQ(tc().LibBrickModel, QStringLiteral("Desconocido"));

    // When the default library is also oversized, the fallback fails too, and the error names only
    // the requested file, without a reason.
    ASSERT_TRUE(testing_support::sparseFile(defaultLibPath(), crlfText({"BRICKMODEL HUGE"}), qint64(64) << 30));
    const common::FileResult<void> loaded = loadCompLib(huge);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().text, QStringLiteral("No se puede abrir la Libreria de Compilacion: ") + huge);
}

// Sets nonzero counters to show that opening a library resets the generator's counts, all except
// `OpenSubCount`.
TEST_F(Library, OpeningALibraryStartsTheGeneratorCountsAfresh)
{
    expandState().AutoLabelCount = 7;
    genState() = GenState{5, 1, 40, 2};
    ASSERT_TRUE(load({"BRICKMODEL ONE"}).ok());
    EXPECT_EQ(expandState().AutoLabelCount, 0);
    EXPECT_EQ(genState().GenBlockCount, 0);
    EXPECT_EQ(genState().GenFlags, 0);
    EXPECT_EQ(genState().GenCodeSize, 0);
    EXPECT_EQ(genState().OpenSubCount, 2); // the build resets it, not the loader
}

TEST_F(Library, TemplatesAndHelpAreReadFromTheBytesTheLastLoadRead)
{
    const QByteArray loaded = crlfText({"HLP 10 10 10", "Avanzar|los dos¡"});
    const QString first = write("first.lib", loaded);
    ASSERT_TRUE(loadCompLib(first).ok());
    // Changing `CLibFile` after a load does not change which bytes templates and help are read
    // from. `loadedLibFile` still names the file that was loaded.
    tc().CLibFile = folder.file("other.lib");
    EXPECT_EQ(tc().loadedLibFile, first);
    EXPECT_EQ(readLoadedLibrary(), loaded);
    const int32_t help = tc().HelpIndex(10, 10, 10);
    EXPECT_EQ(loadedHelpText(help), QStringLiteral("Avanzar\r\nlos dos"));

    // Changed on disk: nothing changes until the next load.
    write("first.lib", crlfText({"HLP 10 10 10", "Otra|cosa distinta¡"}));
    EXPECT_EQ(readLoadedLibrary(), loaded);
    EXPECT_EQ(loadedHelpText(help), QStringLiteral("Avanzar\r\nlos dos"));
    ASSERT_TRUE(loadCompLib(first).ok());
    EXPECT_EQ(loadedHelpText(tc().HelpIndex(10, 10, 10)), QStringLiteral("Otra\r\ncosa distinta"));

    // Nothing opened: no bytes, no help.
    EXPECT_FALSE(loadCompLib(folder.file("missing.lib")).ok());
    EXPECT_FALSE(readLoadedLibrary());
    EXPECT_EQ(loadedHelpText(help), QString());
}

TEST_F(Library, BrokenLibraryFailsAtItsLine)
{
    struct Case {
        const char *name;
        QString broken;
    };
    // Each broken line is placed third, after a comment line and a valid line. This shows that the
    // comment counts as a line, that lines before the failure are applied, and that BRICKMEM 99
    // after it is never read.
    const std::vector<Case> cases = {
        {"Type above 26", "MOD 27 10 10"},
        {"Subtype below 9", "HLP 10 8 10"},
        {"Variant missing", "MOD 10 10"},
        {"Variant not a number", "MOD 10 10 x"},
        {"FSIZE before any key", "FSIZE 3"},
        {"FSIZE beyond 32 bits", "FSIZE 1E12"},
        {"BRICKMEM beyond 16 bits", "BRICKMEM 40000"},
        {"decimal opcode beyond 32 bits", "SET A 1E10 ARGVOID"},
    };
    for (const Case &c : cases) {
        resetToolchainState();
        const common::FileResult<void> loaded = load({"; prueba", "BRICKMODEL BEFORE", c.broken, "BRICKMEM 99"});
        ASSERT_FALSE(loaded.ok()) << c.name;
        EXPECT_EQ(loaded.error().text, QStringLiteral("Libreria de Compilacion danada (%1), linea 3: %2")
                                           .arg(folder.file("test.lib"), c.broken))
            << c.name;
        EXPECT_EQ(tc().LibBrickModel, QStringLiteral("BEFORE")) << c.name;
        EXPECT_EQ(tc().LibBrickMem, 0) << c.name;
        EXPECT_FALSE(tc().LibOpen) << c.name;
    }

    resetToolchainState();
    QStringList many = {"BEGINSET"};
    for (int i = 0; i < kInstrEntries; ++i)
        many << QStringLiteral("SET I%1 %1 ARGVOID").arg(i);
    many << QStringLiteral("SET ONEMORE 1 ARGVOID");
    const common::FileResult<void> loaded = load(many);
    ASSERT_FALSE(loaded.ok());
    EXPECT_TRUE(loaded.error().text.endsWith(QStringLiteral(", linea %1: SET ONEMORE 1 ARGVOID").arg(kInstrEntries + 2)))
        << loaded.error().text.toStdString();
    EXPECT_EQ(tc().InstrCount, kInstrEntries);
}

TEST(ControlCode, Check)
{
    ScriptedMessages msgs;
    // Fills keys at both ends of the tables, including a help position, so the test can tell
    // tables that were kept from tables that were cleared.
    auto fill = [] {
        resetToolchainState();
        tc().CodeIndex.set(10, 10, 10, 1234);
        tc().CodeIndex.set(26, 26, 26, 99);
        tc().FuncSizeTable.set(10, 10, 10, 7);
        tc().HelpIndex.set(10, 10, 10, 55);
    };
    fill();
    const auto code = computeLibControlCode(tc().CodeIndex, tc().FuncSizeTable);
    ASSERT_TRUE(code);
    // The code is 16 characters in upper case. Because the check compares exactly, a lower-case
    // copy of the same code fails.
    EXPECT_EQ(code->size(), 16);
    EXPECT_EQ(*code, code->toUpper());

    struct Case {
        const char *name;
        std::function<void()> prepare;
        bool passes;
    };
    // The code depends on both template positions and sizes. Changing either one after the code is
    // declared makes the check fail, as does declaring no code at all.
    const std::vector<Case> cases = {
        {"matching code", [&] { tc().LibControlCode = *code; }, true},
        {"lower-case code", [&] { tc().LibControlCode = code->toLower(); }, false},
        {"size changed", [&] { tc().LibControlCode = *code; tc().FuncSizeTable.set(11, 11, 11, 1); }, false},
        {"position changed", [&] { tc().LibControlCode = *code; tc().CodeIndex.set(10, 10, 10, 1235); }, false},
        {"no code declared", [] {}, false},
        {"overflow", [&] {
             // Two positions of 0x7FFFFFFF are enough to make `computeLibControlCode` give no
             // code, as the check after the loop confirms, so the check fails.
             tc().CodeIndex.set(9, 9, 9, 0x7FFFFFFF);
             tc().CodeIndex.set(9, 9, 10, 0x7FFFFFFF);
             tc().LibControlCode = *code;
         }, false},
    };
    for (const Case &c : cases) {
        fill();
        c.prepare();
        EXPECT_EQ(CheckLibControlCode(), c.passes) << c.name;
        // A passing check leaves every table as filled. A failing one clears all three tables,
        // including the unrelated help position and the key 26 26 26.
        const bool kept = tc().CodeIndex(10, 10, 10) != 0 && tc().HelpIndex(10, 10, 10) == 55 &&
                          tc().FuncSizeTable(10, 10, 10) == 7;
        const bool cleared = tc().CodeIndex(10, 10, 10) == 0 && tc().HelpIndex(10, 10, 10) == 0 &&
                             tc().FuncSizeTable(10, 10, 10) == 0 && tc().CodeIndex(26, 26, 26) == 0;
        EXPECT_TRUE(c.passes ? kept : cleared) << c.name;
    }
    fill();
    tc().CodeIndex.set(9, 9, 9, 0x7FFFFFFF);
    tc().CodeIndex.set(9, 9, 10, 0x7FFFFFFF);
    EXPECT_FALSE(computeLibControlCode(tc().CodeIndex, tc().FuncSizeTable));
    EXPECT_TRUE(msgs.shown.isEmpty()); // the frame shows the failure, not the check
}

TEST(ShippedLibrary, LoadsWithoutAMessageAndPassesTheCheck)
{
    ScriptedMessages msgs;
    // `TARVOK_RESOURCES` is the resource folder set for the build. This test loads the library as
    // shipped.
    const QString path = QDir(QStringLiteral(TARVOK_RESOURCES)).filePath(QStringLiteral("Clib_K3Q5_USB0.LIB"));
    const auto bytes = common::readWholeFile(path);
    ASSERT_TRUE(bytes);
    // Windows-1252 with CR LF on every line.
    EXPECT_TRUE(bytes->endsWith("\r\n"));
    // Both counts equal the number of CR LF pairs, so no lone CR or lone LF appears anywhere in
    // the file.
    EXPECT_EQ(bytes->count("\n"), bytes->count("\r\n"));
    EXPECT_EQ(bytes->count("\r"), bytes->count("\r\n"));
    EXPECT_TRUE(loadCompLib(path).ok());
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(tc().LibBrickModel, QStringLiteral("K3Q5"));
    EXPECT_EQ(tc().LibBrickMem, 255);
    EXPECT_FALSE(tc().LibSetVersion.isEmpty());
    EXPECT_FALSE(tc().LibVersion.isEmpty());
    EXPECT_GT(tc().InstrCount, 0);
    // The start block: template, size and a help text that ends at its mark.
    for (int variant : {10, 11}) {
        EXPECT_NE(tc().CodeIndex(17, 10, variant), 0) << variant;
        EXPECT_GT(tc().FuncSizeTable(17, 10, variant), 0) << variant;
        const int32_t help = tc().HelpIndex(17, 10, variant);
        ASSERT_NE(help, 0) << variant;
        const QString text = helpTextAt(*bytes, help);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Inicio de programa"))) << variant;
        EXPECT_LT(bytes->indexOf('\xA1', help - 1), bytes->size() - 1) << variant;
    }
    EXPECT_TRUE(CheckLibControlCode());
}

TEST(ShippedLibrary, InstructionSetCoversEveryArgumentTypeAndDecodes)
{
    ScriptedMessages msgs;
    ASSERT_TRUE(loadCompLib(QDir(QStringLiteral(TARVOK_RESOURCES)).filePath(QStringLiteral("Clib_K3Q5_USB0.LIB"))).ok());
    // Lists the argument types the shipped set must cover, each at least once, as checked after
    // the loop.
    const std::vector<uint8_t> types = {ARGVOID, ARGTWOBYTESVOID, ARGADDR, ARGINVARADDREEP, ARGINVARADDRRAM, ARGINVAR,
                                        ARGOUTVAR, ARGTWOVARS, ARGBIT, ARGINCST, ARGOUTCST, ARGINVAROUTCST, ARGQUADCST,
                                        ARGINVARADDR, ARG6BITCST, ARGTWOBYTESADDR, ARGTWOVARCST, ARGTWOINVARADDR,
                                        ARGDBLCODEVOID, ARGDBLCODEADDR, ARGDBLCODECST, ARGDBLCODEVAR, ARGMTIME};
    // One-byte forms: the low five bits name the instruction; where a field shares the
    // byte, the whole group of eight belongs to that instruction.
    const std::vector<uint8_t> fieldInByte = {ARGINVARADDREEP, ARGINVARADDRRAM, ARGINVAR,
                                              ARGINCST, ARGINVAROUTCST, ARGINVARADDR};
    const std::vector<uint8_t> wholeByte = {ARGVOID, ARGADDR, ARGOUTCST, ARGQUADCST};
    auto in = [](const std::vector<uint8_t> &list, uint8_t t) { return std::find(list.begin(), list.end(), t) != list.end(); };
    std::set<uint8_t> groups, firstBytes, secondBytes;
    std::set<QString> names;
    std::set<uint8_t> covered;
    for (int i = 0; i < tc().InstrCount; ++i) {
        const InstrDef &d = tc().InstrSet[i];
        const std::string name = d.Name.toStdString();
        EXPECT_EQ(d.Name, d.Name.toUpper()) << name;
        EXPECT_TRUE(names.insert(d.Name).second) << name;
        covered.insert(d.ArgType);
        // Single-byte forms that carry a field keep their opcode in the low five bits. Each group
        // is claimed once, and the low two bits are never both clear.
        if (in(fieldInByte, d.ArgType)) {
            EXPECT_LE(d.Opcode, 0x1F) << name;
            EXPECT_NE(d.Opcode & 3, 0) << name;
            EXPECT_TRUE(groups.insert(uint8_t(d.Opcode)).second) << name;
        } else if (in(wholeByte, d.ArgType)) {
            EXPECT_LE(d.Opcode, 0xFF) << name;
            EXPECT_NE(d.Opcode & 3, 0) << name;
            EXPECT_TRUE(firstBytes.insert(uint8_t(d.Opcode)).second) << name;
        } else if (d.ArgType == ARGMTIME) {
            continue; // its second byte is 80 hex. or more
        } else {
            // Two-byte codes carry their identifying second byte in the opcode's low byte, while
            // the other types use the whole opcode. Either way, this byte must stay below 0x80 and
            // be unique.
            const int second = d.ArgType >= ARGDBLCODEVOID && d.ArgType <= ARGDBLCODEVAR ? d.Opcode & 255 : d.Opcode;
            EXPECT_LT(second, 0x80) << name;
            EXPECT_TRUE(secondBytes.insert(uint8_t(second)).second) << name;
            if (d.ArgType >= ARGDBLCODEVOID) {
                EXPECT_EQ((d.Opcode >> 8) & 0xE3, 0) << name; // a field byte: variable bits and low bits clear
            }
        }
    }
    // A whole-byte opcode must not fall into a group already taken by a field form. Its low five
    // bits are compared with those groups.
    for (uint8_t b : firstBytes)
        EXPECT_EQ(groups.count(b & 0x1F), 0u) << int(b);
    for (uint8_t t : types)
        EXPECT_EQ(covered.count(t), 1u) << int(t);
    EXPECT_TRUE(msgs.shown.isEmpty());

    // Every instruction assembles without a message to its type's size.
    const std::map<int, QString> operands = {
        {ARGADDR, "1"}, {ARGINVARADDREEP, "1,1"}, {ARGINVARADDRRAM, "1,1"}, {ARGINVAR, "1"}, {ARGOUTVAR, "1"},
        {ARGTWOVARS, "1,2"}, {ARGBIT, "1,2"}, {ARGINCST, "1"}, {ARGOUTCST, "1"}, {ARGINVAROUTCST, "1, 1"},
        {ARGQUADCST, "1,2,3,4"}, {ARGINVARADDR, "1,1"}, {ARG6BITCST, "1"}, {ARGTWOBYTESADDR, "1"},
        {ARGTWOVARCST, "1,1"}, {ARGTWOINVARADDR, "1,1"}, {ARGDBLCODEADDR, "1"}, {ARGDBLCODECST, "1"},
        {ARGDBLCODEVAR, "1"}, {ARGMTIME, "AVANZAR,SEGUNDOS,1"}};
    QByteArray source;
    int size = 0;
    for (int i = 0; i < tc().InstrCount; ++i) {
        const InstrDef &d = tc().InstrSet[i];
        const auto op = operands.find(d.ArgType);
        // Builds one indented source line per instruction and adds up the size the assembler
        // should give it.
        source += common::toAnsi("    " + d.Name + " " + (op == operands.end() ? QString() : op->second) + "\r\n");
        size += ArgTypeSize(d.ArgType);
    }
    // After both passes, with no message, the program counter must equal the sum of `ArgTypeSize`
    // over the set.
    assembleSource(source + "    END\r\n");
    EXPECT_EQ(tc().CompiMessages.toStdString(), "");
    EXPECT_EQ(tc().CompiPass, 2);
    EXPECT_EQ(tc().ProgCounter, size);
}
