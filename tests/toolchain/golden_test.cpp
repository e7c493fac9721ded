// Small programs that together use every block kind, generated and assembled with
// the shipped library: their source and image are checked in beside them, so a
// change to the generator, the assembler or the library shows as a diff.
// TARVOK_UPDATE_GOLDEN=1 writes the files anew instead of comparing.
#include "blockkinds.h"

#include "toolchain/assembler.h"
#include "toolchain/generator.h"
#include "toolchain/library.h"
#include "toolchain/sourcegen.h"

#include "common/textfile.h"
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

GrafoRecord rec(int t, int s, int v, const char *text = "", int16_t arg1 = 0, int16_t arg2 = 0, int16_t result = 0,
                const char *description = "")
{
    GrafoRecord r;
    r.Type = uint8_t(t);
    r.Subtype = uint8_t(s);
    r.Variant = uint8_t(v);
    r.Text = QString::fromUtf8(text);
    r.Arg1 = arg1;
    r.Arg2 = arg2;
    r.Result = result;
    r.Description = QString::fromUtf8(description);
    return r;
}

GrafoRecord withPayload(GrafoRecord r, std::initializer_list<uint8_t> bytes)
{
    int i = 0;
    for (uint8_t b : bytes)
        r.Payload[i++] = b;
    return r;
}

struct Program {
    const char *name;
    std::function<void(program::ProgramSettings &)> settings;
    std::vector<GrafoRecord> main;
    std::vector<std::pair<int16_t, std::vector<GrafoRecord>>> subs;
};

GrafoRecord start() { return rec(17, 10, 10, "Inicio"); }

// Ten path steps: every turn code with no light change, then both light changes.
GrafoRecord path()
{
    return withPayload(rec(10, 16, 10, "", 10), {0,  12, 10, 10, 20, 11, 10, 5,  12, 10, 30, 13, 10, 15, 14, 10,
                                                 25, 15, 10, 40, 16, 10, 10, 17, 10, 8,  18, 11, 9,  18, 12});
}

std::vector<Program> programs()
{
    std::vector<Program> p;
    p.push_back({"motores", {},
                 {start(), rec(10, 10, 10, "AB", 0, 0, 0, "los dos adelante"), rec(10, 10, 11, "A"), rec(10, 10, 12, "B"),
                  rec(10, 11, 10, "AB"), rec(10, 11, 11, "A"), rec(10, 11, 12, "B"), rec(10, 17, 10, "AB"),
                  rec(10, 17, 11, "A"), rec(10, 17, 12, "B"), rec(10, 12, 13), rec(10, 13, 13), rec(10, 14, 13),
                  rec(10, 15, 13), rec(10, 12, 14), rec(10, 13, 14), rec(10, 14, 14), rec(10, 15, 14),
                  rec(17, 16, 10)},
                 {}});
    p.push_back({"recorrido_robot", [](program::ProgramSettings &s) { s.DirMode = 0; },
                 {start(), path(), rec(17, 16, 11)}, {}});
    p.push_back({"recorrido_auto", [](program::ProgramSettings &s) { s.DirMode = 1; },
                 {rec(17, 10, 11, "Inicio"), path(), rec(17, 16, 12)}, {}});
    p.push_back({"salidas_entradas", {},
                 {start(), rec(11, 10, 10, "", 2), rec(11, 10, 12), rec(11, 10, 13), rec(11, 11, 10, "", 3),
                  rec(11, 11, 11, "A-C"), rec(11, 11, 12, "AB"), rec(11, 11, 13, "-BC"),
                  rec(11, 12, 10), withPayload(rec(11, 12, 11), {1, 44, 0, 20}),
                  withPayload(rec(11, 12, 14, "", 3, 0, 0, "tres notas"), {1, 44, 0, 20, 0, 250, 0, 10, 2, 88, 0, 40}),
                  rec(11, 12, 16), rec(11, 12, 17), rec(11, 13, 10, "", 4, 130), withPayload(rec(11, 13, 15), {'H', 'o', 'l', 'a', '!', 13}),
                  rec(12, 10, 10, "", 1), rec(12, 10, 11, "", 2), rec(12, 11, 10, "", 3), rec(12, 12, 10, "", 4),
                  rec(12, 12, 12, "", 5), rec(12, 13, 10, "", 1), rec(12, 13, 13, "", 2), rec(12, 14, 12, "", 3),
                  rec(17, 16, 13)},
                 {}});
    p.push_back({"esperas", [](program::ProgramSettings &s) { s.SenseTO = 250; },
                 {start(), rec(13, 10, 10, "", 2), rec(13, 10, 11, "", 1), rec(13, 11, 10, "", 15),
                  rec(13, 11, 11, "", 2), rec(13, 17, 10, "", 50), rec(13, 17, 11, "", 3), rec(13, 18, 10, "", 200),
                  rec(13, 18, 11, "", 4), rec(13, 12, 12), rec(13, 12, 13), rec(13, 13, 12), rec(13, 13, 13),
                  rec(13, 14, 12), rec(13, 14, 13), rec(13, 15, 12), rec(13, 15, 13), rec(13, 16, 12),
                  rec(13, 16, 13), rec(17, 16, 10)},
                 {}});
    // The light reference in a variable: the light blocks take their substitutes.
    p.push_back({"luz_en_variable", [](program::ProgramSettings &s) { s.SetLuz = 248; },
                 {start(), rec(17, 11, 10, "Otra"), rec(13, 12, 12), rec(13, 12, 13), rec(15, 16, 10, "Otra"),
                  rec(16, 16, 10, "Otra"), rec(17, 16, 10)},
                 {}});
    {
        std::vector<GrafoRecord> m = {start(), rec(17, 11, 10, "Otra")};
        for (int s = 10; s <= 14; ++s) {
            m.push_back(rec(14, s, 11, "", 0, int16_t(s - 7), 1));
            m.push_back(rec(14, s, 12, "", 0, 2, 3));
        }
        m.push_back(rec(14, 15, 11, "", 251, 4));
        m.push_back(rec(14, 15, 12, "", 1, 5));
        m.push_back(rec(14, 15, 13, "", 0, 2));
        for (int s = 10; s <= 15; ++s) {
            m.push_back(rec(15, s, 10, "Otra", 1, int16_t(10 * s)));
            m.push_back(rec(15, s, 11, "Otra", 2, 3));
        }
        for (int s = 16; s <= 20; ++s)
            m.push_back(rec(15, s, 10, "Otra"));
        m.push_back(rec(17, 16, 10));
        p.push_back({"calculo_decision", {}, m, {}});
    }
    {
        std::vector<GrafoRecord> m = {start(), rec(17, 11, 10, "Otra")};
        for (int s = 10; s <= 15; ++s) {
            m.push_back(rec(16, s, 10, "Otra", 3, 255));
            m.push_back(rec(16, s, 11, "Otra", 4, 5));
        }
        for (int s = 16; s <= 20; ++s)
            m.push_back(rec(16, s, 10, "Otra"));
        m.push_back(rec(17, 16, 10));
        p.push_back({"decision_inversa", {}, m, {}});
    }
    p.push_back({"saltos",
                 {},
                 {start(), rec(14, 15, 11, "", 3, 1), rec(17, 11, 10, "Vuelta"), rec(17, 14, 10, "Sub1"),
                  rec(15, 21, 11, "Vuelta", 1), rec(17, 12, 10, "Salida"), rec(10, 12, 10, "", 0, 0, 0, "sin codigo"),
                  rec(17, 11, 10, "Salida"), rec(17, 16, 14)},
                 {{1, {rec(17, 13, 10, "Sub1"), rec(11, 10, 12), rec(17, 15, 10)}}}});
    return p;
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

} // namespace

