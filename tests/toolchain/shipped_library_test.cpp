// Our compile library as shipped: every key the generator can look up has a
// template whose FSIZE is what it really assembles to, every block kind has a help
// text, and no template or help line acts as a library key when the loader reads it.
#include "blockkinds.h"

#include "toolchain/assembler.h"
#include "toolchain/generator.h"
#include "toolchain/library.h"
#include "toolchain/operand.h"
#include "toolchain/sourcegen.h"

#include "common/codepage.h"
#include "common/textfile.h"
#include "program/panels.h"
#include "program/program.h"
#include "support/fakes.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace toolchain;
using testing_support::lookedUpKeys;

namespace {

const QByteArrayList kLibraryKeys = {"MOD", "HLP", "FSIZE", "FIXHEAD", "DEFAULT", "BRICKMODEL", "BRICKMEM",
                                     "ZEMOBYTECODE", "SETVERSION", "LIBVERSION", "BEGINSET", "SET",
                                     "MACTION", "MTIME", "END"};

class ShippedLibraryKinds : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = QDir(QStringLiteral(TARVOK_RESOURCES)).filePath(QStringLiteral("Clib_K3Q5_USB0.LIB"));
        ASSERT_TRUE(loadCompLib(path).ok());
        ASSERT_TRUE(CheckLibControlCode());
        bytes = *readLoadedLibrary();
    }
    testing_support::ScriptedMessages msgs;
    QString path;
    QByteArray bytes;
};

} // namespace

TEST_F(ShippedLibraryKinds, NoTemplateOrHelpLineActsAsAKey)
{
    bool inTemplate = false;
    bool inHelp = false;
    for (const QByteArray &raw : bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
        const QByteArray first = line.split(' ').value(0).toUpper();
        if (line.startsWith("HLP ")) {
            inHelp = !line.contains('\xA1');
            continue;
        }
        if (inHelp) {
            EXPECT_FALSE(kLibraryKeys.contains(first)) << raw.constData();
            inHelp = !line.contains('\xA1');
            continue;
        }
        if (line == "{" || line == "}") {
            inTemplate = line == "{";
            continue;
        }
        if (!inTemplate || line.startsWith(';'))
            continue;
        EXPECT_FALSE(kLibraryKeys.contains(first) && first != "FSIZE") << raw.constData();
        EXPECT_FALSE(line.contains('{') || line.contains('}') || line.contains('\t')) << raw.constData();
    }
    EXPECT_FALSE(inTemplate);
    EXPECT_FALSE(inHelp);
}

TEST_F(ShippedLibraryKinds, EveryKindHasATemplateASizeAndAHelpText)
{
    const auto kinds = testing_support::blockKinds();
    EXPECT_EQ(kinds.size(), 118u);
    EXPECT_EQ(lookedUpKeys().size(), 144u);
    for (const TemplateKey key : lookedUpKeys()) {
        SCOPED_TRACE(testing::Message() << key.Type << " " << key.Subtype << " " << key.Variant);
        EXPECT_NE(tc().CodeIndex(key), 0);
    }
    // Labels and subroutine starts take no bytes; every other kind does.
    const std::vector<TemplateKey> empty = {{17, 11, 10}, {17, 13, 10}};
    for (const TemplateKey key : kinds) {
        SCOPED_TRACE(testing::Message() << key.Type << " " << key.Subtype << " " << key.Variant);
        if (std::find(empty.begin(), empty.end(), key) == empty.end()) {
            EXPECT_GT(tc().FuncSizeTable(key), 0);
        }
        const int32_t help = tc().HelpIndex(key);
        ASSERT_NE(help, 0);
        const QString text = helpTextAt(bytes, help);
        const qsizetype bar = text.indexOf(QStringLiteral("\r\n"));
        EXPECT_GT(bar, 0) << text.toStdString(); // a title, then the explanation
        EXPECT_GT(text.size() - bar, 30) << text.toStdString();
        EXPECT_NE(bytes.indexOf('\xA1', help - 1), -1);
    }
}

