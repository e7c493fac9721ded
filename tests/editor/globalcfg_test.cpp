// The settings dialog's rules without its window: typing, opening states, what
// Aceptar stores, the turn blocks' Variant and the library reload.
#include "editor/globalcfg.h"

#include "editor/config.h"
#include "editor/model.h"
#include "fakeloader.h"
#include "program/panels.h"
#include "program/program.h"

#include <gtest/gtest.h>

using namespace editor;
using namespace program;

// The steering pulse lasts 2550 ms at most, so its box takes no more; a 45° spin waits
// in tenths once per 45°, and its box goes on to 10000.
TEST(GlobalCfgTyping, MotorTimeBoxesGiveTheirArrowsAValueTheProgramHolds)
{
    // Each case gives the typed text, what motorTimeTyped makes of it and what motorSpinTyped
    // makes of it. The time stops at 2550 and the spin at 10000 (2551 gives 2550 and 2551). A
    // minus sign is dropped, so -300 gives 300 and -20000 reaches both caps. Text that reads as no
    // number gives 0. Halves round to even, so 2.5 gives 2 and 3.5 gives 4.
    const struct {
        const char *typed;
        int time, spin;
    } cases[] = {{"400", 400, 400},      {"2550", 2550, 2550},   {"2551", 2550, 2551},  {"3000", 2550, 3000},
                 {"12000", 2550, 10000}, {"9999", 2550, 9999},   {"-300", 300, 300},    {"", 0, 0},
                 {"abc", 0, 0},          {"2.5", 2, 2},          {"3.5", 4, 4},         {"-20000", 2550, 10000},
                 {"1e30", 2550, 10000}};
    for (const auto &c : cases) {
        EXPECT_EQ(motorTimeTyped(QString::fromLatin1(c.typed)), c.time) << c.typed;
        EXPECT_EQ(motorSpinTyped(QString::fromLatin1(c.typed)), c.spin) << c.typed;
    }
}

// The brick waits a time-out in the steps of the library's placeholders, and 0 steps for
// ever: a time-out shows as it is waited, and one that is not 0 waits a step at least.
// The box goes as far as the library's byte of steps, and no further than 20000.
TEST(GlobalCfgTyping, TimeOutsShowAsTheBrickWaitsThem)
{
    // The default wait shows time-outs in whole steps of 100 up to 20000, and {10, 10} in steps of
    // 10 up to 2550. {100, 10} goes in steps of 100 but stops at 2500, so 2550 shows 2600, 2550
    // and 2500 across the three.
    const TimeOutWait tenths, hundredths{10, 10}, both{100, 10};
    // Halves round to even in steps: 150 in tenths is 1.5 steps and shows 200, while 250 is 2.5
    // and also shows 200. A time-out that is not 0 shows one step at least, so 0.4 shows 100 or
    // 10. Unlike the motor boxes, a negative time-out shows 0 rather than its size.
    const struct {
        const char *typed;
        int inTenths, inHundredths, inBoth;
    } cases[] = {{"0", 0, 0, 0},         {"", 0, 0, 0},         {"abc", 0, 0, 0},           {"-50", 0, 0, 0},
                 {"0.4", 100, 10, 100},  {"1", 100, 10, 100},   {"50", 100, 50, 100},       {"149", 100, 150, 100},
                 {"150", 200, 150, 200}, {"250", 200, 250, 200}, {"255", 300, 260, 300},    {"350", 400, 350, 400},
                 {"1049", 1000, 1050, 1000}, {"2550", 2600, 2550, 2500}, {"20000", 20000, 2550, 2500},
                 {"25000", 20000, 2550, 2500}};
    for (const auto &c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        EXPECT_EQ(timeOutShown(typed, tenths), c.inTenths) << c.typed;
        EXPECT_EQ(timeOutShown(typed, hundredths), c.inHundredths) << c.typed;
        EXPECT_EQ(timeOutShown(typed, both), c.inBoth) << c.typed;
    }
}

