/*
 * Checks the rules behind the block dialogs without opening any window. These are the codes a new
 * block starts with, how list items map to Subtype, Variant and operand fields and back, the time
 * and sensor help lines, how typed names become jump targets, and which labels the active sheet
 * offers. Most cases start from a record that resetRecord has just filled, so only the function
 * under test sets its fields. Where an inverse function exists, the same table checks it, so each
 * mapping is tested both ways.
 */
#include "blocks/calculation.h"
#include "blocks/decision.h"
#include "blocks/jumptarget.h"
#include "blocks/wait.h"

#include "editor/model.h"

#include <gtest/gtest.h>

using namespace blocks;
using namespace program;

namespace {

// A record's numeric codes in field order; Text is left out, so expectFields never checks it.
struct Fields {
    int type, subtype, variant, arg1, arg2, result;
};

void expectFields(const GrafoRecord &r, Fields f, const char *what)
{
    EXPECT_EQ(r.Type, f.type) << what;
    EXPECT_EQ(r.Subtype, f.subtype) << what;
    EXPECT_EQ(r.Variant, f.variant) << what;
    EXPECT_EQ(r.Arg1, f.arg1) << what;
    EXPECT_EQ(r.Arg2, f.arg2) << what;
    EXPECT_EQ(r.Result, f.result) << what;
}

GrafoRecord reset()
{
    GrafoRecord r;
    resetRecord(r);
    return r;
}

} // namespace

TEST(DialogRules, NewBlocksOfEachDialog)
{
    // Each maker fills a freshly reset record; the expected codes are Type, Subtype, Variant,
    // Arg1, Arg2 and Result.
    const struct {
        const char *what;
        void (*make)(GrafoRecord &);
        Fields f;
    } cases[] = {
        {"arithmetic", [](GrafoRecord &r) { newCalculation(r, calculoMatematico()); }, {14, 10, 12, 1, 1, 1}},
        {"logic", [](GrafoRecord &r) { newCalculation(r, calculoLogico()); }, {14, 12, 12, 1, 1, 1}},
        {"load", newLoad, {14, 15, 11, 1, 1, 0}},
        {"comparison", newComparison, {15, 10, 11, 1, 1, 0}},
        // The sensor decision and wait keep the palette's Subtype preset (here the reset's 0).
        {"sensor decision", newSensorDecision, {15, 0, 10, 1, 0, 0}},
        {"repeat", [](GrafoRecord &r) { newRepeat(r, QStringLiteral("Inicio")); }, {15, 21, 11, 1, 0, 0}},
        {"timed wait", newTimedWait, {13, 0, 10, 1, 0, 0}},
        {"sensor wait", newSensorWait, {13, 0, 12, 1, 0, 0}},
    };
    for (const auto &c : cases) {
        GrafoRecord r = reset();
        c.make(r);
        expectFields(r, c.f, c.what);
    }
}

TEST(DialogRules, OperatorItemsToSubtypesAndPictures)
{
    // Items count from 1, and Subtype and picture step with the item from each list's start.
    // Comparisons begin at Subtype 10 and picture 13, so item 6 gives Subtype 15 and picture 13 +
    // 6 - 1 = 18.
    const struct {
        OperatorList ops;
        int item, subtype, picture;
    } cases[] = {
        {calculoMatematico().operators, 1, 10, 8}, {calculoMatematico().operators, 2, 11, 9},
        {calculoLogico().operators, 1, 12, 10},    {calculoLogico().operators, 3, 14, 12},
        {kComparisons, 1, 10, 13},                 {kComparisons, 4, 13, 16},
        {kComparisons, 6, 15, 18},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(operatorSubtype(c.ops, c.item), c.subtype);
        EXPECT_EQ(operatorItem(c.ops, uint8_t(c.subtype)), c.item);
        EXPECT_EQ(c.ops.firstPicture + c.item - 1, c.picture);
    }
    // A Subtype outside the list, only from a damaged file, selects no item.
    EXPECT_EQ(operatorItem(calculoMatematico().operators, CalcY), 0);
    EXPECT_EQ(operatorItem(kComparisons, DecisionLuz), 0);
}