// Each key's template alone, after the header, with the labels it jumps to defined
// behind it: no message, and exactly its FSIZE in bytes, for the settings as they start
// and at the ends of what the settings dialog accepts.
TEST_F(ShippedLibraryKinds, EveryTemplateAssemblesToItsSizeForEverySetting)
{
    struct Settings {
        const char *name;
        int16_t motorSpin, motorTime, senseTO, countTO;
    };
    const Settings cases[] = {
        {"defaults", 800, 400, 0, 1000},
        {"all 0", 0, 0, 0, 0},
        {"the dialog's largest", 9999, 2550, 20000, 20000},
        {"a program file's longer steering time", 9999, 9999, 20000, 20000},
        {"the largest turn time a wait holds", 25549, 2550, 20000, 20000},
        {"the shortest time-outs", 800, 400, 1, 1},
    };
    const LoadedTemplates lib(bytes);
    for (const Settings &c : cases) {
        SCOPED_TRACE(c.name);
        program::ProgramSettings &settings = program::prog().Settings;
        settings.MotorSpin = c.motorSpin;
        settings.MotorTime = c.motorTime;
        settings.SenseTO = c.senseTO;
        settings.CountTO = c.countTO;
        program::GrafoRecord start = testing_support::representative({17, 10, 10});
        const QByteArray header = ExpandTemplate(lib, lib.codeIndex(HeaderKey), start, 0);
        assembleSource(header + "    END\r\n");
        ASSERT_EQ(tc().CompiMessages.toStdString(), "");
        const int headerBytes = tc().ProgCounter;
        EXPECT_EQ(headerBytes, lib.funcSize(HeaderKey));

        for (const TemplateKey key : lookedUpKeys()) {
            if (key == HeaderKey)
                continue;
            SCOPED_TRACE(testing::Message() << key.Type << " " << key.Subtype << " " << key.Variant);
            settings.SetLuz = testing_support::isLightSubstitute(key) ? 247 : 150;
            resetExpandState();
            const program::GrafoRecord r = testing_support::representative(key);
            const QByteArray text = ExpandTemplate(lib, lib.codeIndex(key), r, 0);
            QByteArray labels;
            for (const char *label : {"C0_Fin", "S_Fin", "C0_Inicio"})
                if (!("\n" + text).contains(QByteArray("\n") + label + ':'))
                    labels += QByteArray(label) + ":\r\n";
            assembleSource(header + text + labels + "    END\r\n");
            EXPECT_EQ(tc().CompiMessages.toStdString(), "") << text.constData();
            EXPECT_EQ(tc().CompiPass, 2);
            EXPECT_EQ(tc().ProgCounter - headerBytes, lib.funcSize(key)) << text.constData();
        }
    }
    EXPECT_TRUE(msgs.shown.isEmpty());
}

namespace {

// The tenths a template waits with WAITD and WAITDH, and the time limit TOUT sets
// (-1 when none), read from its expanded lines.
struct Timing {
    int tenths = 0;
    int timeLimit = -1;
};
Timing timingOf(const QByteArray &text)
{
    Timing t;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() != 2)
            continue;
        QString operand = QString::fromLatin1(words[1]);
        const int n = ParseArgValue(operand); // as the assembler reads it
        if (words[0] == "WAITD")
            t.tenths += n;
        else if (words[0] == "WAITDH")
            t.tenths += 256 * n;
        else if (words[0] == "TOUT")
            t.timeLimit = n;
    }
    return t;
}

} // namespace

// Turn times and time limits run for the whole time the settings give, however long.
TEST_F(ShippedLibraryKinds, TurnsAndTimeLimitsRunForTheirWholeTime)
{
    struct Case {
        TemplateKey key;
        int16_t motorSpin, senseTO, countTO;
        Timing expected;
    };
    // Path steps drive the representative record's 300 tenths after their turn.
    const Case cases[] = {
        // On one wheel a robot turns at half a spin's rate: 90° are four 45° times.
        {{10, 12, 13}, 9999, 0, 0, {400, -1}},
        {{10, 13, 13}, 800, 0, 0, {32, -1}},
        {{10, 14, 13}, 9999, 0, 0, {100, -1}},
        {{10, 15, 14}, 9999, 0, 0, {200, -1}},
        {{18, 10, 10}, 9999, 0, 0, {500, -1}},
        {{18, 15, 10}, 9999, 0, 0, {600, -1}},
        {{18, 16, 10}, 9999, 0, 0, {700, -1}},
        {{18, 16, 10}, 25549, 0, 0, {1320, -1}},
        {{19, 16, 10}, 9999, 0, 0, {700, -1}},
        {{19, 17, 10}, 850, 0, 0, {324, -1}},
        {{13, 15, 12}, 800, 20000, 0, {0, 200}},
        {{13, 15, 13}, 800, 2600, 0, {0, 26}},
        {{12, 13, 10}, 800, 0, 20000, {0, 200}},
        {{13, 12, 12}, 800, 20000, 0, {0, 200}},
        // 0 is no limit: a shorter time-out than a tenth waits one.
        {{13, 12, 13}, 800, 50, 0, {0, 1}},
        {{13, 13, 12}, 800, 1, 0, {0, 1}},
        {{12, 10, 10}, 800, 0, 49, {0, 1}},
        {{12, 13, 10}, 800, 0, 0, {0, 0}},
    };
    const LoadedTemplates lib(bytes);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.key.Type << " " << c.key.Subtype << " " << c.key.Variant << " spin "
                                        << c.motorSpin);
        program::ProgramSettings &settings = program::prog().Settings;
        settings.MotorSpin = c.motorSpin;
        settings.SenseTO = c.senseTO;
        settings.CountTO = c.countTO;
        resetExpandState();
        const Timing t = timingOf(ExpandTemplate(lib, lib.codeIndex(c.key), testing_support::representative(c.key), 0));
        EXPECT_EQ(t.tenths, c.expected.tenths);
        EXPECT_EQ(t.timeLimit, c.expected.timeLimit);
    }
}

