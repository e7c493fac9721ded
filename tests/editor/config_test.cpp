/*
 * Checks how Config.txt is read and written, and the texts shown in the editor frame. parseConfig
 * turns raw bytes plus start values into a ConfigReading. serializeConfig turns an AppConfig back
 * into bytes. StoreConfig writes ed().Config to ed().ConfigFile. The StoreConfig tests create a
 * TempProgramFolder and call resetEditorState() before touching ed(), so that configFilePath()
 * points into the temporary folder.
 */
#include "editor/config.h"
#include "editor/frametexts.h"
#include "editor/model.h"
#include "program/panels.h"

#include "common/textfile.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

using namespace editor;
using namespace program;

namespace {

AppConfig startValues()
{
    AppConfig c;
    c.CLibFile = QStringLiteral("/prog/Clib_K3Q5_USB0.LIB");
    return c;
}

// One row of the table holds the input bytes, the expected useDefaults flag and each expected
// field after parsing.
struct ConfigCase {
    const char *name;
    QByteArray bytes;
    bool useDefaults;
    int comInUse;
    bool showEmptyIcons;
    bool storeScrFile;
    bool fullMode;
    int dontShows;
    QString libFile;
};

} // namespace

TEST(ConfigFile, ReadingRulesAndFaults)
{
    const QString start = startValues().CLibFile;
    // The garbage row gives its length, 12, because its bytes contain a zero that would end a
    // plain C string. It has only six lines, so the library path stays at start.
    const QString lib = QStringLiteral("/x/Mi.LIB");
    // clang-format off
    const ConfigCase cases[] = {
        {"empty file", "", true, 1, true, false, false, 0, start},
        {"two bytes", "1\r", true, 1, true, false, false, 0, start},
        {"first byte 0 resets all", "0\r\n4\r\n0\r\n1\r\n1\r\n3\r\n/x/Mi.LIB\r\n\r\n", true, 1, true, false, false, 0, start},
        {"every line", "1\r\n3\r\n0\r\n1\r\n1\r\n2\r\n/x/Mi.LIB\r\n\r\n", false, 3, false, true, true, 2, lib},
        {"any first byte but 0 reads", "x\r\n3\r\n1\r\n0\r\n0\r\n0\r\n/x/Mi.LIB\r\n", false, 3, true, false, false, 0, lib},
        {"only line 2's first digit", "1\r\n12\r\n1\r\n0\r\n0\r\n0\r\n/x/Mi.LIB\r\n", false, 1, true, false, false, 0, lib},
        {"non-digits and empty lines read 0", "1\r\nA\r\n\r\n2\r\nx\r\n\r\n\r\n", false, 0, false, false, false, 0, ""},
        {"line 6 rounds half to even", "1\r\n1\r\n1\r\n0\r\n0\r\n2.5\r\n/x/Mi.LIB\r\n", false, 1, true, false, false, 2, lib},
        {"line 6 3.5", "1\r\n1\r\n1\r\n0\r\n0\r\n3.5\r\n/x/Mi.LIB\r\n", false, 1, true, false, false, 4, lib},
        {"line 6 leading blank and trailing text", "1\r\n1\r\n1\r\n0\r\n0\r\n 3abc\r\n/x/Mi.LIB\r\n", false, 1, true, false, false, 3, lib},
        {"line 6 beyond 16 bits reads 0", "1\r\n1\r\n1\r\n0\r\n1\r\n40000\r\n/x/Mi.LIB\r\n", false, 1, true, false, true, 0, lib},
        {"line 6 huge exponent reads 0", "1\r\n1\r\n1\r\n0\r\n0\r\n1e300\r\n/x/Mi.LIB\r\n", false, 1, true, false, false, 0, lib},
        {"line 6 lowest 16-bit value", "1\r\n1\r\n1\r\n0\r\n0\r\n-32768\r\n/x/Mi.LIB\r\n", false, 1, true, false, false, -32768, lib},
        {"line feeds only", "1\n2\n0\n1\n1\n3\n/x/Mi.LIB\n", false, 2, false, true, true, 3, lib},
        {"no end on the last line", "1\r\n2\r\n0\r\n1\r\n1\r\n3\r\n/x/Mi.LIB", false, 2, false, true, true, 3, lib},
        {"carriage returns only", "1\r3\r0\r1\r1\r2\r/x/Mi.LIB\r\r", false, 3, false, true, true, 2, lib},
        {"carriage returns only, no end on the last line", "1\r3\r0\r1\r1\r2\r/x/Mi.LIB", false, 3, false, true, true, 2, lib},
        {"every line end in one file", "1\r3\n0\r\n1\r1\n2\r\n/x/Mi.LIB\r", false, 3, false, true, true, 2, lib},
        {"a lone CR ends a line too", "1\r\n1\r\n1\r\n0\r\n0\r\n1\rjunk\r\n/x/Mi.LIB\r\n", false, 1, true, false, false, 1, "junk"},
        {"short file keeps the rest", "1\r\n4\r\n0\r\n", false, 4, false, false, false, 0, start},
        {"only line 1", "1\r\n", false, 1, true, false, false, 0, start},
        {"garbage", QByteArray("\xff\x00\x01\n\x80\x81\n\n\n\n\xfe\xfe", 12), false, 0, false, false, false, 0, start},
    };
    // clang-format on
    for (const ConfigCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row parses from fresh start values, so no row depends on another.
        const ConfigReading r = parseConfig(c.bytes, startValues());
        EXPECT_EQ(r.useDefaults, c.useDefaults);
        EXPECT_EQ(r.config.ComInUse, c.comInUse);
        EXPECT_EQ(r.config.ShowEmptyIcons, c.showEmptyIcons);
        EXPECT_EQ(r.config.StoreScrFile, c.storeScrFile);
        EXPECT_EQ(r.config.FullMode, c.fullMode);
        EXPECT_EQ(r.config.DontShows, c.dontShows);
        EXPECT_EQ(r.config.CLibFile, c.libFile);
    }
}