// motorNameTyped drops every '%' and characters such as '→', keeps '€' and 'ñ', and then cuts to
// ten characters. The '%' in "12345%67890X" goes before the cut, so all ten digits stay.
TEST(GlobalCfgTyping, MotorNamesKeepTenCharactersThatAFileCanHold)
{
    const struct {
        const char *typed; // UTF-8
        const char *kept;
    } cases[] = {{"Izquierdo", "Izquierdo"},   {"Izq%uierdo", "Izquierdo"}, {"ABCDEFGHIJKL", "ABCDEFGHIJ"},
                 {"Rueda€ñ", "Rueda€ñ"},       {"Mot→r", "Motr"},           {"%%%", ""},
                 {"12345%67890X", "1234567890"}};
    for (const auto &c : cases)
        EXPECT_EQ(motorNameTyped(QString::fromUtf8(c.typed)), QString::fromUtf8(c.kept)) << c.typed;
}

// A code above the containers names no reference: it opens as it is stored, as a
// constant, marked as one the program does not build.
TEST(GlobalCfgOpening, LightReferenceShowsAConstantOrItsContainer)
{
    // This is the mark expected for a stored code of 251 to 255.
    const QString named = QStringLiteral("Fuera de rango: un nivel constante va de 0 a 245 (246 a 250 son los "
                                         "contenedores), y el programa no se compila con este valor.");
    // Codes 0 to 245 open as a constant with a leading space, selection 0 and the box enabled.
    // Codes 246 to 250 open with selection 1 to 5 (246 gives 1, 250 gives 5), the text "150" with
    // no space and the box disabled. Codes above 250 open as stored, like a constant, but carry
    // the mark.
    const struct {
        uint8_t setLuz;
        const char *text;
        int selection;
        bool enabled;
        QString mark;
    } cases[] = {{0, " 0", 0, true, {}},     {150, " 150", 0, true, {}},  {245, " 245", 0, true, {}},
                 {246, "150", 1, false, {}}, {248, "150", 3, false, {}},  {250, "150", 5, false, {}},
                 {251, " 251", 0, true, named}, {255, " 255", 0, true, named}};
    for (const auto &c : cases) {
        const LightOpenState s = setLuzOpenState(c.setLuz);
        EXPECT_EQ(s.text, QString::fromLatin1(c.text)) << int(c.setLuz);
        EXPECT_EQ(s.selection, c.selection) << int(c.setLuz);
        EXPECT_EQ(s.enabled, c.enabled) << int(c.setLuz);
        EXPECT_EQ(s.mark, c.mark) << int(c.setLuz);
    }
}

