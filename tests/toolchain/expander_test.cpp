#include "textlibrary.h"

#include "program/panels.h"
#include "program/program.h"
#include "toolchain/expander.h"

#include <QByteArrayList>

#include <gtest/gtest.h>

#include <functional>

using namespace toolchain;
using program::GrafoRecord;
using testing_support::TextLibrary;

namespace {

class Expand : public ::testing::Test {
protected:
    void SetUp() override
    {
    }
    // Expands template lines ("\n"-separated) as the template of (10, 10, 10).
    QByteArray expand(const QByteArray &lines, int16_t sheet = 0)
    {
        lib = TextLibrary("MOD 10 10 10\n{\n" + lines + "}\n");
        return ExpandTemplate(lib, lib.codeIndex({10, 10, 10}), rec, sheet);
    }
    QByteArray resolve(const QByteArray &op, int16_t sheet = 0) { return ResolveArgument(op, rec, sheet); }
    GrafoRecord rec;
    TextLibrary lib;
};

struct LineCase {
    const char *lines;
    const char *expected;
};

TEST_F(Expand, LineShapes)
{
    rec.Arg1 = 2;
    rec.Arg2 = 7;
    rec.Text = QStringLiteral("Fin");
    const LineCase cases[] = {
        // An indented line gets one blank more; the spaced 7 brings the blank after the comma.
        {"   LD _VAR1,_CST2\n", "    LD VAzul, 7\r\n"},
        {" ld _var1\n", "  ld VAzul\r\n"},
        {"   NOP\n", "    NOP \r\n"},
        {"LOOP:\n", "LOOP: \r\n"},
        {"_PLACELABEL:\n", "Fin:\r\n"},
        {"  _PLACELABEL:\n", "   Fin:\r\n"},
        // Column-1 operands are joined with nothing between them.
        {"N CONST,_CST1\n", "N CONST 2\r\n"},
        {"P EQU ,_GLOBAL_APPID\n", "P EQU 223\r\n"},
        {"P EQU,_GLOBAL_APPID\n", "P EQU223\r\n"},
        // A blank before the comma stays with the operand, which then matches nothing.
        {"   LD _VAR1 ,_CST2\n", "    LD _VAR1 , 7\r\n"},
        {"   X A,,B\n", "    X A\r\n"},
        {"   DB 1,2,3,4,5,6,7,8,9,10\n", "    DB 1,2,3,4,5,6,7,8,\r\n"},
        // Comments, empty lines and CR LF runs produce nothing.
        {"; a comment\n\n   NOP ; why\n", "    NOP \r\n"},
        {";only a comment\n", ""},
        // A "}" ends the template wherever it stands, a comment included.
        {"   NOP ; {x} \n   HALT\n", ""},
        {"   A\n   B }\n   C\n", "    A \r\n"},
        // A tab is no indentation.
        {"\tX 1\n", "\tX 1\r\n"},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(expand(c.lines), QByteArray(c.expected));
    }
}

TEST_F(Expand, SheetLabels)
{
    rec.Text = QStringLiteral("Fin");
    EXPECT_EQ(expand("_PLACECLABEL:\n   JMP _CLABEL\n", 3), QByteArray("C3_Fin:\r\n    JMP C3_Fin\r\n"));
    EXPECT_EQ(expand("   CALL _LABEL\n", 2), QByteArray("    CALL Fin\r\n"));
    // A subroutine's call target, the same from every sheet.
    EXPECT_EQ(expand("_PLACESLABEL:\n   CALL _slabel\n", 4), QByteArray("S_Fin:\r\n    CALL S_Fin\r\n"));

    // A name from a file with control characters stays one name on its line.
    rec.Text = QString::fromLatin1("A\r\nEND\tB\x7f");
    EXPECT_EQ(expand("_PLACELABEL:\n   JMP _LABEL\n"), QByteArray("A__END_B_:\r\n    JMP A__END_B_\r\n"));
    EXPECT_EQ(expand("_PLACECLABEL:\n   JMP _CLABEL\n", 1), QByteArray("C1_A__END_B_:\r\n    JMP C1_A__END_B_\r\n"));
    EXPECT_EQ(expand("_PLACESLABEL:\n   CALL _SLABEL\n", 2), QByteArray("S_A__END_B_:\r\n    CALL S_A__END_B_\r\n"));

    // So does one with a comment's ";" or the separators the label dialog maps: the
    // line keeps what follows, and the label and its jumps spell it alike.
    rec.Text = QStringLiteral("A;B C:D,");
    EXPECT_EQ(expand("_PLACELABEL:\n   JMP _LABEL\n"), QByteArray("A_B_C_D_:\r\n    JMP A_B_C_D_\r\n"));
    EXPECT_EQ(expand("_PLACECLABEL:\n   JNE _CLABEL\n", 1), QByteArray("C1_A_B_C_D_:\r\n    JNE C1_A_B_C_D_\r\n"));
    EXPECT_EQ(expand("_PLACESLABEL:\n   CALL _SLABEL\n", 2), QByteArray("S_A_B_C_D_:\r\n    CALL S_A_B_C_D_\r\n"));
}

// "Saltar a Inicio" jumps to C0_Inicio: the main start places it whatever its text,
// and a start of another text places its own label as well.
TEST_F(Expand, TheMainStartAlwaysPlacesTheStartLabel)
{
    const struct {
        const char *what;
        uint8_t subtype;
        const char *text;
        int16_t sheet;
        const char *expected;
    } cases[] = {
        {"start", program::InicioPrograma, "Inicio", 0, "C0_Inicio:\r\n    START \r\n"},
        {"start of another text", program::InicioPrograma, "Comienzo", 0,
         "C0_Inicio:\r\nC0_Comienzo:\r\n    START \r\n"},
        {"start, cleaned", program::InicioPrograma, "A;B", 0, "C0_Inicio:\r\nC0_A_B:\r\n    START \r\n"},
        {"start, other case", program::InicioPrograma, "inicio", 0, "C0_Inicio:\r\nC0_inicio:\r\n    START \r\n"},
        {"label", program::Etiqueta, "Comienzo", 0, "C0_Comienzo:\r\n    START \r\n"},
        {"subroutine start", program::InicioSubrutina, "Giro", 1, "C1_Giro:\r\n    START \r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        rec.Type = program::Saltos;
        rec.Subtype = c.subtype;
        rec.Text = QString::fromUtf8(c.text);
        EXPECT_EQ(expand("_PLACECLABEL:\n   START\n", c.sheet), QByteArray(c.expected));
    }
}

TEST_F(Expand, AutomaticLabels)
{
    expandState().AutoLabelCount = 4;
    const QByteArray tpl = "NEW_AUTOLABEL 1\n   JMP _AUTOLABEL1\n_AUTOLABEL: 1\n";
    EXPECT_EQ(expand(tpl), QByteArray("    JMP _AutoLabel5\r\n_AutoLabel5:\r\n"));
    EXPECT_EQ(expand(tpl), QByteArray("    JMP _AutoLabel6\r\n_AutoLabel6:\r\n"));
    EXPECT_EQ(expandState().AutoLabelCount, 6);

    // Slot 129 is slot 1, in the directives and the operand form alike; an indented
    // directive does not move the label out of column 1.
    EXPECT_EQ(expand("   new_autolabel 129\n   JZ VRoja,_autolabel1\n_AUTOLABEL: 129\n"),
              QByteArray("    JZ VRoja,_AutoLabel7\r\n_AutoLabel7:\r\n"));
    // A slot never bound gives 0; huge slot words wrap to 16 bits before the mask.
    EXPECT_EQ(expand("_AUTOLABEL: 9\n"), QByteArray("_AutoLabel0:\r\n"));
    EXPECT_EQ(expand("NEW_AUTOLABEL 65538\n_AUTOLABEL: 2\n   J _AUTOLABEL1e20\n"),
              QByteArray("_AutoLabel8:\r\n    J _AutoLabel0\r\n"));
}

TEST_F(Expand, TemplateVariables)
{
    EXPECT_EQ(expand("_?B10\n"), QByteArray("\r\n"));
    EXPECT_EQ(expandState().TemplateVars[1], 10);
    EXPECT_EQ(expand("  _?b12.5\n"), QByteArray("   \r\n"));
    EXPECT_EQ(expandState().TemplateVars[1], 12);
    // "^" is the fifth character after "Z": variable 29.
    expand("_?^-3\n");
    EXPECT_EQ(expandState().TemplateVars[29], -3);

    // A character that names no variable still gives the empty line and changes nothing.
    const ExpandState before = expandState();
    EXPECT_EQ(expand("_?{5\n_?\n_?@1\n"), QByteArray("\r\n\r\n\r\n"));
    EXPECT_EQ(expandState().TemplateVars, before.TemplateVars);
}

TEST_F(Expand, EndsOfTheLibrary)
{
    lib = TextLibrary("MOD 10 10 10\n{\n   NOP\n   HALT");
    EXPECT_EQ(ExpandTemplate(lib, lib.codeIndex({10, 10, 10}), rec, 0), QByteArray("    NOP \r\n"));
    EXPECT_EQ(ExpandTemplate(lib, lib.bytes().size() + 5, rec, 0), QByteArray());
    EXPECT_EQ(ExpandTemplate(lib, 0, rec, 0), QByteArray());
}

struct ResolveCase {
    const char *operand;
    const char *text;
};

TEST_F(Expand, RecordPlaceholders)
{
    rec.Arg1 = 3;
    rec.Arg2 = -1;
    rec.Result = 5;
    rec.Text = QStringLiteral("A-C");
    rec.Payload[0] = 2;
    rec.Payload[5] = 255;
    expandState().NoteBytes = {1, 2, 3, 4, 9, 9};
    const ResolveCase cases[] = {
        {"_CST1", " 3"}, {"_cst2", "-1"},
        {"_HCST1", " 0"}, {"_HCST2", " 255"}, {"_LCST1", " 3"}, {"_LCST2", " 255"},
        {"_NOTCST1", "-4"}, {"_NOTCST2", " 0"},
        {"_VAR1", "VVerde"}, {"_VAR2", "-1"}, {"_RSLT", "VNaranja"},
        {"_LABEL", "A-C"}, {"_CLABEL", "C0_A-C"}, {"_SLABEL", "S_A-C"}, {"_LABEL_ABC", " 5"}, {"_LABEL_NOTABC", " 2"},
        {"_TOUR_1", " 2"}, {"_TOUR_2", " 32"}, {"_TOUR_6", " 255"},
        {"_XCST1", " 1"}, {"_XCST4", " 4"}, {"_XCST5", " 9"},
        // Not placeholders: copied as written.
        {"_CST3", "_CST3"}, {"_TOUR_7", "_TOUR_7"}, {" _CST1", " _CST1"}, {"VRoja", "VRoja"}, {"", ""},
    };
    for (const ResolveCase &c : cases) {
        SCOPED_TRACE(c.operand);
        EXPECT_EQ(resolve(c.operand), QByteArray(c.text));
    }
    rec.Text = QStringLiteral("ab");
    EXPECT_EQ(resolve("_LABEL_ABC"), " 6");
    EXPECT_EQ(resolve("_LABEL_NOTABC"), " 1");
    rec.Arg1 = 5;
    rec.Arg2 = 0;
    EXPECT_EQ(resolve("_NOTCST1"), "-6");
    EXPECT_EQ(resolve("_NOTCST2"), "-1");
    rec.Arg1 = -1;
    EXPECT_EQ(resolve("_HCST1"), " 255");
    rec.Arg1 = -32768;
    EXPECT_EQ(resolve("_HCST1"), " 128");
    EXPECT_EQ(resolve("_NOTCST1"), " 32767");
}

TEST_F(Expand, SettingPlaceholders)
{
    program::ProgramSettings &s = program::prog().Settings;
    struct Case {
        std::function<void()> set;
        const char *operand;
        const char *text;
    } cases[] = {
        {[&] { s.SetLuz = 150; }, "_GLOBAL_LUZ", "150"},
        {[&] { s.SetLuz = 245; }, "_GLOBAL_LUZ", "245"},
        {[&] { s.SetLuz = 246; }, "_GLOBAL_LUZ", "VRoja"},
        {[&] { s.SetLuz = 250; }, "_GLOBAL_LUZ", "VNaranja"},
        {[&] { s.SenseTO = 250; }, "_GLOBAL_SENSE100_TO", "2"},
        {[&] { s.SenseTO = 350; }, "_GLOBAL_SENSE100_TO", "4"},
        {[&] { s.SenseTO = 0; }, "_GLOBAL_SENSE100_TO", "0"},
        {[&] { s.SenseTO = 30000; }, "_GLOBAL_SENSE100_TO", "255"},
        {[&] { s.SenseTO = 25; }, "_GLOBAL_SENSE10_TO", "2"},
        // Negative time-outs clamp to 0.
        {[&] { s.SenseTO = -500; }, "_GLOBAL_SENSE10_TO", "0"},
        {[&] { s.CountTO = 1000; }, "_GLOBAL_COUNT100_TO", "10"},
        {[&] { s.CountTO = 1000; }, "_GLOBAL_COUNT10_TO", "100"},
        {[&] { s.CountTO = -1; }, "_GLOBAL_COUNT10_TO", "0"},
        // 0 waits for ever: a time-out shorter than a step waits one.
        {[&] { s.SenseTO = 50; }, "_GLOBAL_SENSE100_TO", "1"},
        {[&] { s.SenseTO = 1; }, "_GLOBAL_SENSE100_TO", "1"},
        {[&] { s.SenseTO = 4; }, "_GLOBAL_SENSE10_TO", "1"},
        {[&] { s.CountTO = 1; }, "_GLOBAL_COUNT100_TO", "1"},
        {[&] { s.CountTO = 49; }, "_GLOBAL_COUNT100_TO", "1"},
        {[&] { s.CountTO = 5; }, "_GLOBAL_COUNT10_TO", "1"},
        {[&] { s.CountTO = 150; }, "_GLOBAL_COUNT100_TO", "2"},
        {[&] { s.MotorTime = 455; }, "_GLOBAL_MOTTIME", "46"},
        {[&] { s.MotorTime = 2550; }, "_GLOBAL_MOTTIME", "255"},
        {[&] { s.MotorTime = 3000; }, "_GLOBAL_MOTTIME", "255"},
        {[&] { s.MotorTime = -455; }, "_GLOBAL_MOTTIME", "0"},
        // A pulse shorter than a hundredth is a pulse all the same.
        {[&] { s.MotorTime = 1; }, "_GLOBAL_MOTTIME", "1"},
        {[&] { s.MotorTime = 5; }, "_GLOBAL_MOTTIME", "1"},
        {[&] { s.MotorTime = 0; }, "_GLOBAL_MOTTIME", "0"},
        {[&] { s.DirMode = 1; }, "_GLOBAL_DIRMODE", "1"},
        {[&] { s.AppID = 31; }, "_GLOBAL_APPID", "223"},
        {[&] { s.AppID = 0; }, "_global_appid", "192"},
        // Whole tenths, halves to even; a turn that is not 0 waits one at least.
        {[&] { s.MotorSpin = 800; }, "_GLOBAL_SPIN_90", "16"},
        {[&] { s.MotorSpin = 801; }, "_GLOBAL_SPIN_135", "24"},
        {[&] { s.MotorSpin = 1; }, "_GLOBAL_SPIN_45", "1"},
        {[&] { s.MotorSpin = 0; }, "_GLOBAL_SPIN_45", "0"},
        {[&] { s.MotorSpin = -850; }, "_GLOBAL_SPIN_45", "-8"},
        {[&] { s.MotorSpin = 850; }, "_GLOBAL_SPIN_315", "56"},
        {[&] {}, "_GLOBAL_SPIN_360", "_GLOBAL_SPIN_360"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.operand);
        c.set();
        EXPECT_EQ(resolve(c.operand), QByteArray(c.text));
    }
    // Only a time longer than its placeholder holds is noted, for the build to stop on,
    // with the longest time that placeholder holds; and a light code that names nothing.
    const struct {
        std::function<void()> set;
        const char *operand;
        HeldSettings held;
    } heldCases[] = {
        {[&] { s.MotorTime = 2550; }, "_GLOBAL_MOTTIME", {}},
        {[&] { s.MotorTime = 2551; }, "_GLOBAL_MOTTIME", {.motorTime = 2550}},
        {[&] { s.MotorTime = -3000; }, "_GLOBAL_MOTTIME", {}},
        {[&] { s.MotorTime = 3000; }, "_GLOBAL_SENSE100_TO", {}},
        {[&] { s.SenseTO = 25549; }, "_GLOBAL_SENSE100_TO", {}},
        {[&] { s.SenseTO = 25550; }, "_GLOBAL_SENSE100_TO", {.senseTO = 25500}},
        {[&] { s.SenseTO = 2554; }, "_GLOBAL_SENSE10_TO", {}},
        {[&] { s.SenseTO = 2555; }, "_GLOBAL_SENSE10_TO", {.senseTO = 2550}},
        {[&] { s.CountTO = 25000; }, "_GLOBAL_COUNT100_TO", {}},
        {[&] { s.CountTO = 25000; }, "_GLOBAL_COUNT10_TO", {.countTO = 2550}},
        {[&] { s.CountTO = -30000; }, "_GLOBAL_COUNT10_TO", {}},
        {[&] { s.MotorSpin = 25549; }, "_GLOBAL_SPIN_45", {}},
        {[&] { s.MotorSpin = 25550; }, "_GLOBAL_SPIN_45", {.motorSpin = 25500}},
        {[&] { s.MotorSpin = 3650; }, "_GLOBAL_SPIN_315", {}},
        {[&] { s.MotorSpin = 3651; }, "_GLOBAL_SPIN_315", {.motorSpin = 3600}},
        {[&] { s.SetLuz = 250; }, "_GLOBAL_LUZ", {}},
        {[&] { s.SetLuz = 251; }, "_GLOBAL_LUZ", {.setLuz = 250}},
        {[&] { s.SetLuz = 255; }, "_GLOBAL_SENSE100_TO", {}},
        {[&] { s.DirMode = 1; }, "_GLOBAL_DIRMODE", {}},
        {[&] { s.DirMode = 2; }, "_GLOBAL_DIRMODE", {.dirMode = 1}},
        {[&] { s.DirMode = 255; }, "_GLOBAL_DIRMODE", {.dirMode = 1}},
        {[&] { s.DirMode = 255; }, "_GLOBAL_APPID", {}},
    };
    for (const auto &c : heldCases) {
        SCOPED_TRACE(c.operand);
        c.set();
        expandState().heldSettings = {};
        resolve(c.operand);
        EXPECT_EQ(expandState().heldSettings, c.held);
    }
    // Two placeholders of one time in a pass, in either order: the one that holds less
    // counts (the finer step of a time-out, the multiple of the 45-degree time).
    const struct {
        std::function<void()> set;
        QByteArray first, second;
        std::function<int(const HeldSettings &)> held;
        int longest;
    } both[] = {{[&] { s.SenseTO = 30000; }, "_GLOBAL_SENSE100_TO", "_GLOBAL_SENSE10_TO",
                 [](const HeldSettings &h) { return h.senseTO; }, 2550},
                {[&] { s.MotorSpin = 30000; }, "_GLOBAL_SPIN_45", "_GLOBAL_SPIN_90",
                 [](const HeldSettings &h) { return h.motorSpin; }, 12700}};
    for (const auto &c : both) {
        c.set();
        for (const QByteArrayList &order : {QByteArrayList{c.first, c.second}, QByteArrayList{c.second, c.first}}) {
            expandState().heldSettings = {};
            for (const QByteArray &operand : order)
                resolve(operand);
            EXPECT_EQ(c.held(expandState().heldSettings), c.longest) << order.join(' ').toStdString();
        }
    }

    // Each multiple is the 45-degree wait that many times, as the dialog shows it.
    s.MotorSpin = 850;
    QByteArrayList spins;
    for (const char *k : {"45", "90", "135", "180", "225", "270", "315"})
        spins << resolve(QByteArray("_GLOBAL_SPIN_") + k);
    EXPECT_EQ(spins.join(' '), "8 16 24 32 40 48 56");
}

// A time-out goes in the steps of the placeholders the templates use for it: the coarser
// one when both are used, held to a byte of the finer one. Comments and the help texts
// between templates use nothing.
TEST(ExpandTimeOuts, TheLibraryWaitsATimeOutByItsTemplatesPlaceholders)
{
    const program::TimeOutWait tenths{100, 100}, hundredths{10, 10}, both{100, 10};
    const struct {
        const char *what;
        const char *library;
        program::TimeOutWait sense, count;
    } cases[] = {
        {"none", "MOD 12 10 10\n{\n   NOP\n}\n", tenths, tenths},
        {"tenths", "MOD 12 10 10\n{\n   TOUT _GLOBAL_SENSE100_TO\n   TOUT _GLOBAL_COUNT100_TO\n}\n", tenths,
         tenths},
        {"hundredths in any case", "MOD 12 10 10\n{\n   TOUTC _global_sense10_to\n}\n", hundredths, tenths},
        {"both, in two templates",
         "MOD 12 10 10\n{\n   TOUTC _GLOBAL_COUNT10_TO\n}\nMOD 13 12 12\n{\n   TOUT _GLOBAL_COUNT100_TO\n}\n",
         tenths, both},
        {"in a comment only", "MOD 12 10 10\n{\n   TOUT 5 ; not _GLOBAL_SENSE10_TO\n}\n", tenths, tenths},
        {"outside a template", "; _GLOBAL_COUNT10_TO\nMOD 12 10 10\n{\n   NOP\n}\nHELP _GLOBAL_COUNT10_TO\n",
         tenths, tenths},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TextLibrary lib{QByteArray(c.library)};
        EXPECT_EQ(timeOutWait(lib, program::TimeOut::Sense), c.sense);
        EXPECT_EQ(timeOutWait(lib, program::TimeOut::Count), c.count);
    }
    EXPECT_EQ(both.longestMs(), 2550);
    EXPECT_TRUE(both.holds(2554));
    EXPECT_FALSE(both.holds(2555));
    EXPECT_TRUE(tenths.holds(25549));
    EXPECT_FALSE(tenths.holds(25550));
}

// The 45-degree time is held to a byte of tenths in the placeholder that waits the most
// of it at once.
TEST(ExpandSpins, TheLibraryWaitsTheFortyFiveDegreeTimeByItsTemplatesPlaceholders)
{
    const struct {
        const char *what;
        const char *library;
        int turns;
    } cases[] = {
        {"none", "MOD 10 12 13\n{\n   NOP\n}\n", 1},
        {"once", "MOD 10 12 13\n{\n   WAITD _GLOBAL_SPIN_45\n   WAITD _GLOBAL_SPIN_45\n}\n", 1},
        {"twice, in any case", "MOD 10 12 13\n{\n   WAITD _GLOBAL_SPIN_45\n}\nMOD 10 13 13\n{\n"
                               "   WAITD _global_spin_90\n}\n", 2},
        {"seven times", "MOD 10 12 13\n{\n   WAITD _GLOBAL_SPIN_315\n}\n", 7},
        {"in a comment only", "MOD 10 12 13\n{\n   WAITD 8 ; not _GLOBAL_SPIN_315\n}\n", 1},
        {"no placeholder", "MOD 10 12 13\n{\n   WAITD _GLOBAL_SPIN_360\n}\n", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(spinWait(TextLibrary{QByteArray(c.library)}).turns, c.turns);
    }
    const program::SpinWait once, sevenTimes{7};
    EXPECT_EQ(once.longestMs(), 25500);
    EXPECT_TRUE(once.holds(25549));
    EXPECT_FALSE(once.holds(25550));
    EXPECT_EQ(sevenTimes.longestMs(), 3600);
    EXPECT_TRUE(sevenTimes.holds(3650));
    EXPECT_FALSE(sevenTimes.holds(3651));
}

// What the templates read of the settings is what an image is stamped with: two settings
// that wait alike, or that no template reads, build the same image; a setting the build
// refuses is no other's.
TEST(ExpandSettings, TheSettingsAsTheTemplatesReadThem)
{
    const QByteArray tenths = "MOD 10 12 13\n{\n   WAITD _GLOBAL_SPIN_45\n   TOUT _GLOBAL_SENSE100_TO\n"
                              "   WAITC _GLOBAL_MOTTIME\n   TLUZ _GLOBAL_LUZ\n}\n";
    const QByteArray hundredths = "MOD 10 12 13\n{\n   TOUTC _GLOBAL_SENSE10_TO\n}\n";
    using Set = std::function<void(program::ProgramSettings &)>;
    const struct {
        const char *what;
        QByteArray library;
        Set a, b;
        bool alike;
    } cases[] = {
        {"a 45° time that turns alike", tenths, [](auto &s) { s.MotorSpin = 850; },
         [](auto &s) { s.MotorSpin = 800; }, true},
        {"a 45° time that turns otherwise", tenths, [](auto &s) { s.MotorSpin = 851; },
         [](auto &s) { s.MotorSpin = 800; }, false},
        {"a time-out waited alike in tenths", tenths, [](auto &s) { s.SenseTO = 250; },
         [](auto &s) { s.SenseTO = 200; }, true},
        {"the same in hundredths", hundredths, [](auto &s) { s.SenseTO = 250; }, [](auto &s) { s.SenseTO = 200; },
         false},
        {"a steering pulse alike", tenths, [](auto &s) { s.MotorTime = 404; }, [](auto &s) { s.MotorTime = 400; },
         true},
        {"a steering pulse otherwise", tenths, [](auto &s) { s.MotorTime = 406; },
         [](auto &s) { s.MotorTime = 400; }, false},
        {"the light reference", tenths, [](auto &s) { s.SetLuz = 246; }, [](auto &s) { s.SetLuz = 247; }, false},
        {"what no template reads", hundredths, [](auto &s) { s.MotorSpin = 900; s.CountTO = 3000; s.AppID = 2; },
         [](auto &) {}, true},
        {"a motor's name", tenths, [](auto &s) { s.MotNameLF = QStringLiteral("Brazo"); }, [](auto &) {}, true},
        {"two steering times the build refuses", tenths, [](auto &s) { s.MotorTime = 3000; },
         [](auto &s) { s.MotorTime = 4000; }, false},
        {"one the build refuses", tenths, [](auto &s) { s.MotorTime = 2560; }, [](auto &s) { s.MotorTime = 2550; },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TextLibrary lib{c.library};
        program::ProgramSettings a, b;
        c.a(a);
        c.b(b);
        EXPECT_EQ(settingsAsRead(lib, a) == settingsAsRead(lib, b), c.alike);
    }
    // Reading them notes nothing for the build.
    program::ProgramSettings refused;
    refused.MotorTime = 3000;
    expandState().heldSettings = {};
    settingsAsRead(TextLibrary{tenths}, refused);
    EXPECT_FALSE(expandState().heldSettings.any());
}

TEST_F(Expand, ArithmeticForms)
{
    expandState().TemplateVars[1] = 10;
    rec.Arg1 = 3;
    rec.Arg2 = 4;
    const ResolveCase cases[] = {
        {"_CST1-?B", "-7"}, {"_CST1+?B", " 13"}, {"_CST1*?B", " 30"}, {"_CST1/?B", " 0"},
        {"_?-CST1B", " 7"}, {"_?+CST1B", " 13"}, {"_?*CST1B", " 30"}, {"_/CST1?B", " 3"},
        {"_-CST2?B", "-6"}, {"_+CST2?B", " 14"}, {"_*CST2?B", " 40"}, {"_/CST2?B", " 0"},
        {"_?-CST2B", " 6"}, {"_?+CST2B", " 14"}, {"_?*CST2B", " 40"}, {"_?/CST2B", " 2"},
        {"_cst1-?b", "-7"},
        // A missing or out-of-range variable letter reads 0; characters after the eighth are ignored.
        {"_CST1-?", " 3"}, {"_CST1-?{", " 3"}, {"_CST1-?BXYZ", "-7"},
        // Division by 0 gives 0.
        {"_CST1/?", " 0"}, {"_/CST2?C", " 0"},
        // "_?/CST1" is no form.
        {"_?/CST1B", "_?/CST1B"},
    };
    for (const ResolveCase &c : cases) {
        SCOPED_TRACE(c.operand);
        EXPECT_EQ(resolve(c.operand), QByteArray(c.text));
    }
    rec.Arg1 = 0;
    EXPECT_EQ(resolve("_/CST1?B"), " 0");
    // Divisions round down, multiplications keep the low byte, sums are 32-bit.
    rec.Arg1 = -7;
    expandState().TemplateVars[2] = 2;
    EXPECT_EQ(resolve("_CST1/?C"), "-4");
    expandState().TemplateVars[2] = 100;
    rec.Arg1 = 30;
    EXPECT_EQ(resolve("_CST1*?C"), " 184");
    expandState().TemplateVars[2] = 2147483647;
    rec.Arg1 = 1;
    EXPECT_EQ(resolve("_?+CST1C"), "-2147483648");
}

TEST_F(Expand, NegativeValuesInLines)
{
    rec.Arg1 = 5;
    expandState().TemplateVars[0] = 9;
    EXPECT_EQ(expand("   LDC VRoja,_NOTCST1\n   LDC VAzul,_CST1-?A\n"),
              QByteArray("    LDC VRoja,-6\r\n    LDC VAzul,-4\r\n"));
}

TEST(ExpandHelpers, ClampTrimAndNames)
{
    EXPECT_EQ(ClampByte(0), 0);
    EXPECT_EQ(ClampByte(255), 255);
    EXPECT_EQ(ClampByte(256), 255);
    EXPECT_EQ(ClampByte(-1), 0);
    EXPECT_EQ(TrimLineStart("\n\r\nA\r\n"), "A\r\n");
    EXPECT_EQ(TrimLineEnd("\nA\r\n\r"), "\nA");
    EXPECT_EQ(TrimLineEnd(""), "");
    EXPECT_EQ(VarName(4), "VRosa");
    EXPECT_EQ(VarName(0), " 0");
    EXPECT_EQ(VarName(-2), "-2");
}

} // namespace