// Item 6 is the constant the editor holds; any other item is that variable.
TEST(DialogRules, SecondOperandConstantOrVariable)
{
    // Item 6 stores the given 200 in the field the member pointer names; any other item stores its
    // own number. The Variant for constant and variable differs by block: 11 and 12 for
    // calculations, 10 and 11 for comparisons and waits.
    const struct {
        const char *what;
        ConstOrVariable op;
        int item;
        int variant, value;
    } cases[] = {
        {"calculation constant", kCalcSecond, 6, 11, 200}, {"calculation variable", kCalcSecond, 2, 12, 2},
        {"comparison constant", kCompareSecond, 6, 10, 200}, {"comparison variable", kCompareSecond, 5, 11, 5},
        {"wait constant", kWaitTime, 6, 10, 200},          {"wait variable", kWaitTime, 3, 11, 3},
    };
    for (const auto &c : cases) {
        GrafoRecord r = reset();
        chooseOperand(r, c.op, c.item, 200);
        EXPECT_EQ(r.Variant, c.variant) << c.what;
        EXPECT_EQ(r.*c.op.field, c.value) << c.what;
        EXPECT_EQ(operandItem(r, c.op), c.item) << c.what;
    }
}

TEST(DialogRules, CalculationsWorkInPlaceAndLoadsCopy)
{
    GrafoRecord r = reset();
    newCalculation(r, calculoMatematico());
    // The chosen variable goes into both Arg1 and Result, since the calculation works in place.
    chooseCalcVariable(r, 3);
    EXPECT_EQ(r.Arg1, 3);
    EXPECT_EQ(r.Result, 3);
    // A stored block with a variable second operand shows Arg1 as its result too.
    r.Result = 5;
    // showCalculation resets Result to Arg1 unless Variant is ArgConstante, in which case the
    // stored 5 stays.
    showCalculation(r);
    EXPECT_EQ(r.Result, 3);
    r.Variant = ArgConstante;
    r.Result = 5;
    showCalculation(r);
    EXPECT_EQ(r.Result, 5);

    // The load's source is Arg1, its destination Arg2 (the reverse of the in-place pairing).
    const struct {
        int item;
        int variant, arg1, shownItem;
    } sources[] = {{6, 11, 42, 6}, {7, 13, 7, 7}, {2, 12, 2, 2}};
    // Item 6 stores the constant 42 with Variant 11, item 7 stores 7 with Variant 13, and other
    // items store their number with Variant 12. The destination set first stays in Arg2 as 3.
    for (const auto &s : sources) {
        GrafoRecord l = reset();
        newLoad(l);
        l.Arg2 = VVerde;
        chooseLoadSource(l, s.item, 42);
        expectFields(l, {14, 15, s.variant, s.arg1, 3, 0}, "load");
        EXPECT_EQ(loadSourceItem(l), s.shownItem);
    }
}

TEST(DialogRules, DecisionTypeAndRepeat)
{
    // The invert flag picks the decision Type. newRepeat clears an inversion left on the record
    // and sets the label, and chooseRepeatCounter stores the counter in Arg1 with Variant 11.
    EXPECT_EQ(decisionType(true), DecisionInvertida);
    EXPECT_EQ(decisionType(false), Decision);
    GrafoRecord r = reset();
    r.Type = DecisionInvertida;
    EXPECT_TRUE(isInverted(r));
    newRepeat(r, QStringLiteral("GIRO"));
    EXPECT_EQ(r.Text, QStringLiteral("GIRO"));
    EXPECT_FALSE(isInverted(r));
    chooseRepeatCounter(r, 4);
    EXPECT_EQ(r.Arg1, 4);
    EXPECT_EQ(r.Variant, 11);
    EXPECT_EQ(kRepeatArg2, 1);
}

