// The example programs that ship beside the application: the files under
// resources/examples/ are the ones built here (TARVOK_UPDATE_EXAMPLES=1 writes them
// anew), every example the shipped list names opens, builds with the shipped library
// without a message and fits the brick's memory, and every tone they store is one the
// brick plays as written.
#include "blockkinds.h"
#include "exampleprograms.h"

#include "toolchain/assembler.h"
#include "toolchain/generator.h"
#include "toolchain/library.h"
#include "toolchain/sourcegen.h"
#include "toolchain/state.h"

#include "common/services.h"
#include "common/textfile.h"
#include "editor/examples.h"
#include "editor/programfile.h"
#include "program/program.h"
#include "program/tone.h"
#include "support/fakes.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace testing_support;

namespace {

QString shipped(const QString &name) { return QDir(QStringLiteral(TARVOK_RESOURCES "/examples")).filePath(name); }

void loadShippedLibrary()
{
    toolchain::resetToolchainState();
    ASSERT_TRUE(toolchain::loadCompLib(QDir(QStringLiteral(TARVOK_RESOURCES)).filePath(QStringLiteral("Clib_K3Q5_USB0.LIB"))).ok());
    describeWithLoadedLibrary();
}

void checkFile(const QString &name, const QByteArray &bytes)
{
    if (qEnvironmentVariableIntValue("TARVOK_UPDATE_EXAMPLES") == 1) {
        QDir().mkpath(shipped(QString()));
        EXPECT_TRUE(common::writeWholeFile(shipped(name), bytes).ok()) << name.toStdString();
        return;
    }
    EXPECT_EQ(common::readWholeFile(shipped(name)).value_or("(missing)"), bytes) << name.toStdString();
}

using ToneBytes = std::array<uint8_t, 4>;

// Whether some tone that the encoder accepts (any frequency the dialogs take, any
// volume, any duration) gives these four payload bytes. A refused one leaves a count
// at 1 and plays another pitch.
bool isAcceptedTone(const ToneBytes &code)
{
    // Every accepted high and low count, with the frequencies and volumes that give it.
    static const std::map<std::pair<int, int>, std::vector<std::pair<int16_t, int16_t>>> counts = [] {
        std::map<std::pair<int, int>, std::vector<std::pair<int16_t, int16_t>>> out;
        for (int16_t hz = 100; hz <= 9999; ++hz)
            for (int16_t volume = 0; volume <= 32; ++volume) {
                program::ToneTicks t;
                int16_t f = hz, v = volume, ms = 0;
                if (program::EncodeToneTicks(t, f, v, ms) == 0)
                    out[{t.HighTicks, t.LowTicks}].push_back({hz, volume});
            }
        return out;
    }();
    const auto found = counts.find({code[2], code[3]});
    if (found == counts.end())
        return false;
    const int periods = 256 * code[0] + code[1];
    for (const auto &[hz, volume] : found->second) {
        // The durations that give about this many periods at this frequency.
        const int around = periods * 1000 / hz;
        for (int ms = std::max(0, around - 2); ms <= std::min(32767, around + 1000 / hz + 2); ++ms) {
            program::ToneTicks t;
            int16_t f = hz, v = volume, d = int16_t(ms);
            if (program::EncodeToneTicks(t, f, v, d) == 0 && program::ToneCode(t) == code)
                return true;
        }
    }
    return false;
}

} // namespace

TEST(ExamplePrograms, ShippedFilesAreTheOnesBuiltFromTheBlocks)
{
    loadShippedLibrary();
    checkFile(QString::fromLatin1(editor::kExampleListFile), exampleListBytes());
    for (const ExampleProgram &e : examplePrograms()) {
        checkFile(QString::fromLatin1(e.file), exampleProgramBytes(e));
        checkFile(exampleHelpFile(e), exampleHelpBytes(e));
    }
}

