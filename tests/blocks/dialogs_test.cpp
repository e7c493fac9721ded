// The calculation, decision, repeat and wait dialogs as a user meets them: opened from
// their palette cells or by "Modificar", previewed by the real renderer, committed.
#include "blocks/win/calculationdialogs.h"
#include "blocks/win/decisiondialogs.h"
#include "blocks/win/dialogs.h"
#include "blocks/win/formsalidamensaje.h"
#include "blocks/win/formsalidasonido.h"
#include "blocks/win/formsalidasonidotour.h"
#include "blocks/win/jumptargetcombo.h"
#include "blocks/win/operandlist.h"
#include "blocks/win/paletteform.h"
#include "blocks/win/waitdialogs.h"
#include "blocks/host.h"

#include "editor/model.h"
#include "editor/renderer.h"

#include "common/numbers.h"
#include "common/units.h"
#include "common/win/childwindow.h"
#include "common/win/updown.h"

#include "support/fakes.h"

#include "dialogfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QTreeWidget>
#include <QSlider>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace blocks;
using namespace editor;
using namespace program;
using common::childFrame;
using testing_support::ScriptedMessages;

using namespace dialogtest;

// Drives the calculation, load, decision, repeat, wait, sound, PC-message and melody dialogs
// through the Dialogs fixture. Each test opens a dialog from a palette cell, or in modify mode
// from a stored record, changes its controls as a user would, and ends with OK or Cancel. Between
// steps it checks the shared edit buffer ed().GrafoBuffer, which the dialogs update as controls
// change, along with captions, preview labels and the render and mark counters in host. After OK
// the block is read back from the program with stored(), and expectCodes compares Type, Subtype,
// Variant, Arg1, Arg2, Result and Text in that order. Program and host state carries across the
// steps of one test, so later expectations depend on earlier commits.
TEST_F(Dialogs, ArithmeticAndLogicFromThePalette)
{
    // Each case pairs a palette cell with its dialog's object name and caption, its starting
    // Subtype, and the Subtype expected after operation item 2 is chosen. Subtype is base + item -
    // 1, so 10 + 1 = 11 and 12 + 1 = 13.
    const struct {
        int cell;
        const char *name, *caption;
        int subtype, secondOperator;
    } cases[] = {{0, "formCalculoMatematico", "Calculo Matematico", 10, 11},
                 {1, "formCalculoLogico", "Calculo Logico", 12, 13}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *d = fromPalette<CalculationDialog>(4, c.cell);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->objectName(), QString::fromUtf8(c.name));
        EXPECT_EQ(title(d), QString::fromUtf8(c.caption));
        // A fresh block is Type 14 with Variant 12 (variable second operand), and 1 in the first
        // operand, the second operand and the result.
        expectCodes(ed().GrafoBuffer, {14, c.subtype, 12, 1, 1, 1, ""});
        EXPECT_FALSE(d->imgGrafo()->pixmap().isNull());
        EXPECT_TRUE(d->constantEditor()->txtConst()->isHidden());
        EXPECT_TRUE(d->lblConstant()->isHidden());

        // The result and the first operand are one choice, from either list.
        pick(d->icmbArgOne(), 3);
        EXPECT_EQ(d->icmbResult()->item(), 3);
        pick(d->icmbResult(), 4);
        EXPECT_EQ(d->icmbArgOne()->item(), 4);
        pick(d->icmbOperation(), 2);
        // This baseline lets the next step show that switching the second operand to the constant
        // costs exactly one render.
        const int renders = host.renders;

        // The constant round trip keeps what was typed.
        pick(d->icmbArgTwo(), 6);
        EXPECT_EQ(host.renders, renders + 1);
        QLineEdit *t = d->constantEditor()->txtConst();
        EXPECT_FALSE(t->isHidden());
        // The constant label starts at 1 and sits at the point over() gives for 700, 550 on the
        // dialog.
        EXPECT_EQ(d->lblConstant()->text(), QStringLiteral("1"));
        EXPECT_EQ(d->lblConstant()->pos(), over(d, 700, 550));
        // Variant 11 marks a constant second operand and Variant 12 a variable one. The comparison
        // dialog below uses a different pair.
        EXPECT_EQ(ed().GrafoBuffer.Variant, 11);
        EXPECT_EQ(ed().GrafoBuffer.Arg2, 1);
        // 300 is outside the byte range. Arg2 and the label are clamped to 255, while the box
        // itself still holds 300, as the check at the end of this block confirms.
        type(t, QStringLiteral("300"));
        EXPECT_EQ(ed().GrafoBuffer.Arg2, 255);
        EXPECT_EQ(d->lblConstant()->text(), QStringLiteral("255"));
        // Picking a variable hides the editor and writes its item, 2, into Arg2. Picking the
        // constant again rereads the box, so the clamped 255 comes back rather than 1.
        pick(d->icmbArgTwo(), 2);
        EXPECT_TRUE(t->isHidden());
        EXPECT_EQ(ed().GrafoBuffer.Variant, 12);
        EXPECT_EQ(ed().GrafoBuffer.Arg2, 2);
        pick(d->icmbArgTwo(), 6);
        EXPECT_EQ(ed().GrafoBuffer.Arg2, 255);
        EXPECT_EQ(t->text(), QStringLiteral("300"));

        ok(d);
        // OK closed the dialog.
        EXPECT_FALSE(open());
        // Each loop pass appends one block, so the new one is read at index ProgLength - 1.
        const GrafoRecord &r = stored(prog().ProgLength - 1);
        // Arg1 and Result are both 4 because the last pick was result item 4, which also set the
        // first operand.
        expectCodes(r, {14, c.secondOperator, 11, 4, 255, 4, ""});
        EXPECT_TRUE(r.Description.startsWith(QStringLiteral("Var. Rosa Igual Var. Rosa ")));
    }
}