// A stored time opens as the program builds it, one beyond its box's range as it is and
// marked with why: the steering time and a 45° time or a time-out its library cannot wait
// stop the build, a 45° time or a time-out beyond the box alone runs as it is.
TEST(GlobalCfgOpening, TimesBeyondTheirBoxOpenAsTheyAreAndSayWhy)
{
    // A motor time above 2550 carries this mark.
    const QString steering = QStringLiteral("Fuera de rango: el programa solo puede activar la direccion hasta 2550 "
                                            "mSegs, y no se compila con este tiempo.");
    // beyondBox builds the mark for a time past its box that the brick still waits. The time-out
    // boxes go to 20000, the 45° box to 10000.
    const auto beyondBox = [](int boxMax) {
        return QStringLiteral("Fuera de rango (0 a %1), pero el ladrillo lo espera asi: queda como esta mientras "
                              "no lo cambie.")
            .arg(boxMax);
    };
    const QString box = beyondBox(20000);
    // library builds the mark for a time its library cannot wait, naming the longest it can wait.
    const auto library = [](int longest) {
        return QStringLiteral("Fuera de rango: la Libreria solo puede esperarlo hasta %1 mSegs, y el programa no se "
                              "compila con este tiempo.")
            .arg(longest);
    };
    // Motor times open in steps of 10 with halves to even: 25 shows 20 and 2545 shows 2540. A time
    // that is not 0 shows one step at least, so 4 shows 10. Below 0 shows 0. Anything above 2550
    // shows as stored, with the steering mark.
    const struct {
        int16_t motorTime;
        const char *text;
        QString mark;
    } motor[] = {{0, " 0", {}},           {-25, " 0", {}},          {4, " 10", {}},
                 {25, " 20", {}},         {400, " 400", {}},        {2545, " 2540", {}},
                 {2550, " 2550", {}},     {2551, " 2551", steering}, {3000, " 3000", steering},
                 {32767, " 32767", steering}};
    for (const auto &c : motor) {
        const TimeOpenState s = motorTimeOpenState(c.motorTime);
        EXPECT_EQ(s.text, QString::fromLatin1(c.text)) << c.motorTime;
        EXPECT_EQ(s.mark, c.mark) << c.motorTime;
    }
    const TimeOutWait tenths, hundredths{10, 10};
    // In tenths, 20049 rounds to 20000 inside the box. From 25000 to 25549 the value still rounds
    // and shows, with the box mark, since the library waits up to 25500. From 25550 on the stored
    // value shows as it is, with the library mark. In hundredths the library's limit is 2550: 2554
    // rounds to 2550 unmarked, and 2555 shows raw.
    const struct {
        int16_t timeOut;
        TimeOutWait wait;
        const char *text;
        QString mark;
    } timeOuts[] = {{0, tenths, " 0", {}},           {50, tenths, " 100", {}},
                    {250, tenths, " 200", {}},       {20000, tenths, " 20000", {}},
                    {20049, tenths, " 20000", {}},   {25000, tenths, " 25000", box},
                    {25549, tenths, " 25500", box},  {25550, tenths, " 25550", library(25500)},
                    {32767, tenths, " 32767", library(25500)}, {250, hundredths, " 250", {}},
                    {2554, hundredths, " 2550", {}}, {2555, hundredths, " 2555", library(2550)},
                    {25000, hundredths, " 25000", library(2550)}};
    for (const auto &c : timeOuts) {
        const TimeOpenState s = timeOutOpenState(c.timeOut, c.wait);
        EXPECT_EQ(s.text, QString::fromLatin1(c.text)) << c.timeOut << " in steps of " << c.wait.stepMs;
        EXPECT_EQ(s.mark, c.mark) << c.timeOut << " in steps of " << c.wait.stepMs;
    }
    // A library that waits seven 45° times at once holds a byte of tenths for all seven.
    const SpinWait once, sevenTimes{7};
    // Spins round to steps of 100: 850 is 8.5 and gives 800, 851 gives 900. 10050 rounds to 10000,
    // inside the box, but 10150 rounds to 10200 and gets the box mark. With seven turns a wait the
    // limit is 3600: 3650 rounds to 3600, but 3651 would round to 3700 and so shows raw with the
    // library mark.
    const struct {
        int16_t motorSpin;
        SpinWait wait;
        const char *text;
        QString mark;
    } spins[] = {{0, once, " 0", {}},
                 {1, once, " 100", {}},
                 {850, once, " 800", {}},
                 {851, once, " 900", {}},
                 {10050, once, " 10000", {}},
                 {10150, once, " 10200", beyondBox(10000)},
                 {12000, once, " 12000", beyondBox(10000)},
                 {25549, once, " 25500", beyondBox(10000)},
                 {25550, once, " 25550", library(25500)},
                 {32767, once, " 32767", library(25500)},
                 {3650, sevenTimes, " 3600", {}},
                 {3651, sevenTimes, " 3651", library(3600)},
                 {10000, sevenTimes, " 10000", library(3600)}};
    for (const auto &c : spins) {
        const TimeOpenState s = motorSpinOpenState(c.motorSpin, c.wait);
        EXPECT_EQ(s.text, QString::fromLatin1(c.text)) << c.motorSpin << " turns " << c.wait.turns;
        EXPECT_EQ(s.mark, c.mark) << c.motorSpin << " turns " << c.wait.turns;
    }
}