// A recorded path's light event switches the light and nothing else: no motor and no
// wait for the step's tenths.
TEST_F(ShippedLibraryKinds, PathLightEventsOnlySwitchTheLight)
{
    const LoadedTemplates lib(bytes);
    for (int type : {18, 19}) {
        for (const auto &[variant, mnemonic] : {std::pair{11, "LUZOFF"}, std::pair{12, "LUZON"}}) {
            SCOPED_TRACE(testing::Message() << type << " 18 " << variant);
            program::GrafoRecord step = testing_support::representative({type, 18, variant});
            QByteArray text = ExpandTemplate(lib, lib.codeIndex({type, 18, variant}), step, 0);
            text.replace(QByteArray("\r\n"), QByteArray("\n"));
            EXPECT_EQ(text.toStdString(), "    " + std::string(mnemonic) + " \n");
            EXPECT_EQ(lib.funcSize({type, 18, variant}), 1);
        }
    }
}

// Help texts and instruction comments say what the templates do: which variables hold
// a tone's phases and its period count, that the steering blocks only steer, that a
// vehicle with steering goes round in an arc, and how far a robot's turn on one wheel
// goes.
TEST_F(ShippedLibraryKinds, HelpTextsSayWhatTheirTemplatesDo)
{
    struct Case {
        TemplateKey key;
        QStringList says;
        QStringList never;
    };
    const Case cases[] = {
        {{11, 12, 10},
         {"Rosa y Naranja dan la duración de la fase alta y de la fase baja", "Azul y Verde el número de periodos"},
         {"periodo está en las variables Azul"}},
        {{10, 12, 14}, {"Mueve la dirección hacia la izquierda", "motor de tracción sigue como estaba"}, {"endereza", "avanza"}},
        {{10, 13, 14}, {"Mueve la dirección hacia la derecha", "motor de tracción sigue como estaba"}, {"endereza", "avanza"}},
        {{10, 14, 14}, {"avanza en arco", "endereza la dirección"}, {"sobre sí mismo"}},
        {{10, 15, 14}, {"avanza en arco", "endereza la dirección"}, {"sobre sí mismo"}},
        {{10, 12, 13},
         {"cuatro tiempos de giro de 45°", "dobla 90° hacia la izquierda", "Después los dos motores siguen hacia adelante"},
         {"dos tiempos"}},
        {{10, 13, 13}, {"cuatro tiempos de giro de 45°", "dobla 90° hacia la derecha"}, {"dos tiempos"}},
        {{10, 14, 13}, {"Después se detienen los dos motores"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.key.Type << " " << c.key.Subtype << " " << c.key.Variant);
        const QString help = helpTextAt(bytes, tc().HelpIndex(c.key));
        for (const QString &phrase : c.says)
            EXPECT_TRUE(help.contains(phrase)) << help.toStdString();
        for (const QString &phrase : c.never)
            EXPECT_FALSE(help.contains(phrase)) << help.toStdString();
    }
    // The instructions' own comments agree with the sound dialog's variables.
    const QString library = common::fromAnsi(bytes);
    EXPECT_TRUE(library.contains("SET TONEV    $05    ARGVOID          ; tono: fase alta en VRosa, fase baja en VNaranja, "
                                 "periodos en VAzul (alto) y VVerde"));
    EXPECT_TRUE(library.contains("SET TONE     $46    ARGQUADCST       ; tono: periodos (byte alto, bajo), fase alta, "
                                 "fase baja"));
}