// Escape in an open drop-down list is the list's: it closes, and the dialog stays with
// what was set in it. Escape elsewhere is still Cancel.
TEST_F(Dialogs, EscapeInAnOpenListClosesOnlyTheList)
{
    // The frame must be the active window so that the popup opens and key events reach real
    // widgets.
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QPointer<CalculationDialog> d = fromPalette<CalculationDialog>(4, 0);
    ASSERT_FALSE(d.isNull());
    pick(d->icmbArgOne(), 3);
    pick(d->icmbOperation(), 2);
    pick(d->icmbArgTwo(), 5);
    const GrafoRecord set = ed().GrafoBuffer;
    OperandList *list = d->icmbArgTwo();
    list->showPopup();
    QWidget *popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QWidget *keys = QApplication::focusWidget();
    // Escape goes to the focused widget if that widget lives inside the popup, and otherwise to
    // the popup itself. Either way the popup should take it.
    QTest::keyClick(keys && keys->window() == popup ? keys : popup, Qt::Key_Escape);
    settle();
    ASSERT_FALSE(d.isNull());
    EXPECT_TRUE(open());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Only the popup closed. Every pick and the whole buffer are as they were before Escape.
    EXPECT_EQ(list->item(), 5);
    EXPECT_EQ(d->icmbArgOne()->item(), 3);
    EXPECT_EQ(d->icmbOperation()->item(), 2);
    expectCodes(ed().GrafoBuffer, {set.Type, set.Subtype, set.Variant, set.Arg1, set.Arg2, set.Result, ""});

    // With no popup open, Escape on the list reaches the dialog and cancels it. The QPointer turns
    // null once the dialog is deleted, and the program keeps its single block.
    QTest::keyClick(list, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(prog().ProgLength, 1);
}

// Committing a fresh calculation unchanged stores its default codes: subtype 10 for the first
// operation, and the first variable in both operands and the result.
TEST_F(Dialogs, CalculationCommittedAtOnceIsRedPlusRed)
{
    auto *d = fromPalette<CalculationDialog>(4, 0);
    ASSERT_NE(d, nullptr);
    ok(d);
    ASSERT_EQ(prog().ProgLength, 2);
    expectCodes(stored(), {14, 10, 12, 1, 1, 1, ""});
    EXPECT_TRUE(stored().Description.startsWith(QStringLiteral("Var. Roja Igual Var. Roja Mas Var. Roja")));
}

TEST_F(Dialogs, ModifyCalculations)
{
    // A logic block with subtype 13 loads as operation item 2 (13 - 12 + 1). Its Variant 11 loads
    // the constant editor with Arg2 200.
    auto *d = modify<CalculationDialog>(record({14, 13, 11, 2, 200, 2, ""}));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Calculo Logico [Modificar]"));
    EXPECT_EQ(d->icmbOperation()->item(), 2);
    EXPECT_EQ(d->icmbArgTwo()->item(), 6);
    EXPECT_EQ(d->constantEditor()->txtConst()->text(), QStringLiteral("200"));
    EXPECT_EQ(d->lblConstant()->text(), QStringLiteral("200"));
    EXPECT_FALSE(d->lblConstant()->isHidden());
    // Operation item 3 is stored as subtype 14. The constant 200 and both operands pass through
    // unchanged.
    pick(d->icmbOperation(), 3);
    ok(d);
    expectCodes(stored(), {14, 14, 11, 2, 200, 2, ""});
    // A commit in modify mode is reported once through headless.modifiedShown.
    EXPECT_EQ(ed().headless.modifiedShown, 1);

    // A variable second operand: the result follows the first operand at load.
    d = modify<CalculationDialog>(record({14, 11, 12, 3, 5, 1, ""}));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Calculo Matematico [Modificar]"));
    // The record's Result of 1 is not kept. The result combo follows Arg1 at load, so OK stores
    // Result 3.
    EXPECT_EQ(d->icmbResult()->item(), 3);
    EXPECT_EQ(d->icmbArgTwo()->item(), 5);
    EXPECT_TRUE(d->constantEditor()->txtConst()->isHidden());
    ok(d);
    expectCodes(stored(), {14, 11, 12, 3, 5, 3, ""});
}

TEST_F(Dialogs, LoadDialog)
{
    // In the load dialog the constant sits on the first operand. It starts on item 6 of the seven
    // items, which is the constant, with Variant 11.
    auto *d = fromPalette<formCalculoCarga>(4, 2);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Carga de Variables"));
    expectCodes(ed().GrafoBuffer, {14, 15, 11, 1, 1, 0, ""});
    EXPECT_EQ(d->icmbArgOne()->count(), 7);
    EXPECT_EQ(d->icmbArgOne()->item(), 6);
    EXPECT_FALSE(d->constantEditor()->txtConst()->isHidden());
    EXPECT_EQ(d->lblConstant()->pos(), over(d, 240, 360));
    // A typed value goes straight into Arg1.
    type(d->constantEditor()->txtConst(), QStringLiteral("42"));
    EXPECT_EQ(ed().GrafoBuffer.Arg1, 42);
    // Item 7 gives Variant 13 with Arg1 7 and hides the constant editor.
    pick(d->icmbArgOne(), 7);
    expectCodes(ed().GrafoBuffer, {14, 15, 13, 7, 1, 0, ""});
    EXPECT_TRUE(d->constantEditor()->txtConst()->isHidden());
    // A variable source gives Variant 12. Arg1 holds the source item 2 and Arg2 the destination
    // item 4.
    pick(d->icmbArgOne(), 2);
    pick(d->icmbArgTwo(), 4);
    ok(d);
    expectCodes(stored(), {14, 15, 12, 2, 4, 0, ""});
    EXPECT_TRUE(stored().Description.startsWith(QStringLiteral("Copiar Var. Azul en Var. Rosa")));

    // A stored source variable or the random marker survives a load and an OK.
    for (Codes c : {Codes{14, 15, 12, 2, 3, 0, ""}, Codes{14, 15, 13, 7, 5, 0, ""}, Codes{14, 15, 11, 99, 2, 0, ""}}) {
        // The three records cover a variable source, the random marker (Variant 13) and a constant
        // 99. Each must come back identical after a load and an OK.
        d = modify<formCalculoCarga>(record(c));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(title(d), QStringLiteral("Carga de Variables [Modificar]"));
        ok(d);
        expectCodes(stored(), c);
    }
}

TEST_F(Dialogs, ComparisonFromThePalette)
{
    // A second label on the sheet makes the target combo hold two entries, "Inicio" and "VUELTA".
    prog().LabelNames[0][1].Name = QStringLiteral("VUELTA");
    prog().LabelCount[0] = 2;
    auto *d = fromPalette<formDecisionComparar>(5, 4);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Decisiones por Comparacion"));
    // A comparison starts as Type 15, Subtype 10 and Variant 11 (variable second operand), with
    // target "Inicio".
    expectCodes(ed().GrafoBuffer, {15, 10, 11, 1, 1, 0, "Inicio"});
    JumpTargetCombo *cmb = d->cmbEtiquetas();
    ASSERT_EQ(cmb->count(), 2);
    EXPECT_EQ(cmb->itemText(1), QStringLiteral("VUELTA"));
    EXPECT_EQ(cmb->currentText(), QStringLiteral("Inicio"));
    EXPECT_EQ(d->lblEtiqueta()->text(), QStringLiteral("Inicio"));
    EXPECT_EQ(d->lblEtiqueta()->pos(), over(d, 1460, 240));
    EXPECT_TRUE(d->constantEditor()->txtConst()->isHidden());
    EXPECT_FALSE(d->chkInvert()->isChecked());

    // Comparison subtype is 9 + item, so item 4 gives 13.
    pick(d->icmbOperation(), 4);
    EXPECT_EQ(ed().GrafoBuffer.Subtype, 13);
    // The invert box flips Type between 15 and 16. After three clicks it ends checked, so OK
    // stores 16.
    box(d->chkInvert());
    EXPECT_EQ(ed().GrafoBuffer.Type, 16);
    box(d->chkInvert());
    EXPECT_EQ(ed().GrafoBuffer.Type, 15);
    box(d->chkInvert());
    pick(d->icmbArgOne(), 2);
    // Unlike a calculation, a comparison with a constant second operand is stored with Variant 10.
    pick(d->icmbArgTwo(), 6);
    EXPECT_FALSE(d->constantEditor()->txtConst()->isHidden());
    EXPECT_EQ(d->lblConstant()->pos(), over(d, 690, 340));
    type(d->constantEditor()->txtConst(), QStringLiteral("100"));

    // A long target keeps its first eight characters, in the combo, the record and the caption.
    type(cmb->lineEdit(), QStringLiteral("Etiqueta12"));
    EXPECT_EQ(cmb->currentText(), QStringLiteral("Etiqueta"));
    EXPECT_EQ(ed().GrafoBuffer.Text, QStringLiteral("Etiqueta"));
    EXPECT_EQ(d->lblEtiqueta()->text(), QStringLiteral("Etiqueta"));
    EXPECT_EQ(cmb->count(), 2); // typing adds no item
    const int renders = host.renders;
    // setCurrentIndex alone does not emit activated, so the signal is raised by hand. Choosing
    // "VUELTA" from the list replaces the typed text.
    cmb->setCurrentIndex(1);
    emit cmb->activated(1);
    EXPECT_EQ(ed().GrafoBuffer.Text, QStringLiteral("VUELTA"));
    EXPECT_EQ(host.renders, renders); // the target shows in its caption, not in a new render

    ok(d);
    // The stored block holds inverted Type 16, operation subtype 13, constant Variant 10, first
    // operand 2 and constant 100.
    expectCodes(stored(), {16, 13, 10, 2, 100, 0, "VUELTA"});
}

TEST_F(Dialogs, ModifyComparison)
{
    // Type 16 loads the invert box checked, and subtype 12 loads operation item 3.
    auto *d = modify<formDecisionComparar>(record({16, 12, 10, 3, 200, 0, "VUELTA"}));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Decisiones por Comparacion [Modificar]"));
    EXPECT_TRUE(d->chkInvert()->isChecked());
    EXPECT_EQ(d->icmbOperation()->item(), 3);
    EXPECT_EQ(d->constantEditor()->txtConst()->text(), QStringLiteral("200"));
    // Switching to a variable sets Variant 11 and Arg2 2. The 200 stays in the box, so returning
    // to the constant restores it before OK.
    pick(d->icmbArgTwo(), 2);
    EXPECT_TRUE(d->constantEditor()->txtConst()->isHidden());
    EXPECT_EQ(ed().GrafoBuffer.Variant, 11);
    EXPECT_EQ(ed().GrafoBuffer.Arg2, 2);
    pick(d->icmbArgTwo(), 6);
    ok(d);
    // The target names no label of the sheet: kept, the label may come later.
    expectCodes(stored(), {16, 12, 10, 3, 200, 0, "VUELTA"});

    // With a variable, the constant starts at 1.
    d = modify<formDecisionComparar>(record({15, 10, 11, 1, 4, 0, "Inicio"}));
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->chkInvert()->isChecked());
    pick(d->icmbArgTwo(), 6);
    EXPECT_EQ(ed().GrafoBuffer.Arg2, 1);
    // Cancel leaves the stored record as loaded and clears the mark on cell 1.
    cancel(d);
    expectCodes(stored(), {15, 10, 11, 1, 4, 0, "Inicio"});
    EXPECT_EQ(host.cleared, (std::vector<int>{1}));
}

