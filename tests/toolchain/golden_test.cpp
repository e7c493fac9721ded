// Small programs that together use every block kind, generated and assembled with
// the shipped library: their source and image are checked in beside them, so a
// change to the generator, the assembler or the library shows as a diff.
// TARVOK_UPDATE_GOLDEN=1 writes the files anew instead of comparing.
#include "blockkinds.h"
#include "goldenprograms.h"

#include "toolchain/assembler.h"
#include "toolchain/generator.h"
#include "toolchain/library.h"
#include "toolchain/sourcegen.h"

#include "common/services.h"
#include "common/textfile.h"
#include "editor/programfile.h"
#include "program/panels.h"
#include "program/program.h"
#include "support/fakes.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>

using namespace toolchain;
using program::GrafoRecord;

namespace {

GrafoRecord rec(int t, int s, int v, const char *text = "", int16_t arg1 = 0)
{
    GrafoRecord r;
    r.Type = uint8_t(t);
    r.Subtype = uint8_t(s);
    r.Variant = uint8_t(v);
    r.Text = QString::fromUtf8(text);
    r.Arg1 = arg1;
    return r;
}

GrafoRecord start() { return rec(17, 10, 10, "Inicio"); }

QString fixturePath(const QString &name) { return testing_support::fixture(QStringLiteral("toolchain/golden/") + name); }

QByteArray hexImage()
{
    QByteArray out;
    for (int i = 0; i < tc().ProgCounter; ++i) {
        out += QByteArray::number(tc().ProgBytes[i], 16).rightJustified(2, '0').toUpper();
        out += (i % 16 == 15 || i + 1 == tc().ProgCounter) ? "\r\n" : " ";
    }
    return out;
}

void loadShippedLibrary()
{
    resetToolchainState();
    ASSERT_TRUE(loadCompLib(QDir(QStringLiteral(TARVOK_RESOURCES)).filePath(QStringLiteral("Clib_K3Q5_USB0.LIB"))).ok());
    testing_support::describeWithLoadedLibrary();
}

// Generates and assembles the program in the model, then compares (or, with
// TARVOK_UPDATE_GOLDEN=1, writes) its source and image. Returns the source.
QByteArray checkGolden(const QString &name)
{
    SourceGenerator &gen = grafoGenerator();
    gen.resetOpenSubCount();
    const QByteArray source = generateProgramSource(gen, *readLoadedLibrary());
    EXPECT_EQ(gen.openSubCount(), 0);
    assembleSource(source);
    EXPECT_EQ(tc().CompiMessages.toStdString(), "");
    EXPECT_TRUE(tc().CompiDone);
    const QByteArray image = hexImage();
    if (qEnvironmentVariableIntValue("TARVOK_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(fixturePath(QString()));
        EXPECT_TRUE(common::writeWholeFile(fixturePath(name + ".src"), source).ok());
        EXPECT_TRUE(common::writeWholeFile(fixturePath(name + ".hex"), image).ok());
        return source;
    }
    EXPECT_EQ(source.toStdString(), common::readWholeFile(fixturePath(name + ".src")).value_or("").toStdString());
    EXPECT_EQ(image.toStdString(), common::readWholeFile(fixturePath(name + ".hex")).value_or("").toStdString());
    return source;
}

// Builds the program on sheets 0 and 1 with the shipped library: the messages and the image.
std::pair<std::string, std::string> build(const std::vector<GrafoRecord> &main, const std::vector<GrafoRecord> &sub = {})
{
    program::resetProgramState();
    resetGenState();
    resetExpandState();
    for (size_t i = 0; i < main.size(); ++i)
        program::prog().ProgGrafos[i] = main[i];
    for (size_t i = 0; i < sub.size(); ++i)
        program::prog().SubGrafos[1][i] = sub[i];
    SourceGenerator &gen = grafoGenerator();
    gen.resetOpenSubCount();
    assembleSource(generateProgramSource(gen, *readLoadedLibrary()));
    QStringList bytes;
    for (int i = 0; i < tc().ProgCounter; ++i)
        bytes << QString::number(tc().ProgBytes[i], 16).rightJustified(2, u'0').toUpper();
    return {tc().CompiMessages.toStdString(), bytes.join(u' ').toStdString()};
}


} // namespace

TEST(GoldenPrograms, SourceAndImageAsCheckedIn)
{
    testing_support::ScriptedMessages msgs;
    loadShippedLibrary();
    std::set<std::tuple<int, int, int>> used;
    for (const testing_support::GoldenProgram &program : testing_support::goldenPrograms()) {
        SCOPED_TRACE(program.name);
        program::resetPanels();
        resetGenState();
        resetExpandState();
        const testing_support::Sheets sheets = testing_support::loadGoldenProgram(program);
        for (const auto &sheet : sheets)
            for (const GrafoRecord &r : sheet.second)
                used.insert({r.Type, r.Subtype, r.Variant});
        const QByteArray source = checkGolden(QString::fromLatin1(program.name));
        // Only the block kept without a template stands in with DEFAULT.
        EXPECT_EQ(source.count(";No Code for"), std::string(program.name) == "saltos" ? 1 : 0);
        EXPECT_LE(tc().ProgCounter, tc().LibBrickMem);
    }
    for (const TemplateKey k : testing_support::blockKinds())
        EXPECT_EQ(used.count({k.Type, k.Subtype, k.Variant}), 1u) << k.Type << " " << k.Subtype << " " << k.Variant;
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// The program file of the program-file tests, opened as Abrir opens it: its source is
// also what libtool generate prints. Its image does not fit the brick, which only the
// build's memory check refuses.
TEST(GoldenPrograms, MainAndTwoSubroutinesFromItsFile)
{
    testing_support::ScriptedMessages msgs;
    loadShippedLibrary();
    common::setProgramFolder(testing_support::fixture(QStringLiteral("programs")));
    ASSERT_TRUE(editor::OpenProgram(QStringLiteral("main_and_two_subs.gtf")));
    checkGolden(QStringLiteral("main_and_two_subs"));
    EXPECT_GT(tc().ProgCounter, tc().LibBrickMem);
    // The three turns on the first subroutine's sheet have no code for this library:
    // the open warns once.
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("Esta funcion no Genera Codigo para este Ladrillo!"));
}

// A subroutine or a label may be named like a library's motor action or time unit, a
// variable, or a number: its calls and jumps still reach it.
TEST(GoldenBuilds, SubroutinesAndLabelsOfAnyNameAreReached)
{
    testing_support::ScriptedMessages msgs;
    resetToolchainState();
    ASSERT_TRUE(loadCompLib(QDir(QStringLiteral(TARVOK_RESOURCES)).filePath(QStringLiteral("Clib_K3Q5_USB0.LIB"))).ok());
    const char *names[] = {"Avanzar", "avanzar", "PARAR", "Frenar", "GIRARIZQ", "SEGUNDOS", "siempre", "VAzul",
                           "VNaranja", "12", "$1F", "%101", "'A", "-5", "Inicio2"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        // START at 2, CALL at 3, HALT at 5; the subroutine's light at 6, its return at 7.
        EXPECT_EQ(build({start(), rec(17, 14, 10, name, 1), rec(17, 16, 10)},
                        {rec(17, 13, 10, name), rec(11, 10, 12, "", 6), rec(17, 15, 10)}),
                  (std::pair<std::string, std::string>{"", "DF 00 C5 22 06 21 81 61"}));
        // The label stands at 3, where the jump is.
        EXPECT_EQ(build({start(), rec(17, 11, 10, name), rec(17, 12, 10, name, 1), rec(17, 16, 10)}),
                  (std::pair<std::string, std::string>{"", "DF 00 C5 02 03 21"}));
    }
    EXPECT_TRUE(msgs.shown.isEmpty());
}