TEST(DialogRules, TimeBasesAndSensorWaitTypes)
{
    const struct {
        TimeBase base;
        int subtype;
    } bases[] = {{TimeBase::Segundo, 10}, {TimeBase::Decima, 11}, {TimeBase::Milesima, 18}};
    // Seconds, tenths and thousandths map to Subtypes 10, 11 and 18 both ways; EsperaCentesimas
    // and 12 map to no base.
    for (const auto &b : bases) {
        EXPECT_EQ(timeBaseSubtype(b.base), b.subtype);
        EXPECT_EQ(timeBaseOf(uint8_t(b.subtype)), b.base);
    }
    EXPECT_EQ(timeBaseOf(EsperaCentesimas), std::nullopt);
    EXPECT_EQ(timeBaseOf(12), std::nullopt);

    EXPECT_EQ(sensorWaitVariant(1), Mientras);
    EXPECT_EQ(sensorWaitVariant(2), Hasta);
    EXPECT_EQ(sensorWaitItem(Mientras), 1);
    EXPECT_EQ(sensorWaitItem(Hasta), 2);
}

TEST(DialogRules, TimedWaitHelpLine)
{
    using TB = std::optional<TimeBase>;
    const TB s = TimeBase::Segundo, d = TimeBase::Decima, m = TimeBase::Milesima;
    // Each row gives base, count, dirMode, spin time, decimal point and the expected line. The
    // count is in units of the base, so 255 tenths read 25.5 and 255 thousandths 0.255, with the
    // given point. Only tenths with dirMode 0 read Segs., with an angle when the spin time is
    // above 0. Every other base or mode reads Segundos, and no base leaves only "Demora = ".
    const struct {
        TB base;
        int n, dirMode, spin;
        const char *point;
        const char *line;
    } cases[] = {
        {s, 1, 0, 800, ".", "Demora = 1 Segundos"},
        {s, 255, 1, 800, ",", "Demora = 255 Segundos"},
        {d, 10, 0, 800, ".", "Demora = 1 Segs.          (Angulo: 56°)"},
        // The angle has one blank where a minus would stand, the seconds none.
        {d, 0, 0, 800, ".", "Demora = 0 Segs.          (Angulo: 0°)"},
        {d, 3, 0, 800, ",", "Demora = 0,3 Segs.          (Angulo: 16°)"},
        {d, 255, 0, 300, ".", "Demora = 25.5 Segs.          (Angulo: 3825°)"},
        {d, 10, 1, 800, ".", "Demora = 1 Segundos"},
        {d, 3, 2, 800, ",", "Demora = 0,3 Segundos"},
        // No spin time, no angle: nothing divides by it.
        {d, 10, 0, 0, ".", "Demora = 1 Segs."},
        {d, 10, 0, -5, ",", "Demora = 1 Segs."},
        {d, 10, 1, 0, ".", "Demora = 1 Segundos"},
        {m, 255, 0, 800, ".", "Demora = 0.255 Segundos"},
        {m, 1, 1, 0, ",", "Demora = 0,001 Segundos"},
        {std::nullopt, 10, 0, 800, ".", "Demora = "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quickHelpTime(TiempoConstante, c.base, c.n, uint8_t(c.dirMode), int16_t(c.spin),
                                QString::fromUtf8(c.point)),
                  QString::fromUtf8(c.line))
            << c.line;
    // A time held in a variable keeps its own line.
    EXPECT_EQ(quickHelpTime(TiempoVariable, s, 1, 0, 800, QStringLiteral(".")), std::nullopt);
    // A variable time gets no line from quickHelpTime; this fixed text is its line.
    EXPECT_EQ(timeByVariableHelp(), QStringLiteral("Tiempo Definido por Variable"));
}

TEST(DialogRules, SensorWaitHelpLine)
{
    const struct {
        int subtype;
        const char *phrase;
    } phrases[] = {{12, "Halla Luz"},          {13, "Este Presionado el Sensor"}, {14, "Halla Señal del Control"},
                   {15, "Halla Sonido"},       {16, "Halla Mensaje de la PC"},    {17, ""},
                   {10, ""}};
    // Subtypes 12 to 16 have phrases; 17 and 10 give an empty one. Hasta adds Que before the
    // phrase, and an empty phrase still keeps the trailing blank.
    for (const auto &p : phrases)
        EXPECT_EQ(sensorWaitPhrase(uint8_t(p.subtype)), QString::fromUtf8(p.phrase)) << p.subtype;
    EXPECT_EQ(quickHelpSensor(Mientras, QStringLiteral("Halla Luz")), QStringLiteral("Esperar Mientras Halla Luz"));
    EXPECT_EQ(quickHelpSensor(Hasta, QStringLiteral("Halla Luz")), QStringLiteral("Esperar Hasta Que Halla Luz"));
    EXPECT_EQ(quickHelpSensor(Hasta, QString()), QStringLiteral("Esperar Hasta Que "));
}

TEST(DialogRules, JumpTarget)
{
    const struct {
        const char *text, *cut;
    } cuts[] = {{"Etiqueta12", "Etiqueta"}, {"Etiqueta", "Etiqueta"}, {"GIRO", "GIRO"}, {"", ""}, {"123456789", "12345678"},
               // A character without a byte in the code page is dropped, not counted.
               {"Ωa", "a"}, {"ΦΩ12345678", "12345678"}, {"Año€ŠŽ", "Año€ŠŽ"}};
    // nameAsTyped drops characters the code page has no byte for, then keeps at most 8. So
    // "ΦΩ12345678" loses the two Greek letters and keeps all eight digits, while "123456789" loses
    // its last digit.
    for (const auto &c : cuts)
        EXPECT_EQ(nameAsTyped(QString::fromUtf8(c.text)), QString::fromUtf8(c.cut));

    // An empty stored target is replaced by the label given; any other target stays, even one that
    // no label has.
    EXPECT_EQ(decisionTargetAtLoad(QString(), QStringLiteral("Inicio")), QStringLiteral("Inicio"));
    EXPECT_EQ(decisionTargetAtLoad(QStringLiteral("NADIE"), QStringLiteral("Inicio")), QStringLiteral("NADIE"));

    const struct {
        const char *target, *loaded;
        const char *stored; // null: refused
    } oks[] = {
        {"mi meta", "Inicio", "mi_meta"}, {"a:b,c", "", "a_b_c"},   {"NADIE", "Inicio", "NADIE"},
        {"mi meta", "mi meta", "mi meta"}, {"", "Inicio", nullptr}, {"", "", nullptr},
        {" ", "", "_"},
        // The label rule whole: ";" would cut the source line, a control character break it.
        {"A;B", "Inicio", "A_B"}, {"X Y:Z", "", "X_Y_Z"}, {"t\tu\x7f", "", "t_u_"},
    };
    // targetAtOk refuses an empty target and turns blanks, ":", ",", ";" and control characters
    // into "_". A target equal to the loaded one is kept as it stands, blanks and all.
    for (const auto &o : oks) {
        const std::optional<QString> t = targetAtOk(QString::fromUtf8(o.target), QString::fromUtf8(o.loaded));
        if (o.stored) {
            EXPECT_EQ(t, QString::fromUtf8(o.stored)) << o.target;
        } else {
            EXPECT_EQ(t, std::nullopt) << o.target;
        }
    }
}

TEST(DialogRules, LabelsOfTheActiveSheet)
{
    // After the reset only sheet 0's "Inicio" exists. The labels listed are the first LabelCount
    // names of ActiveSheet, and firstLabel is the first of them.
    editor::resetProgramModel();
    EXPECT_EQ(activeSheetLabels(), QStringList{QStringLiteral("Inicio")});
    EXPECT_EQ(firstLabel(), QStringLiteral("Inicio"));
    ProgramState &p = prog();
    p.LabelNames[0][1].Name = QStringLiteral("VUELTA");
    p.LabelCount[0] = 2;
    p.ActiveSheet = 2;
    p.LabelNames[2][0].Name = QStringLiteral("GIRO");
    p.LabelNames[2][1].Name = QStringLiteral("OTRA");
    p.LabelCount[2] = 2;
    EXPECT_EQ(activeSheetLabels(), (QStringList{QStringLiteral("GIRO"), QStringLiteral("OTRA")}));
    EXPECT_EQ(firstLabel(), QStringLiteral("GIRO"));
    p.ActiveSheet = 0;
    EXPECT_EQ(activeSheetLabels(), (QStringList{QStringLiteral("Inicio"), QStringLiteral("VUELTA")}));
}