TEST_F(Dialogs, SensorDecisionsFromThePalette)
{
    // Each sensor decision cell maps to one subtype from 16 to 20. Cell 4 is the comparison, so
    // the cases skip it.
    const struct {
        int cell, subtype;
        const char *caption;
    } cases[] = {
        {0, 16, "Decidir por Nivel Sensor de Luz"},
        {1, 17, "Decidir por Estado de Sensor de Tacto"},
        {2, 18, "Decidir por Estado de Sensor de Control Remoto (Infrarrojo)"},
        {3, 19, "Decidir por Estado de Microfono"},
        {5, 20, "Decidir por Estado Error del Ultimo Proceso"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        auto *d = fromPalette<formDecisionDirecta>(5, c.cell);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(title(d), QString::fromUtf8(c.caption));
        // Direct decisions use Variant 10 with Arg1 1. They show the target caption but no
        // constant.
        expectCodes(ed().GrafoBuffer, {15, c.subtype, 10, 1, 0, 0, "Inicio"});
        EXPECT_FALSE(d->lblEtiqueta()->isHidden());
        EXPECT_TRUE(d->lblConstant()->isHidden());
        ok(d);
        expectCodes(stored(prog().ProgLength - 1), {15, c.subtype, 10, 1, 0, 0, "Inicio"});
    }
    // Modify mode uses the caption "Decisiones" whatever the subtype. Unticking invert stores Type
    // 15.
    auto *d = modify<formDecisionDirecta>(record({16, 17, 10, 1, 0, 0, "Inicio"}));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Decisiones [Modificar]"));
    EXPECT_TRUE(d->chkInvert()->isChecked());
    box(d->chkInvert());
    ok(d);
    expectCodes(stored(), {15, 17, 10, 1, 0, 0, "Inicio"});
}

TEST_F(Dialogs, RepeatBlock)
{
    // Repeat starts with Variant 11 and its count editor and constant label hidden.
    auto *d = fromPalette<formSaltosRepetir>(6, 5);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Repetir (Saltar N veces a una etiqueta)"));
    expectCodes(ed().GrafoBuffer, {15, 21, 11, 1, 1, 0, "Inicio"});
    EXPECT_TRUE(d->constantEditor()->txtConst()->isHidden());
    EXPECT_TRUE(d->lblConstant()->isHidden());
    EXPECT_EQ(d->lblEtiqueta()->text(), QStringLiteral("Inicio"));
    // The counting variable goes into Arg1.
    pick(d->icmbArgOne(), 3);
    ok(d);
    expectCodes(stored(), {15, 21, 11, 3, 1, 0, "Inicio"});

    // Whatever a file held in Arg2, the hidden editor writes 1; a long target from a file
    // is kept whole.
    d = modify<formSaltosRepetir>(record({15, 21, 11, 2, 9, 0, "VUELTAS10"}));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Repetir (Saltar N veces a una etiqueta) [Modificar]"));
    // Arg2 9 from the record is replaced by 1 as soon as the dialog loads, before any edit.
    EXPECT_EQ(ed().GrafoBuffer.Arg2, 1);
    // This nine-character target is not cut to eight, unlike a typed one.
    EXPECT_EQ(d->cmbEtiquetas()->currentText(), QStringLiteral("VUELTAS10"));
    EXPECT_EQ(ed().GrafoBuffer.Text, QStringLiteral("VUELTAS10"));
    ok(d);
    expectCodes(stored(), {15, 21, 11, 2, 1, 0, "VUELTAS10"});
}

// The target each dialog loads: a stored one as it is, an empty one as each dialog says;
// a new block on a subroutine's sheet jumps to the subroutine's name.
TEST_F(Dialogs, TargetsAtLoad)
{
    // Each case gives a stored record and the target the dialog should load. Only an empty target
    // differs by dialog: decisions fall back to "Inicio", while repeat keeps it empty.
    const struct {
        const char *what;
        Codes stored;
        const char *shown;
    } cases[] = {
        {"comparison, no such label", {15, 11, 11, 1, 2, 0, "mi meta"}, "mi meta"},
        {"comparison, empty", {15, 11, 11, 1, 2, 0, ""}, "Inicio"},
        {"sensor decision, empty", {15, 18, 10, 1, 0, 0, ""}, "Inicio"},
        {"sensor decision, long", {15, 18, 10, 1, 0, 0, "ABCDEFGHIJ"}, "ABCDEFGHIJ"},
        {"repeat, empty", {15, 21, 11, 1, 1, 0, ""}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // JumpTargetDialog is the common type. The record decides which of the three dialogs
        // opens.
        auto *d = modify<JumpTargetDialog>(record(c.stored));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->cmbEtiquetas()->currentText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(ed().GrafoBuffer.Text, QString::fromUtf8(c.shown));
        EXPECT_EQ(d->lblEtiqueta()->text(), QString::fromUtf8(c.shown));
        cancel(d);
    }

    // After subroutineGiro(), the combo lists a single target, and new blocks from decision cells
    // 5 and 4 and from the repeat cell take "GIRO" as their target.
    subroutineGiro();
    for (int cell : {5, 4}) {
        auto *d = fromPalette<DecisionDialog>(5, cell);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->cmbEtiquetas()->count(), 1);
        EXPECT_EQ(ed().GrafoBuffer.Text, QStringLiteral("GIRO"));
        cancel(d);
    }
    auto *r = fromPalette<formSaltosRepetir>(6, 5);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(ed().GrafoBuffer.Text, QStringLiteral("GIRO"));
    ok(r);
    // OK stores the repeat at index 1 of SubGrafos[1], with "GIRO" as its target.
    EXPECT_EQ(prog().SubGrafos[1][1].Text, QStringLiteral("GIRO"));
}

// OK refuses an empty target and the dialog stays open; a typed target is sanitized,
// one loaded from a file is kept as it was.
TEST_F(Dialogs, TargetAtOk)
{
    auto *d = fromPalette<formDecisionDirecta>(5, 1);
    ASSERT_NE(d, nullptr);
    // Clearing the target empties Text in the buffer at once.
    type(d->cmbEtiquetas()->lineEdit(), QString());
    EXPECT_EQ(ed().GrafoBuffer.Text, QString());
    // OK with no target shows one exclamation message and leaves the dialog open and active. The
    // program stays at one block.
    ok(d);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error: Etiqueta de Salto"));
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("Indique la Etiqueta a la que se Debe Saltar!"));
    EXPECT_EQ(msgs.shown[0].icon, common::MsgIcon::Exclamation);
    EXPECT_TRUE(open());
    EXPECT_EQ(active<formDecisionDirecta>(), d);
    EXPECT_EQ(prog().ProgLength, 1);
    // The colon and the space are each replaced by an underscore, so "mi: meta" becomes
    // "mi__meta".
    type(d->cmbEtiquetas()->lineEdit(), QStringLiteral("mi: meta"));
    ok(d);
    EXPECT_FALSE(open());
    ASSERT_EQ(prog().ProgLength, 2);
    EXPECT_EQ(stored().Text, QStringLiteral("mi__meta"));

    // In modify mode the refusal keeps the cell's mark; the block is not touched.
    msgs.shown.clear();
    auto *r = modify<formSaltosRepetir>(record({15, 21, 11, 1, 1, 0, ""}));
    ASSERT_NE(r, nullptr);
    // The refusal does not clear cell 1's mark. Only the Cancel that follows does.
    ok(r);
    EXPECT_EQ(msgs.shown.size(), 1);
    EXPECT_TRUE(open());
    EXPECT_TRUE(host.cleared.empty());
    cancel(r);
    EXPECT_EQ(host.cleared, (std::vector<int>{1}));

    // A stored target containing a space is kept as "MI META", not sanitized like typed text.
    r = modify<formSaltosRepetir>(record({15, 21, 11, 1, 1, 0, "MI META"}));
    ASSERT_NE(r, nullptr);
    ok(r);
    EXPECT_EQ(stored().Text, QStringLiteral("MI META"));
}