// acceptedSettings turns the dialog's texts and selections into the ProgramSettings that Aceptar
// stores.
TEST(GlobalCfgAccept, TypedNumbersAreRoundedHalfToEvenAndKeptInRange)
{
    GlobalCfgEntries base{.motNameLF = "Izquierdo", .motNameRG = "Derecho", .lightSelection = 0, .setLuz = " 150",
                          .senseTO = " 0", .countTO = " 1000", .motorTime = " 400", .motorSpin = " 800",
                          .appID = " 31", .dirMode = 0, .spinWait = {}, .senseWait = {}, .countWait = {},
                          .keptMotorTime = {}, .keptMotorSpin = {}, .keptSetLuz = {}, .keptSenseTO = {},
                          .keptCountTO = {}, .keptDirMode = {}};
    // The base entries yield a default ProgramSettings, so each case below differs from the
    // defaults only in the one entry it sets.
    EXPECT_EQ(acceptedSettings(base), ProgramSettings{});

    // Each case edits a copy of base, reads one field of the result and compares it with stored. A
    // constant light stops at 245. A container selection stores 245 plus the selection, whatever
    // is typed: selection 3 with "12" typed gives 248. The motor time rounds in steps of 10 with
    // halves to even (25 gives 20, 35 gives 40) and stops at 2550. The id stops at 31, and
    // steering mode 7 stores 1.
    const struct {
        const char *what;
        std::function<void(GlobalCfgEntries &)> set;
        std::function<int(const ProgramSettings &)> get;
        int stored;
    } cases[] = {
        {"light 248 typed", [](auto &e) { e.setLuz = "248"; }, [](auto &p) { return p.SetLuz; }, 245},
        {"light 245", [](auto &e) { e.setLuz = "245"; }, [](auto &p) { return p.SetLuz; }, 245},
        {"light -4", [](auto &e) { e.setLuz = "-4"; }, [](auto &p) { return p.SetLuz; }, 0},
        {"light 300 typed", [](auto &e) { e.setLuz = "300"; }, [](auto &p) { return p.SetLuz; }, 245},
        {"container 3", [](auto &e) { e.lightSelection = 3; e.setLuz = "12"; }, [](auto &p) { return p.SetLuz; }, 248},
        {"container 5", [](auto &e) { e.lightSelection = 5; }, [](auto &p) { return p.SetLuz; }, 250},
        // As the brick pulses it, in hundredths: a time that is not 0 pulses one at least.
        {"time 2.5", [](auto &e) { e.motorTime = "2.5"; }, [](auto &p) { return p.MotorTime; }, 10},
        {"time 0.4", [](auto &e) { e.motorTime = "0.4"; }, [](auto &p) { return p.MotorTime; }, 10},
        {"time 25", [](auto &e) { e.motorTime = "25"; }, [](auto &p) { return p.MotorTime; }, 20},
        {"time 35", [](auto &e) { e.motorTime = "35"; }, [](auto &p) { return p.MotorTime; }, 40},
        {"time 2545", [](auto &e) { e.motorTime = "2545"; }, [](auto &p) { return p.MotorTime; }, 2540},
        {"time 12000", [](auto &e) { e.motorTime = "12000"; }, [](auto &p) { return p.MotorTime; }, 2550},
        {"time 3000", [](auto &e) { e.motorTime = "3000"; }, [](auto &p) { return p.MotorTime; }, 2550},
        {"spin 3000", [](auto &e) { e.motorSpin = "3000"; }, [](auto &p) { return p.MotorSpin; }, 3000},
        {"spin 40000", [](auto &e) { e.motorSpin = "40000"; }, [](auto &p) { return p.MotorSpin; }, 10000},
        {"spin 850", [](auto &e) { e.motorSpin = "850"; }, [](auto &p) { return p.MotorSpin; }, 800},
        {"spin 0.4", [](auto &e) { e.motorSpin = "0.4"; }, [](auto &p) { return p.MotorSpin; }, 100},
        {"spin -1", [](auto &e) { e.motorSpin = "-1"; }, [](auto &p) { return p.MotorSpin; }, 0},
        {"spin 10000, seven turns a wait", [](auto &e) { e.motorSpin = "10000"; e.spinWait = {7}; },
         [](auto &p) { return p.MotorSpin; }, 3600},
        {"sense 25000", [](auto &e) { e.senseTO = "25000"; }, [](auto &p) { return p.SenseTO; }, 20000},
        {"count 1e12", [](auto &e) { e.countTO = "1e12"; }, [](auto &p) { return p.CountTO; }, 20000},
        {"count empty", [](auto &e) { e.countTO = ""; }, [](auto &p) { return p.CountTO; }, 0},
        {"sense 50", [](auto &e) { e.senseTO = "50"; }, [](auto &p) { return p.SenseTO; }, 100},
        {"count 1", [](auto &e) { e.countTO = "1"; }, [](auto &p) { return p.CountTO; }, 100},
        {"sense 250", [](auto &e) { e.senseTO = "250"; }, [](auto &p) { return p.SenseTO; }, 200},
        {"count 1049", [](auto &e) { e.countTO = "1049"; }, [](auto &p) { return p.CountTO; }, 1000},
        {"count 255 in hundredths", [](auto &e) { e.countTO = "255"; e.countWait = {10, 10}; },
         [](auto &p) { return p.CountTO; }, 260},
        {"sense 250 in hundredths", [](auto &e) { e.senseTO = "250"; e.senseWait = {10, 10}; },
         [](auto &p) { return p.SenseTO; }, 250},
        {"sense 5000 in hundredths", [](auto &e) { e.senseTO = "5000"; e.senseWait = {10, 10}; },
         [](auto &p) { return p.SenseTO; }, 2550},
        // A time left as it opened stays as stored, whatever its box shows.
        {"time kept", [](auto &e) { e.motorTime = " 3000"; e.keptMotorTime = 3000; },
         [](auto &p) { return p.MotorTime; }, 3000},
        {"sense kept", [](auto &e) { e.keptSenseTO = 25000; }, [](auto &p) { return p.SenseTO; }, 25000},
        {"count kept", [](auto &e) { e.countTO = " 100"; e.keptCountTO = 1; }, [](auto &p) { return p.CountTO; }, 1},
        {"spin kept", [](auto &e) { e.motorSpin = " 800"; e.keptMotorSpin = 850; }, [](auto &p) { return p.MotorSpin; },
         850},
        {"light kept", [](auto &e) { e.setLuz = " 251"; e.keptSetLuz = 251; }, [](auto &p) { return p.SetLuz; }, 251},
        {"id 45", [](auto &e) { e.appID = "45"; }, [](auto &p) { return p.AppID; }, 31},
        {"id 33", [](auto &e) { e.appID = "33"; }, [](auto &p) { return p.AppID; }, 31},
        {"id -2", [](auto &e) { e.appID = "-2"; }, [](auto &p) { return p.AppID; }, 0},
        {"id 4.5", [](auto &e) { e.appID = "4.5"; }, [](auto &p) { return p.AppID; }, 4},
        {"auto steering", [](auto &e) { e.dirMode = 7; }, [](auto &p) { return p.DirMode; }, 1},
        {"steering kept", [](auto &e) { e.keptDirMode = 2; }, [](auto &p) { return p.DirMode; }, 2},
    };
    // Every case starts again from the unchanged base, so no entry leaks between cases.
    for (const auto &c : cases) {
        GlobalCfgEntries e = base;
        c.set(e);
        EXPECT_EQ(c.get(acceptedSettings(e)), c.stored) << c.what;
    }
    // Both names are trimmed as motorNameTyped trims them: "Brazo%Largo" loses its '%', and
    // "PinzaDeRobotX" is cut to ten characters.
    GlobalCfgEntries names = base;
    names.motNameLF = "Brazo%Largo";
    names.motNameRG = "PinzaDeRobotX";
    EXPECT_EQ(acceptedSettings(names).MotNameLF, QStringLiteral("BrazoLargo"));
    EXPECT_EQ(acceptedSettings(names).MotNameRG, QStringLiteral("PinzaDeRob"));
}

