// Where the keyboard is in a block dialog: the control it opens on and the way Tab goes,
// through the fields as they read, then "Aceptar" and "Cancelar".
#include "blocks/palettes.h"
#include "blocks/win/decisiondialogs.h"
#include "blocks/win/formsaltoinicioprog.h"

#include <QApplication>

#include <map>
#include <set>

#include "dialogfixture.h"

using namespace dialogtest;

namespace {

// Activates the frame and waits for it, so key clicks reach the focused control; if it cannot be
// activated, the test stops at setup.
class DialogFocus : public Dialogs {
protected:
    void SetUp() override
    {
        Dialogs::SetUp();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }
    // The controls Tab visits, by name, from the one that has the focus until it comes
    // back there; Shift+Tab from there must go to the last of them.
    static std::string tabRound()
    {
        // Presses Tab from the focused control and names each control it lands on, until focus is
        // back on the first. The 40 steps bound a round that never closes, and a null focus also
        // ends it.
        QStringList names;
        QWidget *first = QApplication::focusWidget();
        if (!first)
            return "(no focus)";
        QWidget *w = first;
        for (int i = 0; i < 40 && w; ++i) {
            names << w->objectName();
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
            if (w == first)
                break;
        }
        // Backtab from the first control must reach the last name collected; otherwise a note is
        // appended, so the string comparison fails and shows where focus went.
        QTest::keyClick(first, Qt::Key_Backtab);
        if (QWidget *back = QApplication::focusWidget(); back->objectName() != names.last())
            names << QStringLiteral("(Shift+Tab went to %1)").arg(back->objectName());
        return names.join(QLatin1Char(' ')).toStdString();
    }
};

} // namespace

// Every window a palette opens, on the defaults it opens with. Options are one stop, at
// the one chosen; hidden and disabled controls are passed over.
TEST_F(DialogFocus, EveryPaletteDialogOpensOnItsFirstFieldAndTabsAsItReads)
{
    // Keyed by the dialog's objectName: cells that open the same dialog are all checked against
    // one row.
    const std::map<QString, const char *> rounds = {
        {"formMotoresBasico", "chkMotor(0) chkMotor(1) cmdOk cmdCancel"},
        {"formMotorTour", "cmbZoom txtTitle cmdBorrar cmdGuardar cmdCancel"},
        {"formSalidaPantalla", "icmbArgOne cmdOk cmdCancel"},
        {"formSalidaLuces", "icmbArgOne cmdOk cmdCancel"},
        {"formSalidaSonido", "icmbArgOne cmbTonos txtTime UDConst SliderVol cmdOk cmdCancel"},
        {"formSalidaSonidoTour", "optTonos(8) txtFreq txtTitle txtTime UpDownTime SliderVol ListMelodia cmdAdd "
                                 "cmdDelete cmdClear cmdOk cmdCancel"},
        {"formSalidaMensaje", "icmbArgOne optDec optActions(3) cmdOk cmdCancel"},
        {"formEntradaLuz", "icmbMode icmbArgOne cmdOk cmdCancel"},
        {"formEntradaTacto", "icmbArgOne cmdOk cmdCancel"},
        {"formEntradaControl", "icmbMode icmbArgOne cmdOk cmdCancel"},
        {"formEntradaSonido", "icmbMode icmbArgOne cmdOk cmdCancel"},
        {"formEntradaMensaje", "icmbArgOne cmdOk cmdCancel"},
        {"formEsperaTiempo", "opt1Seg icmbArgOne txtConst UDConst cmdOk cmdCancel"},
        {"formEsperaDirecta", "icmbArgType cmdOk cmdCancel"},
        {"formCalculoMatematico", "icmbResult icmbArgOne icmbOperation icmbArgTwo cmdOk cmdCancel"},
        {"formCalculoLogico", "icmbResult icmbArgOne icmbOperation icmbArgTwo cmdOk cmdCancel"},
        {"formCalculoCarga", "icmbArgOne icmbArgTwo txtConst UDConst cmdOk cmdCancel"},
        {"formDecisionDirecta", "cmbEtiquetas chkInvert cmdOk cmdCancel"},
        {"formDecisionComparar", "icmbArgOne icmbOperation icmbArgTwo cmbEtiquetas chkInvert cmdOk cmdCancel"},
        {"formSaltoNuevaEtiq", "txtEtiqueta cmdOk cmdCancel"},
        {"formSaltoSaltar", "cmbEtiquetas cmdOk cmdCancel"},
        {"formSaltoNuevaSub", "txtEtiqueta cmdOk cmdCancel"},
        {"formSaltosRepetir", "icmbArgOne cmbEtiquetas cmdOk cmdCancel"},
        {"formSaltoFinProg", "OptMode(0) cmdOk cmdCancel"},
    };
    std::set<QString> seen;
    // Every cell of every palette is expected to open a dialog, except those whose action is
    // Commit.
    for (int k = 0; k < kPaletteCount; ++k) {
        for (size_t cell = 0; cell < palette(k).cells.size(); ++cell) {
            if (palette(k).cells[cell].action == CellAction::Commit)
                continue;
            SCOPED_TRACE(testing::Message() << "palette " << k << " cell " << cell);
            auto *d = fromPalette<BlockDialog>(k, int(cell));
            ASSERT_NE(d, nullptr);
            const auto expected = rounds.find(d->objectName());
            // A dialog with no row fails here instead of passing unchecked.
            ASSERT_NE(expected, rounds.end()) << qPrintable(d->objectName()) << " has no round in the table";
            EXPECT_EQ(tabRound(), std::string(expected->second)) << qPrintable(d->objectName());
            seen.insert(d->objectName());
            // Cancelling before the next cell leaves only the workspace, so fromPalette finds the
            // new dialog as the active one.
            cancel(d);
        }
    }
    // Equal sizes mean every row was reached, so no row describes a dialog that no cell opens.
    EXPECT_EQ(seen.size(), rounds.size());
}