TEST(ExamplePrograms, EveryListedExampleOpensAndBuildsWithinTheMemory)
{
    loadShippedLibrary();
    // The program folder the application runs from: the list, programs and help beside it.
    common::setProgramFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin"));
    const editor::ExampleList list = editor::readExampleList();
    EXPECT_FALSE(list.stoppedAt.has_value());
    for (const editor::ExampleMenuDef &m : editor::exampleMenus())
        EXPECT_GE(list.counts[m.list], m.list == 9 ? 8 : 3) << m.menu;
    int seen = 0;
    for (int l = 0; l < editor::kExampleLists; ++l)
        for (int i = 0; i < list.counts[l]; ++i) {
            ++seen;
            const QString file = list.ExampleFiles[l][i];
            SCOPED_TRACE(file.toStdString());
            EXPECT_TRUE(editor::opensExample(file) && editor::isPlainExampleName(file));
            EXPECT_TRUE(editor::namesHelp(list.ExampleHelps[l][i]));
            EXPECT_TRUE(editor::readHelpText(list.ExampleHelps[l][i]));
            const auto image = editor::readProgramFile(common::programFile(file));
            ASSERT_TRUE(image) << image.error().text.toStdString();
            // The model as Abrir leaves it: the records with their sheets' lengths.
            ASSERT_TRUE(editor::OpenProgram(file));
            toolchain::SourceGenerator &gen = toolchain::grafoGenerator();
            gen.resetOpenSubCount();
            const QByteArray source = toolchain::generateProgramSource(gen, *toolchain::readLoadedLibrary());
            EXPECT_EQ(gen.openSubCount(), 0);
            toolchain::assembleSource(source);
            EXPECT_EQ(toolchain::tc().CompiMessages.toStdString(), "");
            EXPECT_TRUE(toolchain::tc().CompiDone);
            EXPECT_GE(toolchain::tc().ProgCounter, 2);
            EXPECT_LE(toolchain::tc().ProgCounter, toolchain::tc().LibBrickMem);
        }
    EXPECT_EQ(seen, int(examplePrograms().size()));
}

// A tone the brick's timer cannot hold plays far off its note (262 Hz at volume 20
// sounds near 833 Hz): no shipped example stores one, in a tone block or a melody.
TEST(ExamplePrograms, EveryStoredToneIsOneTheBrickPlaysAsWritten)
{
    loadShippedLibrary();
    common::setProgramFolder(shipped(QString()));
    int tones = 0;
    for (const ExampleProgram &e : examplePrograms()) {
        ASSERT_TRUE(editor::OpenProgram(QString::fromLatin1(e.file))) << e.file;
        for (int sheet = 0; sheet < program::kSheets; ++sheet)
            for (int pos = 0; pos < program::sheetLength(sheet); ++pos) {
                const program::GrafoRecord &r = program::sheetRecord(sheet, pos);
                if (!r.is(program::Salidas, 12) || (r.Variant != 11 && r.Variant != 14))
                    continue;
                const int notes = r.Variant == 11 ? 1 : r.Arg1;
                for (int n = 0; n < notes; ++n) {
                    ToneBytes code;
                    for (int i = 0; i < 4; ++i)
                        code[size_t(i)] = r.Payload[size_t(4 * n + i)];
                    EXPECT_TRUE(isAcceptedTone(code)) << e.file << ", sheet " << sheet << ", block " << pos
                                                      << ", note " << n + 1;
                    ++tones;
                }
            }
    }
    EXPECT_GT(tones, 0);
}

// What a user reads names each thing one way: the examples' help and the blocks' help
// ("Ayuda Rapida") say "sensor de tacto" and "solo" as the manual does, and an example's
// menu caption is its help's title, accents and all.
TEST(ExamplePrograms, TheirTextsAndTheBlocksHelpNameEachThingOneWay)
{
    loadShippedLibrary();
    QStringList texts;
    for (const toolchain::TemplateKey key : blockKinds())
        texts << toolchain::loadedHelpText(toolchain::tc().HelpIndex(key));
    for (const ExampleProgram &e : examplePrograms()) {
        const QString help = QString::fromUtf8(e.help);
        EXPECT_EQ(std::string(e.caption), help.section(u'\n', 0, 0).toStdString()) << e.file;
        texts << help;
    }
    for (const QString &text : texts)
        for (const char *other : {"táctil", "tactil", "sólo"})
            EXPECT_FALSE(text.contains(QString::fromUtf8(other), Qt::CaseInsensitive)) << text.toStdString();
}

// The builder refuses what the encoder refuses, so that no example can store it again.
TEST(ExamplePrograms, TheBuilderRefusesAToneTheBrickCannotPlay)
{
    loadShippedLibrary();
    EXPECT_THROW(commit::tone(262, 250, 20), std::invalid_argument);
    EXPECT_THROW(commit::melody({{440, 250, 20}, {262, 250, 20}}), std::invalid_argument);
    // A long tone at a high frequency does not fit either.
    EXPECT_THROW(commit::tone(9999, 20000, 32), std::invalid_argument);
    EXPECT_NO_THROW(commit::tone(262, 250, 32));
    EXPECT_NO_THROW(commit::melody({{440, 250, 20}, {262, 250, 32}}));
}