TEST(GlobalCfgAccept, SteeringModeSetsTheVariantOfTurnBlocksOnEverySheet)
{
    ProgramState &p = prog();
    // Every motor Subtype at the ends of the main sheet and of subroutine 8.
    const std::vector<std::pair<int, int>> places = {{0, 1}, {0, 593}, {8, 1}, {8, 121}, {3, 64}};
    for (auto [sheet, pos0] : places)
        for (int st = MotorAvanzar; st <= MotorApagar; ++st) {
            // sheetRecord gives a writable record of any sheet by position.
            GrafoRecord &r = sheetRecord(sheet, pos0 + st - MotorAvanzar);
            r.Type = Motores;
            r.Subtype = uint8_t(st);
            r.Variant = DireccionRobot;
        }
    // A record of another family with a turn Subtype is no turn block.
    p.ProgGrafos[300] = {};
    p.ProgGrafos[300].Type = Salidas;
    p.ProgGrafos[300].Subtype = MotorDoblarIzquierda;
    p.ProgGrafos[300].Variant = DireccionRobot;

    // applyDirModeToRecords reports whether it changed any Variant. Mode 0 over records already
    // set to DireccionRobot changes nothing, and mode 1 changes the turns.
    EXPECT_FALSE(applyDirModeToRecords(0));
    EXPECT_TRUE(applyDirModeToRecords(1));
    // The bound includes sheetCapacity itself. Empty records (Type 0) are skipped. Only Motores
    // records with a Subtype from MotorDoblarIzquierda to MotorGirarHorario must turn
    // DireccionAuto, so the Salidas record at 300 stays DireccionRobot.
    for (int sheet = 0; sheet < kSheets; ++sheet)
        for (int i = 0; i <= sheetCapacity(sheet); ++i) {
            const GrafoRecord &r = sheetRecord(sheet, i);
            const bool turn = r.Type == Motores && r.Subtype >= MotorDoblarIzquierda && r.Subtype <= MotorGirarHorario;
            if (r.Type != 0) {
                EXPECT_EQ(r.Variant, turn ? DireccionAuto : DireccionRobot) << sheet << " " << i;
            }
        }
    // Repeating a mode already applied reports no change; going back to 0 reports one.
    EXPECT_FALSE(applyDirModeToRecords(1));
    EXPECT_TRUE(applyDirModeToRecords(0));
    EXPECT_EQ(p.SubGrafos[8][128 - 3].Variant, DireccionRobot);
    EXPECT_EQ(p.ProgGrafos[600 - 3].Variant, DireccionRobot);
    // A file's type that is neither, kept until one is chosen, leaves every turn as it is.
    p.ProgGrafos[600 - 3].Variant = DireccionAuto;
    for (const uint8_t neither : {2, 255}) {
        EXPECT_FALSE(applyDirModeToRecords(neither));
        EXPECT_EQ(p.SubGrafos[8][128 - 3].Variant, DireccionRobot);
        EXPECT_EQ(p.ProgGrafos[600 - 3].Variant, DireccionAuto);
    }
}