TEST(ConfigFile, LibraryPathKeepsItsAnsiBytes)
{
    // The literal is split after \xed so that the hex escape does not swallow the following 'a'.
    // The single byte 0xED must read as í and serialize back to that same byte, not to UTF-8.
    const QByteArray bytes("1\r\n1\r\n1\r\n0\r\n0\r\n0\r\nC:\\Programas\\Librer\xed" "a.LIB\r\n\r\n");
    const ConfigReading r = parseConfig(bytes, startValues());
    EXPECT_EQ(r.config.CLibFile, QString::fromUtf8("C:\\Programas\\Librería.LIB"));
    EXPECT_EQ(serializeConfig(r.config), bytes);
}

TEST(ConfigFile, WritesTheSevenLinesAndAnEmptyEighth)
{
    AppConfig c;
    c.CLibFile = QStringLiteral("/prog/Clib_K3Q5_USB0.LIB");
    EXPECT_EQ(serializeConfig(c), QByteArray("1\r\n1\r\n1\r\n0\r\n0\r\n0\r\n/prog/Clib_K3Q5_USB0.LIB\r\n\r\n"));
    c.ComInUse = 4;
    c.ShowEmptyIcons = false;
    c.StoreScrFile = true;
    c.FullMode = true;
    c.DontShows = -3;
    EXPECT_EQ(serializeConfig(c), QByteArray("1\r\n4\r\n0\r\n1\r\n1\r\n-3\r\n/prog/Clib_K3Q5_USB0.LIB\r\n\r\n"));
}

TEST(ConfigFile, StoreConfigReplacesTheWholeFile)
{
    testing_support::TempProgramFolder folder;
    resetEditorState();
    ed().ConfigFile = configFilePath();
    // The 500-byte file is longer than the new content, so the check proves that no tail of the
    // old bytes is left behind.
    ASSERT_TRUE(common::writeWholeFile(ed().ConfigFile, QByteArray(500, 'x')).ok());
    ed().Config.CLibFile = defaultLibraryPath();
    ed().Config.DontShows = 2;
    ASSERT_TRUE(StoreConfig().ok());
    EXPECT_EQ(common::readWholeFile(folder.file(QStringLiteral("Config.txt"))),
              serializeConfig(ed().Config));

    // A full disk keeps the older file byte for byte.
    const QByteArray older = serializeConfig(ed().Config);
    ed().Config.CLibFile = QStringLiteral("/otra/carpeta/Otra.LIB");
    // The lambda limits the FileSizeLimit of 10 bytes to this one StoreConfig call, so the
    // read-back below runs without the limit.
    const common::FileResult<void> full = [] {
        testing_support::FileSizeLimit limit(10);
        return StoreConfig();
    }();
    ASSERT_FALSE(full.ok());
    EXPECT_FALSE(full.error().text.isEmpty());
    EXPECT_EQ(common::readWholeFile(ed().ConfigFile), older);

    ed().ConfigFile = folder.file(QStringLiteral("no/such/folder/Config.txt"));
    const common::FileResult<void> stored = StoreConfig();
    ASSERT_FALSE(stored.ok());
    EXPECT_FALSE(stored.error().text.isEmpty());
}