TEST_F(Dialogs, TimedWaitFromThePalette)
{
    // DirMode 0 and MotorSpin 800 feed the angle that the tenths line shows.
    prog().Settings.DirMode = 0;
    prog().Settings.MotorSpin = 800;
    // The help line uses the user's decimal point, so the expectations build it from
    // userDecimalPoint rather than a literal.
    const QString point = common::userDecimalPoint();
    auto *d = fromPalette<formEsperaTiempo>(3, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Espera por Tiempo"));
    // A timed wait starts as Type 13, Subtype 10 (seconds) and Variant 10 (constant), with Arg1 1.
    expectCodes(ed().GrafoBuffer, {13, 10, 10, 1, 0, 0, ""});
    EXPECT_TRUE(d->opt1Seg()->isChecked());
    // The radio caption is a fixed literal with a comma, whatever the user's decimal point.
    EXPECT_EQ(d->opt100mSeg()->text(), QStringLiteral("0,1 Segundo"));
    EXPECT_EQ(d->constantEditor()->txtConst()->text(), QStringLiteral("1"));
    EXPECT_EQ(d->lblQuickHelp()->text(), QStringLiteral("Demora = 1 Segundos"));
    EXPECT_EQ(d->lblConstant()->pos(), over(d, 300, 200));

    // The base radios map to Subtype 10 for opt1Seg, 11 for opt100mSeg and 18 for opt1mSeg.
    QTest::mouseClick(d->opt100mSeg(), Qt::LeftButton);
    EXPECT_EQ(ed().GrafoBuffer.Subtype, 11);
    type(d->constantEditor()->txtConst(), QStringLiteral("3"));
    EXPECT_EQ(ed().GrafoBuffer.Arg1, 3);
    // With MotorSpin set, the tenths line adds an angle. For 3 tenths it reads 16 degrees here.
    EXPECT_EQ(d->lblQuickHelp()->text(), QStringLiteral("Demora = 0") + point + QString::fromUtf8("3 Segs.          (Angulo: 16°)"));
    QTest::mouseClick(d->opt1mSeg(), Qt::LeftButton);
    EXPECT_EQ(ed().GrafoBuffer.Subtype, 18);
    // 300 is clamped to 255 in Arg1 and in the label. With opt1mSeg the line reads "0", the
    // decimal point, then "255".
    type(d->constantEditor()->txtConst(), QStringLiteral("300"));
    EXPECT_EQ(ed().GrafoBuffer.Arg1, 255);
    EXPECT_EQ(d->lblConstant()->text(), QStringLiteral("255"));
    EXPECT_EQ(d->lblQuickHelp()->text(), QStringLiteral("Demora = 0") + point + QStringLiteral("255 Segundos"));

    // A variable time keeps its line through a change of base.
    pick(d->icmbArgOne(), 2);
    EXPECT_EQ(ed().GrafoBuffer.Variant, 11);
    EXPECT_EQ(ed().GrafoBuffer.Arg1, 2);
    EXPECT_TRUE(d->constantEditor()->txtConst()->isHidden());
    EXPECT_EQ(d->lblQuickHelp()->text(), QStringLiteral("Tiempo Definido por Variable"));
    // Changing the base while a variable is chosen keeps "Tiempo Definido por Variable".
    QTest::mouseClick(d->opt1Seg(), Qt::LeftButton);
    EXPECT_EQ(ed().GrafoBuffer.Subtype, 10);
    EXPECT_EQ(d->lblQuickHelp()->text(), QStringLiteral("Tiempo Definido por Variable"));
    // Back on the constant, the 255 still in the box returns to Arg1 with Variant 10.
    pick(d->icmbArgOne(), 6);
    EXPECT_EQ(ed().GrafoBuffer.Variant, 10);
    EXPECT_EQ(ed().GrafoBuffer.Arg1, 255);
    EXPECT_EQ(d->lblQuickHelp()->text(), QStringLiteral("Demora = 255 Segundos"));
    ok(d);
    expectCodes(stored(), {13, 10, 10, 255, 0, 0, ""});
}

TEST_F(Dialogs, ModifyTimedWait)
{
    prog().Settings.MotorSpin = 0;
    // Subtype 18 loads with opt1mSeg checked and 7 in the box. Switching to tenths changes only
    // the Subtype to 11.
    auto *d = modify<formEsperaTiempo>(record({13, 18, 10, 7, 0, 0, ""}));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Espera por Tiempo [Modificar]"));
    EXPECT_TRUE(d->opt1mSeg()->isChecked());
    EXPECT_EQ(d->constantEditor()->txtConst()->text(), QStringLiteral("7"));
    // Without a spin time the tenths' line has no angle.
    QTest::mouseClick(d->opt100mSeg(), Qt::LeftButton);
    EXPECT_EQ(d->lblQuickHelp()->text(), QStringLiteral("Demora = 0") + common::userDecimalPoint() + QStringLiteral("7 Segs."));
    ok(d);
    expectCodes(stored(), {13, 11, 10, 7, 0, 0, ""});

    // Variant 11 loads variable item 4 and hides the editor.
    d = modify<formEsperaTiempo>(record({13, 11, 11, 4, 0, 0, ""}));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->opt100mSeg()->isChecked());
    EXPECT_EQ(d->icmbArgOne()->item(), 4);
    EXPECT_TRUE(d->constantEditor()->txtConst()->isHidden());
    EXPECT_EQ(d->lblQuickHelp()->text(), QStringLiteral("Tiempo Definido por Variable"));
    // The record held no constant, so moving to the constant starts Arg1 at 1. Cancel keeps the
    // stored record.
    pick(d->icmbArgOne(), 6);
    EXPECT_EQ(ed().GrafoBuffer.Arg1, 1);
    cancel(d);
    expectCodes(stored(), {13, 11, 11, 4, 0, 0, ""});
}