// "Modificar" opens on the first field too, whatever the stored block shows or hides.
TEST_F(DialogFocus, ModifyOpensOnTheFirstFieldOfWhatTheBlockShows)
{
    // Codes are Type, Subtype, Variant, Arg1, Arg2, Result and Text. Blocks stored with a constant
    // bring txtConst and UDConst into the round, where the palette's defaults leave them out.
    const struct {
        const char *what;
        Codes stored;
        const char *round;
    } cases[] = {
        {"comparison with a constant", {16, 12, 10, 3, 200, 0, "VUELTA"},
         "icmbArgOne icmbOperation icmbArgTwo cmbEtiquetas txtConst UDConst chkInvert cmdOk cmdCancel"},
        {"logic with a constant", {14, 13, 11, 2, 200, 2, ""},
         "icmbResult icmbArgOne icmbOperation icmbArgTwo txtConst UDConst cmdOk cmdCancel"},
        {"constant tone", {11, 12, 11, 250, 1000, 40, ""},
         "icmbArgOne cmbTonos txtTime UDConst SliderVol cmdOk cmdCancel"},
        {"OK sound: the tone's controls are off", {11, 12, 16, 100, 440, 20, ""}, "icmbArgOne cmdOk cmdCancel"},
        {"wait by a variable, in tenths", {13, 11, 11, 4, 0, 0, ""}, "opt100mSeg icmbArgOne cmdOk cmdCancel"},
        {"message in binary", {11, 13, 10, 1, 130, 0, ""}, "icmbArgOne optBin optActions(3) cmdOk cmdCancel"},
        {"label", {17, 11, 10, 0, 0, 0, "UNO"}, "txtEtiqueta cmdOk cmdCancel"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto *d = modify<BlockDialog>(record(c.stored));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(tabRound(), std::string(c.round));
        cancel(d);
    }

    // The start dialog has no stored block and is opened directly.
    auto *start = openStartDialog(area);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(tabRound(), "optNormal cmdOk cmdCancel");
    cancel(start);
}

// A control that shows later takes its place in the round.
TEST_F(DialogFocus, AControlShownLaterTabsWhereItStands)
{
    // Palette 5, cell 4 opens the comparison dialog on its defaults, whose round has no constant
    // editor. Picking item 6, the constant, shows it, and it must be visited after cmbEtiquetas,
    // as in the Modificar case, not at the end.
    auto *d = fromPalette<formDecisionComparar>(5, 4);
    ASSERT_NE(d, nullptr);
    pick(d->icmbArgTwo(), 6);
    ASSERT_FALSE(d->constantEditor()->txtConst()->isHidden());
    EXPECT_EQ(tabRound(),
              "icmbArgOne icmbOperation icmbArgTwo cmbEtiquetas txtConst UDConst chkInvert cmdOk cmdCancel");
}