class GlobalCfgLibrary : public ::testing::Test {
protected:
    // The fake loader keeps its settings across the reloads of one test, so each test sets what it
    // varies.
    testing_support::FakeLoader loader;
    const QString other = QStringLiteral("/libs/Otra.LIB");
};

TEST_F(GlobalCfgLibrary, AnotherLibraryIsLoadedCheckedAndShown)
{
    // Only paths listed in opens can be opened. note is appended to each log entry, so the log
    // shows the control code at each step. The model and memory given here are what the panels
    // should show.
    loader.opens << other;
    loader.code = QStringLiteral("OLD");
    loader.note = [this] { return QStringLiteral(" code=") + loader.code; };
    loader.model_ = QStringLiteral("K9Z1");
    loader.memory_ = 512;
    QString lib = other;
    EXPECT_TRUE(isOtherLibrary(lib)); // nothing loaded yet
    // reloadLibrary takes the path by reference and leaves it as the path it loaded.
    ASSERT_TRUE(reloadLibrary(lib).ok());
    EXPECT_EQ(lib, other);
    // The library values are the start's, the old control code gone, before the new
    // library is read.
    EXPECT_EQ(loader.log, (QStringList{"start values", "open Otra.LIB code=", "read code=", "check"}));
    EXPECT_EQ(panels().text[3], QStringLiteral("Libreria: K9Z1"));
    EXPECT_EQ(panels().text[5], QStringLiteral("Memoria: 0/512"));
    EXPECT_FALSE(isOtherLibrary(other));
    // A path with a "./" in it names the library already loaded.
    EXPECT_FALSE(isOtherLibrary(QStringLiteral("/libs/./Otra.LIB")));
    EXPECT_TRUE(isOtherLibrary(defaultLibraryPath()));
}