TEST_F(Dialogs, SensorWaits)
{
    // Each sensor wait cell has its subtype, 12 to 16, and the phrase appended to its help line.
    const struct {
        int cell, subtype;
        const char *caption, *phrase;
    } cases[] = {
        {1, 12, "Esperar Iluminacion en el sensor de Luz", "Halla Luz"},
        {2, 13, "Esperar Presion en el Sensor de Tacto", "Este Presionado el Sensor"},
        {3, 14, "Esperar Señal del Control Remoto", "Halla Señal del Control"},
        {4, 15, "Esperar Sonido en el Microfono", "Halla Sonido"},
        {5, 16, "Esperar Mensaje de la PC", "Halla Mensaje de la PC"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        auto *d = fromPalette<formEsperaDirecta>(3, c.cell);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(title(d), QString::fromUtf8(c.caption));
        // Variant 12 is "Mientras" (item 1) and Variant 13 is "Hasta Que" (item 2).
        expectCodes(ed().GrafoBuffer, {13, c.subtype, 12, 1, 0, 0, ""});
        EXPECT_EQ(d->icmbArgType()->item(), 1);
        EXPECT_EQ(d->lblQuickHelp()->text(), QStringLiteral("Esperar Mientras ") + QString::fromUtf8(c.phrase));
        pick(d->icmbArgType(), 2);
        EXPECT_EQ(d->lblQuickHelp()->text(), QStringLiteral("Esperar Hasta Que ") + QString::fromUtf8(c.phrase));
        ok(d);
        expectCodes(stored(prog().ProgLength - 1), {13, c.subtype, 13, 1, 0, 0, ""});
    }

    // "Modificar" sets no phrase: the block's Subtype gives it, whatever cell came last;
    // a wait no cell makes has none.
    const struct {
        Codes stored;
        const char *line;
    } modifies[] = {
        {{13, 13, 13, 1, 0, 0, ""}, "Esperar Hasta Que Este Presionado el Sensor"},
        {{13, 12, 12, 1, 0, 0, ""}, "Esperar Mientras Halla Luz"},
        {{13, 17, 12, 1, 0, 0, ""}, "Esperar Mientras "},
    };
    // The third record has subtype 17, which no cell makes, so its phrase is empty and the line
    // ends at "Esperar Mientras ".
    for (const auto &m : modifies) {
        auto *d = modify<formEsperaDirecta>(record(m.stored));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(title(d), QStringLiteral("Esperas [Modificar]"));
        EXPECT_EQ(d->lblQuickHelp()->text(), QString::fromUtf8(m.line));
        ok(d);
        expectCodes(stored(), m.stored);
    }
}

// The sound, PC message and melody dialogs.

namespace {

// Reads the four value labels in index order, so a test can compare the whole panel at once.
QStringList panelOf(formSalidaSonido *d)
{
    return {d->lblVal(0)->text(), d->lblVal(1)->text(), d->lblVal(2)->text(), d->lblVal(3)->text()};
}

// True only when all four tone tools are enabled. The OK beep disables them.
bool toolsEnabled(formSalidaSonido *d)
{
    return d->cmbTonos()->isEnabled() && d->txtTime()->isEnabled() && d->SliderVol()->isEnabled() &&
           d->UDConst()->isEnabled();
}

// Copies the first n payload bytes into ints, so that gtest prints a failure as numbers rather
// than characters.
std::vector<int> bytes(const PayloadBytes &p, int n) { return {p.begin(), p.begin() + n}; }

} // namespace

TEST_F(Dialogs, SoundDialogAsItOpensAndCommits)
{
    // The sound dialog starts on item 2 (constants): 440 Hz, duration 100, and volume 20 shown as
    // 62%.
    auto *d = fromPalette<formSalidaSonido>(1, 2);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Salida de Sonido"));
    EXPECT_EQ(d->icmbArgOne()->item(), 2);
    EXPECT_EQ(d->cmbTonos()->count(), 7);
    EXPECT_EQ(d->cmbTonos()->currentText(), QStringLiteral("440"));
    EXPECT_EQ(d->txtTime()->text(), QStringLiteral("100"));
    EXPECT_EQ(d->lblVol()->text(), QStringLiteral("62%"));
    // The panel lists the four values in the reverse order of the first four payload bytes: {196,
    // 88, 0, 44} against {0, 44, 88, 196}.
    EXPECT_EQ(panelOf(d), (QStringList{"196", "88", "0", "44"}));
    EXPECT_TRUE(d->lblError()->isHidden());
    EXPECT_FALSE(d->lblConstant()->isHidden());
    EXPECT_EQ(d->lblConstant()->text(), QStringLiteral("440Hz"));
    EXPECT_EQ(d->lblQuickHelp()->text(), QStringLiteral("Generar Tono en Base a Constantes"));
    EXPECT_TRUE(toolsEnabled(d));
    EXPECT_GT(host.renders, 0);
    ok(d);
    const GrafoRecord &r = stored();
    // Arg1 holds the duration 100, Arg2 the frequency 440 and Result the volume 20, with Variant
    // 11 for constants. The payload after the first four bytes is blank.
    expectCodes(r, {11, 12, 11, 100, 440, 20, ""});
    EXPECT_EQ(bytes(r.Payload, 4), (std::vector<int>{0, 44, 88, 196}));
    EXPECT_TRUE(std::all_of(r.Payload.begin() + 4, r.Payload.end(), [](uint8_t b) { return b == ' '; }));
}

TEST_F(Dialogs, SoundDialogEdits)
{
    auto *d = fromPalette<formSalidaSonido>(1, 2);
    ASSERT_NE(d, nullptr);
    // A note from the list at volume 20 does not fit; at 32 it does.
    d->cmbTonos()->setCurrentIndex(0);
    emit d->cmbTonos()->activated(0);
    EXPECT_EQ(d->lblConstant()->text(), QStringLiteral("262Hz"));
    EXPECT_FALSE(d->lblError()->isHidden());
    // ToneError goes along with the visible error label.
    EXPECT_TRUE(d->ToneError);
    // 32 is the slider's top and shows as 100%. By the same scale, 20 of 32 shows as 62%.
    d->SliderVol()->setValue(32);
    EXPECT_EQ(d->lblVol()->text(), QStringLiteral("100%"));
    EXPECT_TRUE(d->lblError()->isHidden());

    // Frequencies above 9999 are clamped in place, so 12000 shows as 9999.
    type(d->cmbTonos()->lineEdit(), QStringLiteral("12000"));
    EXPECT_EQ(d->cmbTonos()->currentText(), QStringLiteral("9999"));
    // A lone minus is left as typed, but a digit after it is refused.
    type(d->cmbTonos()->lineEdit(), QStringLiteral("-"));
    EXPECT_EQ(d->cmbTonos()->currentText(), QStringLiteral("-"));
    QTest::keyClicks(d->cmbTonos()->lineEdit(), QStringLiteral("5"));
    EXPECT_EQ(d->cmbTonos()->currentText(), QStringLiteral("-")); // a negative frequency is refused
    type(d->cmbTonos()->lineEdit(), QStringLiteral("9999"));
    // Duration 5000 at 9999 Hz brings the error label back.
    type(d->txtTime(), QStringLiteral("5000"));
    EXPECT_FALSE(d->lblError()->isHidden()); // more than 32767 periods

    // The arrows step by 100 and stop at the ends.
    const struct {
        const char *from;
        bool up;
        const char *to;
    } steps[] = {{"100", true, "200"}, {"32700", true, "32767"}, {"0", false, "0"}, {"50", false, "0"}};
    // Each step starts from typed text, so the arrows step from the box's value: 32700 up stops at
    // 32767, and 50 down stops at 0.
    for (const auto &s : steps) {
        type(d->txtTime(), QString::fromUtf8(s.from));
        if (s.up)
            d->UDConst()->stepUp();
        else
            d->UDConst()->stepDown();
        EXPECT_EQ(d->txtTime()->text(), QString::fromUtf8(s.to)) << s.from;
    }
    // Six digits are cut to five while typing. On OK, 32799 is stored as 32767.
    type(d->txtTime(), QStringLiteral("327999"));
    EXPECT_EQ(d->txtTime()->text(), QStringLiteral("32799"));
    type(d->cmbTonos()->lineEdit(), QStringLiteral("440"));
    ok(d);
    EXPECT_EQ(stored().Arg1, 32767); // the duration the tone was made of

    // The OK sound stores none of the tools' values.
    d = fromPalette<formSalidaSonido>(1, 2);
    type(d->cmbTonos()->lineEdit(), QStringLiteral("1000"));
    // Item 3 is the OK beep: the tools are disabled, the panel shows dashes and the constant label
    // hides.
    pick(d->icmbArgOne(), 3);
    EXPECT_FALSE(toolsEnabled(d));
    EXPECT_EQ(panelOf(d), (QStringList{"-----", "-----", "-----", "-----"}));
    EXPECT_TRUE(d->lblConstant()->isHidden());
    EXPECT_EQ(d->lblQuickHelp()->text(), QStringLiteral("Genera un Beep de OK"));
    // Returning to constants leaves the dashes until the next tool change.
    pick(d->icmbArgOne(), 2);
    EXPECT_EQ(panelOf(d), (QStringList{"-----", "-----", "-----", "-----"})); // until the next change
    pick(d->icmbArgOne(), 3);
    ok(d);
    // This second sound block sits at index 2. With Variant 16 it stores the defaults 100, 440 and
    // 20, not the typed 1000.
    expectCodes(stored(2), {11, 12, 16, 100, 440, 20, ""});
}

// A duration outside 0..32767, or with a fraction, is stored as the nearest it can be:
// once the box is left it shows that, as the arrows and the calculator already do.
TEST_F(Dialogs, SoundDialogShowsTheDurationItStores)
{
    // The frame is activated so that focus and Tab behave as for a user. The box must lose focus
    // for its value to be corrected.
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    auto *d = fromPalette<formSalidaSonido>(1, 2);
    ASSERT_NE(d, nullptr);
    QLineEdit *t = d->txtTime();
    // Each case gives the typed text, the text while the box has focus, and the text after Tab:
    // 2.5 becomes 2, "abc" becomes 0, and 327999 is first cut to five digits, then clamped.
    const struct {
        const char *typed, *meanwhile, *shown;
    } cases[] = {{"40000", "40000", "32767"}, {"-5", "-5", "0"},         {"2.5", "2.5", "2"},
                 {"327999", "32799", "32767"}, {"abc", "abc", "0"},      {"32767", "32767", "32767"},
                 {"250", "250", "250"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        t->setFocus();
        type(t, QString::fromLatin1(c.typed));
        EXPECT_EQ(t->text(), QString::fromLatin1(c.meanwhile));
        QTest::keyClick(t, Qt::Key_Tab);
        ASSERT_FALSE(t->hasFocus());
        EXPECT_EQ(t->text(), QString::fromLatin1(c.shown));
        // The arrow control's value follows the corrected text.
        EXPECT_EQ(d->UDConst()->value(), t->text().toInt());
    }
    // Enter in the box stores what it then shows.
    t->setFocus();
    type(t, QStringLiteral("-5"));
    // Return commits, and the stored Arg1 is the corrected 0, not -5.
    QTest::keyClick(t, Qt::Key_Return);
    settle();
    EXPECT_FALSE(open());
    EXPECT_EQ(stored().Arg1, 0);
}

TEST_F(Dialogs, SoundDialogModify)
{
    // Variant 16 loads item 3 and shows the stored frequency as "440Hz" in the combo, with the
    // tools disabled.
    GrafoRecord ok16 = record({11, 12, 16, 100, 440, 20, ""});
    auto *d = modify<formSalidaSonido>(ok16);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Salida de Sonido [Modificar]"));
    EXPECT_EQ(d->icmbArgOne()->item(), 3);
    EXPECT_EQ(d->cmbTonos()->currentText(), QStringLiteral("440Hz"));
    EXPECT_FALSE(toolsEnabled(d));
    EXPECT_EQ(panelOf(d), (QStringList{"-----", "-----", "-----", "-----"}));
    cancel(d);
    EXPECT_EQ(host.cleared, std::vector<int>{1});

    // A damaged volume is held at the slider's end; the stored tone shows as it is.
    GrafoRecord tone = record({11, 12, 11, 250, 1000, 40, ""});
    d = modify<formSalidaSonido>(tone);
    // Volume 40 is above the slider's 32, so it is held at 32 and stored back as Result 32.
    EXPECT_EQ(d->SliderVol()->value(), 32);
    EXPECT_EQ(d->txtTime()->text(), QStringLiteral("250"));
    EXPECT_EQ(d->cmbTonos()->currentText(), QStringLiteral("1000"));
    EXPECT_EQ(d->lblConstant()->text(), QStringLiteral("1000Hz"));
    ok(d);
    EXPECT_EQ(stored().Result, 32);

    // A tone from variables always holds Arg1 32; it reads no payload, so it stores blanks.
    GrafoRecord vars = record({11, 12, 10, 7, 0, 0, ""});
    // This payload byte must not survive: OK writes blanks.
    vars.Payload[0] = 9;
    d = modify<formSalidaSonido>(vars);
    EXPECT_EQ(d->icmbArgOne()->item(), 1);
    EXPECT_TRUE(toolsEnabled(d));
    EXPECT_TRUE(d->lblConstant()->isHidden());
    ok(d);
    EXPECT_EQ(stored().Arg1, 32);
    EXPECT_EQ(stored().Payload[0], ' ');
}

TEST_F(Dialogs, PcMessageDialog)
{
    // Arg2 combines the format and action buttons. The cases expect 129 for decimal with action 3,
    // 132 for hex with action 0, and 138 for binary with action 2, and 147 loads ASCII with action
    // 1.
    auto *d = fromPalette<formSalidaMensaje>(1, 4);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Enviar Mensaje a PC"));
    EXPECT_TRUE(d->optDec()->isChecked());
    EXPECT_TRUE(d->optActions(3)->isChecked());
    EXPECT_EQ(d->optActions(3)->text(), QStringLiteral("Mostrar sin Accion "));
    EXPECT_EQ(d->icmbArgOne()->item(), 1);
    ok(d);
    expectCodes(stored(), {11, 13, 10, 1, 129, 0, ""});

    d = fromPalette<formSalidaMensaje>(1, 4);
    // Each radio is clicked six pixels in from its left edge, at half its height.
    QTest::mouseClick(d->optHex(), Qt::LeftButton, {}, QPoint(6, d->optHex()->height() / 2));
    QTest::mouseClick(d->optActions(0), Qt::LeftButton, {}, QPoint(6, d->optActions(0)->height() / 2));
    pick(d->icmbArgOne(), 4);
    ok(d);
    expectCodes(stored(2), {11, 13, 10, 4, 132, 0, ""});

    d = modify<formSalidaMensaje>(record({11, 13, 10, 2, 147, 0, ""}));
    EXPECT_EQ(title(d), QStringLiteral("Enviar Mensaje a PC [Modificar]"));
    EXPECT_TRUE(d->optASCII()->isChecked());
    EXPECT_TRUE(d->optActions(1)->isChecked());
    EXPECT_EQ(d->icmbArgOne()->item(), 2);
    QTest::mouseClick(d->optBin(), Qt::LeftButton, {}, QPoint(6, d->optBin()->height() / 2));
    QTest::mouseClick(d->optActions(2), Qt::LeftButton, {}, QPoint(6, d->optActions(2)->height() / 2));
    ok(d);
    expectCodes(stored(), {11, 13, 10, 2, 138, 0, ""});

    // A block that sends a text keeps its fields unless a variable is chosen.
    const GrafoRecord text = record({11, 13, 15, 300, 7, 9, "HOLA"});
    d = modify<formSalidaMensaje>(text);
    // Variant 15 loads item 0. OK keeps Arg1 300, Arg2 7, Result 9 and the text.
    EXPECT_EQ(d->icmbArgOne()->item(), 0);
    ok(d);
    expectCodes(stored(), {11, 13, 15, 300, 7, 9, "HOLA"});
    d = modify<formSalidaMensaje>(text);
    // Choosing variable 5 rewrites Variant 10, Arg1 5, Result 0 and Arg2 131 from the buttons,
    // while Text "HOLA" stays.
    pick(d->icmbArgOne(), 5);
    ok(d);
    expectCodes(stored(), {11, 13, 10, 5, 131, 0, "HOLA"}); // the buttons as 7 loaded them: ASCII
}

TEST_F(Dialogs, MelodyComposer)
{
    // The composer opens titled "Melodia 1" with no notes and the preview hidden. The custom key
    // is checked, volume is 100%, the duration arrows are at 1000 and Arg1 is 0.
    auto *d = fromPalette<formSalidaSonidoTour>(1, 3);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Herramienta para Crear Melodias : Melodia 1"));
    EXPECT_EQ(d->lblInfo()->text(), QStringLiteral("Notas: 0/12"));
    EXPECT_TRUE(d->lblError()->isHidden());
    EXPECT_TRUE(d->imgGrafo()->isHidden());
    EXPECT_TRUE(d->optTonos(kCustomKey)->isChecked());
    EXPECT_TRUE(d->txtFreq()->isEnabled());
    EXPECT_EQ(d->lblVol()->text(), QStringLiteral("100%"));
    EXPECT_EQ(d->UpDownTime()->value(), 1000);
    EXPECT_EQ(ed().GrafoBuffer.Arg1, 0);
    const QStringList headers{d->ListMelodia()->headerItem()->text(0), d->ListMelodia()->headerItem()->text(1),
                              d->ListMelodia()->headerItem()->text(2)};
    EXPECT_EQ(headers, (QStringList{" Frecuencia (Nota)", "Duracion (mS)", "Volumen"}));

    const auto item = [d](int i) {
        QTreeWidgetItem *it = d->ListMelodia()->topLevelItem(i);
        return it ? QStringList{it->text(0), it->text(1), it->text(2)} : QStringList{};
    };
    // With the custom key, a note lists the typed frequency of 1000 Hz, duration 1000 and volume
    // 100%.
    QTest::mouseClick(d->cmdAdd(), Qt::LeftButton);
    EXPECT_EQ(item(0), (QStringList{"   1000Hz", "1000", " 100%"}));
    EXPECT_EQ(d->lblInfo()->text(), QStringLiteral("Notas:  1/12"));

    // A fixed key disables the frequency box and its label. Key 5 lists as 440Hz (La).
    QTest::mouseClick(d->optTonos(5), Qt::LeftButton);
    EXPECT_FALSE(d->txtFreq()->isEnabled());
    EXPECT_FALSE(d->lblFreq()->isEnabled());
    d->SliderVol()->setValue(20);
    EXPECT_EQ(d->lblVol()->text(), QStringLiteral("62%"));
    QTest::mouseClick(d->cmdAdd(), Qt::LeftButton);
    EXPECT_EQ(item(1), (QStringList{"   440Hz (La)", "1000", " 62%"}));
    EXPECT_TRUE(d->lblError()->isHidden());

    // Key 0 at volume 0 still adds its note, but marks it "Error!" and shows the error label.
    QTest::mouseClick(d->optTonos(0), Qt::LeftButton);
    d->SliderVol()->setValue(0);
    QTest::mouseClick(d->cmdAdd(), Qt::LeftButton);
    EXPECT_EQ(item(2)[0], QStringLiteral("   261Hz (Do) : Error!"));
    EXPECT_FALSE(d->lblError()->isHidden());

    // Delete removes one note, and the count drops to 2.
    QTest::mouseClick(d->cmdDelete(), Qt::LeftButton);
    EXPECT_EQ(d->ListMelodia()->topLevelItemCount(), 2);
    EXPECT_EQ(d->lblInfo()->text(), QStringLiteral("Notas:  2/12"));

    // The texts keep to their limits; the arrows follow the duration and step from it.
    QTest::mouseClick(d->optTonos(kCustomKey), Qt::LeftButton);
    // The frequency box keeps four characters. The duration box clamps to 20000, and the arrows
    // follow it and step down by 100.
    type(d->txtFreq(), QStringLiteral("12345"));
    EXPECT_EQ(d->txtFreq()->text(), QStringLiteral("1234"));
    type(d->txtTime(), QStringLiteral("25000"));
    EXPECT_EQ(d->txtTime()->text(), QStringLiteral("20000"));
    EXPECT_EQ(d->UpDownTime()->value(), 20000);
    d->UpDownTime()->stepDown();
    EXPECT_EQ(d->txtTime()->text(), QStringLiteral("19900"));
    // The title is cut to nine characters and echoed in the caption. An empty title drops the
    // colon part.
    type(d->txtTitle(), QStringLiteral("Cumpleanos!"));
    EXPECT_EQ(d->txtTitle()->text(), QStringLiteral("Cumpleano"));
    EXPECT_EQ(title(d), QStringLiteral("Herramienta para Crear Melodias : Cumpleano"));
    type(d->txtTitle(), QString());
    EXPECT_EQ(title(d), QStringLiteral("Herramienta para Crear Melodias"));
    type(d->txtTitle(), QStringLiteral("Fiesta"));

    // A custom frequency that is no number is refused.
    type(d->txtFreq(), QString());
    QTest::mouseClick(d->cmdAdd(), Qt::LeftButton);
    EXPECT_EQ(d->ListMelodia()->topLevelItemCount(), 2);
    EXPECT_FALSE(d->lblError()->isHidden());

    // OK stores Type Salidas and Variant EjecutarSecuencia, with Arg1 holding the two notes, the
    // title as Text and the notes in the payload.
    ok(d);
    const GrafoRecord &r = stored();
    EXPECT_EQ(r.Type, Salidas);
    EXPECT_EQ(r.Variant, EjecutarSecuencia);
    EXPECT_EQ(r.Arg1, 2);
    EXPECT_EQ(r.Text, QStringLiteral("Fiesta"));
    EXPECT_EQ(bytes(r.Payload, 8), (std::vector<int>{3, 232, 62, 63, 1, 184, 88, 196}));
}

TEST_F(Dialogs, MelodyComposerWithoutNotesCommitsNothing)
{
    auto *d = fromPalette<formSalidaSonidoTour>(1, 3);
    ASSERT_NE(d, nullptr);
    // One note added and then cleared leaves the list empty.
    QTest::mouseClick(d->cmdAdd(), Qt::LeftButton);
    QTest::mouseClick(d->cmdClear(), Qt::LeftButton);
    EXPECT_EQ(d->lblInfo()->text(), QStringLiteral("Notas: 0/12"));
    EXPECT_EQ(d->ListMelodia()->topLevelItemCount(), 0);
    // OK with no notes closes the dialog, adds no block and leaves ToolState at 0.
    ok(d);
    EXPECT_FALSE(open());
    EXPECT_EQ(prog().ProgLength, 1);
    EXPECT_EQ(ed().ToolState, 0);

    // Recorded anew in place of a stored melody: OK without notes leaves it as it was.
    GrafoRecord melody = record({11, 12, 14, 2, 0, 0, "Vieja"});
    melody.Payload[0] = 5;
    // Modify mode is set up by hand: the record goes in cell 1 of sheet 0 with sheet length 2,
    // NewMode off and the buffer copied, then openNewDialog opens the composer.
    sheetRecord(0, 1) = melody;
    sheetLength(0) = 2;
    ed().NewMode = false;
    ed().SelectedCell = 1;
    ed().GrafoBuffer = melody;
    d = qobject_cast<formSalidaSonidoTour *>(openNewDialog(DialogKind::SalidaSonidoTour, area));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Herramienta para Crear Melodias : Vieja [Modificar]"));
    // OK without notes leaves Arg1, the payload and Text as stored.
    ok(d);
    EXPECT_EQ(stored().Arg1, 2);
    EXPECT_EQ(stored().Payload[0], 5);
    EXPECT_EQ(stored().Text, QStringLiteral("Vieja"));
}

// The notes of a stored melody are recorded anew; its title is offered, as the title box
// keeps a typed one (a file made elsewhere may hold ten characters, or a control one).
TEST_F(Dialogs, MelodyRecordedAnewOffersItsTitle)
{
    // Each case gives the stored title, the title offered in the box (at most nine characters,
    // with a control character dropped) and the caption.
    const struct {
        const char *stored;
        const char *offered;
        const char *caption;
    } cases[] = {
        {"Escala", "Escala", "Herramienta para Crear Melodias : Escala [Modificar]"},
        {"Cumpleanos", "Cumpleano", "Herramienta para Crear Melodias : Cumpleano [Modificar]"},
        {"Do\x01Re", "DoRe", "Herramienta para Crear Melodias : DoRe [Modificar]"},
        {"", "", "Herramienta para Crear Melodias [Modificar]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        ed().NewMode = false;
        ed().SelectedCell = 1;
        // The same record goes to the sheet and to the buffer, so the dialog opens in modify mode
        // on cell 1.
        ed().GrafoBuffer = sheetRecord(0, 1) = record({11, 12, 14, 2, 0, 0, c.stored});
        sheetLength(0) = 2;
        auto *d = qobject_cast<formSalidaSonidoTour *>(openNewDialog(DialogKind::SalidaSonidoTour, area));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->txtTitle()->text(), QString::fromUtf8(c.offered));
        EXPECT_EQ(title(d), QString::fromUtf8(c.caption));
        // Stored notes are not loaded, so the list starts empty.
        EXPECT_EQ(d->ListMelodia()->topLevelItemCount(), 0);
        QTest::mouseClick(d->cmdAdd(), Qt::LeftButton);
        ok(d);
        // One added note gives Arg1 1. Text is the offered title, not the stored one.
        EXPECT_EQ(stored().Arg1, 1);
        EXPECT_EQ(stored().Text, QString::fromUtf8(c.offered));
    }
}