// Lines that say what Config.txt would say are left as they are, whatever their line
// ends and whatever follows the seventh, which nothing reads; a line that says
// something else brings the whole file.
TEST(ConfigFile, StoreConfigWritesOnlyOtherLines)
{
    testing_support::TempProgramFolder folder;
    resetEditorState();
    ed().ConfigFile = configFilePath();
    ed().Config.CLibFile = QStringLiteral("/x/Mi.LIB");
    ed().Config.DontShows = 2;
    // lines holds the exact bytes StoreConfig writes whenever it writes. Each row seeds the file
    // with held and expects either held untouched or lines.
    const QByteArray lines = serializeConfig(ed().Config);
    struct Case {
        const char *name;
        QByteArray held;
        bool written;
    };
    const Case cases[] = {
        {"the same bytes", lines, false},
        {"carriage returns only", QByteArray(lines).replace("\r\n", "\r"), false},
        {"line feeds only", QByteArray(lines).replace("\r\n", "\n"), false},
        {"no empty eighth line", lines.chopped(2), false},
        {"more empty lines at the end", lines + "\r\n\r\n", false},
        {"notes after the seventh line", lines + "notas\r\n", false},
        {"another library", QByteArray(lines).replace("/x/Mi.LIB", "/x/Otra.LIB"), true},
        {"a line short", QByteArray(lines).replace("/x/Mi.LIB\r\n", ""), true},
        {"an empty line between", QByteArray(lines).replace("\r\n2\r\n", "\r\n\r\n2\r\n"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(common::writeWholeFile(ed().ConfigFile, c.held).ok());
        ASSERT_TRUE(StoreConfig().ok());
        EXPECT_EQ(common::readWholeFile(ed().ConfigFile), c.written ? lines : c.held);
    }
    // An empty library line is a line: a file without it is completed.
    ed().Config.CLibFile.clear();
    // With an empty library, the serialized bytes end in three CR LF pairs. Chopping four bytes
    // removes the empty seventh and eighth lines and leaves six.
    const QByteArray sixLines = serializeConfig(ed().Config).chopped(4);
    ASSERT_TRUE(common::writeWholeFile(ed().ConfigFile, sixLines).ok());
    ASSERT_TRUE(StoreConfig().ok());
    EXPECT_EQ(common::readWholeFile(ed().ConfigFile), serializeConfig(ed().Config));
}

// From these rows, kDontShowWelcome is the bit of value 1 and kDontShowMonitorWarning the bit of
// value 2. Setting either bit leaves the others alone. Clearing the monitor warning keeps bit 15
// (0x8002 gives 0x8000).
TEST(ConfigFile, DontShowBits)
{
    struct Case { int16_t before; int16_t bit; bool on; int16_t after; };
    const Case cases[] = {
        {0, kDontShowWelcome, true, 1},
        {2, kDontShowWelcome, true, 3},
        {3, kDontShowWelcome, false, 2},
        // Clearing the welcome bit has always dropped bit 15 too.
        {static_cast<int16_t>(0x8001), kDontShowWelcome, false, 0},
        {3, kDontShowMonitorWarning, false, 1},
        {static_cast<int16_t>(0x8002), kDontShowMonitorWarning, false, static_cast<int16_t>(0x8000)},
        {1, kDontShowMonitorWarning, true, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(withDontShow(c.before, c.bit, c.on), c.after) << c.before << " " << c.bit << " " << c.on;
}

TEST(FrameTexts, Panels)
{
    EXPECT_EQ(libraryPanelText(QStringLiteral("K3Q5")), QStringLiteral("Libreria: K3Q5"));
    EXPECT_EQ(program::memoryPanelText({}, 0, 255), QStringLiteral("Memoria: 0/255"));
    EXPECT_EQ(program::memoryPanelText({}, 0, 0), QStringLiteral("Memoria: 0/???"));
    EXPECT_EQ(program::memoryPanelText({}, 0, -1), QStringLiteral("Memoria: 0/-1"));
    EXPECT_EQ(resizeFailureText(QStringLiteral("/p/Config.txt"), 53, QStringLiteral("No existe")),
              QStringLiteral("Resize: /p/Config.txt - 53 No existe"));
}

TEST(FrameTexts, AboutBannerHasFiveExactLines)
{
    const QString banner = aboutBanner(QStringLiteral("VM2"), QStringLiteral("L1.3"), QStringLiteral("89ABCDEF80000001"));
    // Splitting on CR LF gives six parts because the final CR LF leaves an empty last part. Empty
    // arguments still produce each label, with nothing after it.
    const QStringList lines = banner.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 6); // five lines, each ended by CR LF
    EXPECT_EQ(lines[0], QStringLiteral("vorim Skemtor 1.158 "));
    EXPECT_FALSE(lines[1].isEmpty());
    EXPECT_EQ(lines[2], QStringLiteral("Maquina Virtual : VM2"));
    EXPECT_EQ(lines[3], QStringLiteral("Version Libreria: L1.3"));
    EXPECT_EQ(lines[4], QStringLiteral("Codigo Control  : 89ABCDEF80000001"));
    EXPECT_EQ(lines[5], QString());
    EXPECT_TRUE(aboutBanner({}, {}, {}).endsWith(QStringLiteral("Codigo Control  : \r\n")));
}