// A library read over the one in use shows what it declares, as the start-up shows it:
// a model and a memory it does not declare are not the old library's.
TEST_F(GlobalCfgLibrary, TheStatusBarShowsTheNewLibraryAsTheStartUpWould)
{
    loader.opens << other;
    QString lib = defaultLibraryPath();
    // A first load sets a model and a memory in panels 3 and 5, so the loop can see that the new
    // library replaces both.
    ASSERT_TRUE(reloadLibrary(lib).ok());
    ASSERT_EQ(panels().text[3], QStringLiteral("Libreria: K3Q5"));
    ASSERT_EQ(panels().text[5], QStringLiteral("Memoria: 0/255"));
    // Whether the control code check passes or fails only decides the result; the panels show the
    // unknown model and memory either way.
    for (const bool matches : {true, false}) {
        SCOPED_TRACE(matches ? "its check passes" : "its check fails");
        loader.declaresModel = false;
        loader.matches = matches;
        lib = other;
        EXPECT_EQ(reloadLibrary(lib).ok(), matches);
        EXPECT_EQ(panels().text[3], QStringLiteral("Libreria: Desconocido"));
        EXPECT_EQ(panels().text[5], QStringLiteral("Memoria: 0/???"));
    }
}

TEST_F(GlobalCfgLibrary, EveryFailedLoadComesBackAsAnError)
{
    // Per case: the paths that open, the line the fake reports broken, whether the control code
    // matches, the path lib should hold afterwards, and how the error text must begin.
    const struct {
        const char *what;
        QStringList opens;
        QString brokenLine;
        bool matches;
        QString loadedPath;
        const char *textStart;
    } cases[] = {
        {"nothing opens", {}, {}, true, other, "no se encuentra"},
        {"the default stands in", {defaultLibraryPath()}, {}, true, defaultLibraryPath(),
         "Error al Abrir la Libreria!\r\n/libs/Otra.LIB\r\nno se encuentra /libs/Otra.LIB\r\nSe usa la Libreria "},
        {"a broken line", {other}, QStringLiteral("Linea 3"), true, other, "Linea 3"},
        {"a wrong control code", {other}, {}, false, other, "Falla en la Libreria de Datos de Compilacion!"},
    };
    // Each case sets all three loader fields it varies, since the loader is shared by all cases.
    for (const auto &c : cases) {
        loader.opens = c.opens;
        loader.brokenLine = c.brokenLine;
        loader.matches = c.matches;
        QString lib = other;
        const common::FileResult<void> r = reloadLibrary(lib);
        // Every case must fail, even when the default library opens in place of the one asked for.
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_TRUE(r.error().text.startsWith(QString::fromLatin1(c.textStart))) << c.what << ": " << r.error().text.toStdString();
        // The path left in lib is checked only when some file opened; when nothing opens,
        // loadedPath is not checked.
        if (!c.opens.isEmpty()) {
            EXPECT_EQ(lib, c.loadedPath) << c.what;
        }
    }
}