TEST(GoldenPrograms, SourceAndImageAsCheckedIn)
{
    testing_support::ScriptedMessages msgs;
    resetToolchainState();
    ASSERT_FALSE(loadCompLib(QDir(QStringLiteral(TARVOK_RESOURCES)).filePath(QStringLiteral("Clib_K3Q5_USB0.LIB"))));
    const bool update = qEnvironmentVariableIntValue("TARVOK_UPDATE_GOLDEN") == 1;
    std::set<std::tuple<int, int, int>> used;
    for (const Program &program : programs()) {
        SCOPED_TRACE(program.name);
        program::resetProgramState();
        program::resetPanels();
        resetGenState();
        resetExpandState();
        if (program.settings)
            program.settings(program::prog().Settings);
        for (size_t i = 0; i < program.main.size(); ++i)
            program::prog().ProgGrafos[i] = program.main[i];
        for (const auto &[sheet, records] : program.subs)
            for (size_t i = 0; i < records.size(); ++i)
                program::prog().SubGrafos[sheet][i] = records[i];
        for (const auto &r : program.main)
            used.insert({r.Type, r.Subtype, r.Variant});
        for (const auto &sub : program.subs)
            for (const auto &r : sub.second)
                used.insert({r.Type, r.Subtype, r.Variant});

        SourceGenerator &gen = grafoGenerator();
        gen.resetOpenSubCount();
        const QByteArray source = generateProgramSource(gen, *readLoadedLibrary());
        EXPECT_EQ(gen.openSubCount(), 0);
        // Only the block kept without a template stands in with DEFAULT.
        EXPECT_EQ(source.count(";No Code for"), program.name == std::string("saltos") ? 1 : 0);
        assembleSource(source);
        EXPECT_EQ(tc().CompiMessages.toStdString(), "");
        EXPECT_TRUE(tc().CompiDone);
        EXPECT_LE(tc().ProgCounter, tc().LibBrickMem);
        const QByteArray image = hexImage();
        const QString name = QString::fromLatin1(program.name);
        if (update) {
            QDir().mkpath(fixturePath(QString()));
            ASSERT_TRUE(common::writeWholeFile(fixturePath(name + ".src"), source));
            ASSERT_TRUE(common::writeWholeFile(fixturePath(name + ".hex"), image));
            continue;
        }
        EXPECT_EQ(source.toStdString(), common::readWholeFile(fixturePath(name + ".src")).value_or("").toStdString());
        EXPECT_EQ(image.toStdString(), common::readWholeFile(fixturePath(name + ".hex")).value_or("").toStdString());
    }
    for (const TemplateKey k : testing_support::blockKinds())
        EXPECT_EQ(used.count({k.Type, k.Subtype, k.Variant}), 1u) << k.Type << " " << k.Subtype << " " << k.Variant;
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// A subroutine or a label may be named like a library's motor action or time unit, a
// variable, or a number: its calls and jumps still reach it.
TEST(GoldenBuilds, SubroutinesAndLabelsOfAnyNameAreReached)
{
    testing_support::ScriptedMessages msgs;
    resetToolchainState();
    ASSERT_FALSE(loadCompLib(QDir(QStringLiteral(TARVOK_RESOURCES)).filePath(QStringLiteral("Clib_K3Q5_USB0.LIB"))));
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
