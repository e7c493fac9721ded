// The label, jump, subroutine and end-of-program dialogs as a user meets them.
#include "blocks/win/decisiondialogs.h"
#include "blocks/win/jumptargetcombo.h"
#include "blocks/win/structuredialogs.h"

#include "program/panels.h"

#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>

#include <functional>

#include "dialogfixture.h"

using namespace dialogtest;

namespace {

// A fixture over Dialogs that drives a jump-target combo the way a user would and seeds labels in
// the main sheet.
class StructureDialogs : public Dialogs {
protected:
    // setCurrentIndex alone does not emit QComboBox::activated, which Qt raises only for user
    // choices. The signal is emitted by hand so the dialog's pick handler runs.
    void pickTarget(JumpTargetCombo *c, int index)
    {
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
    // The combo is editable, so typing goes through its line edit, as keyboard input would.
    void typeTarget(JumpTargetCombo *c, const QString &text) { type(c->lineEdit(), text); }
    // A label stored at position `pos` of the main sheet, in the table.
    void storedLabel(int pos, const char *name)
    {
        // The label block is written into sheet 0 at `pos`, and its name is appended at the
        // table's current end before LabelCount rises. ProgLength is left alone, so tests that
        // need the blocks counted set it themselves.
        sheetRecord(0, pos) = record({Saltos, Etiqueta, 10, 0, 0, 0, name});
        prog().LabelNames[0][size_t(prog().LabelCount[0])].Name = QString::fromUtf8(name);
        prog().LabelCount[0] += 1;
    }
    // This is how a modify dialog ends when nothing is committed: closed, host.cleared holding
    // exactly {1}, and ToolState back at 0. Tests clear host.cleared before reusing this check so
    // the vector comparison holds.
    bool modifyEnded() const { return !open() && host.cleared == std::vector<int>{1} && ed().ToolState == 0; }
};

} // namespace

TEST_F(StructureDialogs, NewLabelIsCutSanitisedAndEntersTheTable)
{
    // The palette opens the new-label dialog, and GrafoBuffer already holds the label's codes
    // before anything is typed.
    auto *d = fromPalette<formSaltoNuevaEtiq>(6, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Crear Nueva Etiqueta"));
    EXPECT_EQ(d->lblEtiqueta()->text(), QStringLiteral("Etiqueta"));
    EXPECT_FALSE(d->lblEtiqueta()->isHidden());
    EXPECT_EQ(d->lblEtiqueta()->pos(), over(d, ed().GrafoBuffer.LblTwoTop, ed().GrafoBuffer.LblTwoLeft));
    EXPECT_FALSE(d->imgGrafo()->pixmap().isNull());
    expectCodes(ed().GrafoBuffer, {17, 11, 10, 0, 0, 0, ""});

    // The caption and TypedName follow the field as it is edited, while the record's Text stays
    // empty until OK.
    type(d->txtEtiqueta(), QStringLiteral("UNA VUELTA"));
    // The ninth character goes at once.
    EXPECT_EQ(d->txtEtiqueta()->text(), QStringLiteral("UNA VUEL"));
    EXPECT_EQ(d->TypedName(), QStringLiteral("UNA VUEL"));
    EXPECT_EQ(d->lblEtiqueta()->text(), QStringLiteral("UNA VUEL"));
    EXPECT_TRUE(ed().GrafoBuffer.Text.isEmpty()); // typing writes no record field
    // OK turns the space into '_' ("UNA_VUEL") and appends the block, taking ProgLength from 1 to
    // 2. The name goes into entry 1, after the table's existing entry 0.
    ok(d);
    EXPECT_FALSE(open());
    ASSERT_EQ(prog().ProgLength, 2);
    expectCodes(stored(), {17, 11, 10, 0, 0, 0, "UNA_VUEL"});
    EXPECT_TRUE(stored().Description.startsWith(QStringLiteral("Etiqueta (Destino de Saltos)")));
    EXPECT_EQ(prog().LabelCount[0], 2);
    EXPECT_EQ(prog().LabelNames[0][1].Name, QStringLiteral("UNA_VUEL"));
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(StructureDialogs, LabelClashKeepsTheDialogOpen)
{
    auto *d = fromPalette<formSaltoNuevaEtiq>(6, 0);
    ASSERT_NE(d, nullptr);
    // "Inicio" is already in sheet 0's table. OK shows the clash message and keeps the dialog open
    // with the typed text, committing nothing.
    type(d->txtEtiqueta(), QStringLiteral("Inicio"));
    ok(d);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error: Etiqueta en Uso"));
    EXPECT_TRUE(open());
    EXPECT_EQ(d->txtEtiqueta()->text(), QStringLiteral("Inicio"));
    EXPECT_EQ(prog().ProgLength, 1);
    EXPECT_EQ(prog().LabelCount[0], 1);

    // The clash test is case-sensitive: "inicio" differs from "Inicio" and is accepted.
    type(d->txtEtiqueta(), QStringLiteral("inicio"));
    ok(d);
    EXPECT_FALSE(open());
    EXPECT_EQ(stored().Text, QStringLiteral("inicio"));
    EXPECT_EQ(prog().LabelNames[0][1].Name, QStringLiteral("inicio"));
}

TEST_F(StructureDialogs, RefusedLabelLeavesNoGhostInTheTable)
{
    // Sheet 1 gets a FinSubrutina record at index 1 and a length of 2, so a new block there would
    // follow the end of the subroutine. The checks on sheet 1 show the block refused, the dialog
    // closed, and entry 1 of its table still empty, so no name is left reserved.
    subroutineGiro();
    prog().SubGrafos[1][1] = record({Saltos, FinSubrutina, 10, 0, 0, 0, ""});
    prog().SubLength[1] = 2;
    auto *d = fromPalette<formSaltoNuevaEtiq>(6, 0);
    ASSERT_NE(d, nullptr);
    type(d->txtEtiqueta(), QStringLiteral("FANTASMA"));
    ok(d);
    EXPECT_FALSE(open());
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("No se pueden Agregar Comandos Despues del Fin de Subrutina"));
    EXPECT_EQ(prog().SubLength[1], 2);
    EXPECT_EQ(prog().LabelCount[1], 1);
    EXPECT_EQ(prog().LabelNames[1][1].Name, QString());
}

TEST_F(StructureDialogs, LabelTableFullRefusesTheNextLabel)
{
    // Entries 1 to kLabelEntries − 1 get names and the count is set to kLabelEntries, so the table
    // is full. OK then shows the full-table message, closes the dialog, adds nothing and leaves
    // ToolState at 0.
    for (int i = 1; i < kLabelEntries; ++i)
        prog().LabelNames[0][size_t(i)].Name = QStringLiteral("E%1").arg(i);
    prog().LabelCount[0] = kLabelEntries;
    auto *d = fromPalette<formSaltoNuevaEtiq>(6, 0);
    ASSERT_NE(d, nullptr);
    type(d->txtEtiqueta(), QStringLiteral("OTRA"));
    ok(d);
    EXPECT_FALSE(open());
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("Las 200 Etiquetas Disponibles de esta Hoja Estan Ocupadas"));
    EXPECT_EQ(prog().ProgLength, 1);
    EXPECT_EQ(prog().LabelCount[0], kLabelEntries);
    EXPECT_EQ(ed().ToolState, 0);
}

TEST_F(StructureDialogs, ModifyALabel)
{
    // UNO becomes entry 1, after the fixture's entry 0.
    storedLabel(1, "UNO");
    // OK before anything is typed changes nothing and ends like Cancel.
    auto *d = modify<formSaltoNuevaEtiq>(sheetRecord(0, 1));
    ASSERT_NE(d, nullptr);
    // In modify mode the field and caption show the stored name, while TypedName stays empty until
    // the user types.
    EXPECT_EQ(title(d), QStringLiteral("Crear Nueva Etiqueta [Modificar]"));
    EXPECT_EQ(d->txtEtiqueta()->text(), QStringLiteral("UNO"));
    EXPECT_EQ(d->lblEtiqueta()->text(), QStringLiteral("UNO"));
    EXPECT_TRUE(d->TypedName().isEmpty());
    ok(d);
    EXPECT_TRUE(modifyEnded());
    EXPECT_EQ(stored().Text, QStringLiteral("UNO"));

    // Its own name retyped is a clash with itself; Cancel keeps the label.
    host.cleared.clear();
    // host.cleared was reset just above so that modifyEnded can again demand exactly {1}.
    d = modify<formSaltoNuevaEtiq>(sheetRecord(0, 1));
    type(d->txtEtiqueta(), QStringLiteral("UNO"));
    ok(d);
    EXPECT_TRUE(open());
    EXPECT_EQ(msgs.shown.size(), 1);
    cancel(d);
    EXPECT_TRUE(modifyEnded());

    // A new name goes into the record and the label's entry; a jump to the old name stays.
    sheetRecord(0, 2) = record({Saltos, SaltarEtiqueta, 10, 1, 0, 0, "UNO"});
    d = modify<formSaltoNuevaEtiq>(sheetRecord(0, 1));
    type(d->txtEtiqueta(), QStringLiteral("DOS"));
    ok(d);
    EXPECT_FALSE(open());
    EXPECT_EQ(stored().Text, QStringLiteral("DOS"));
    EXPECT_EQ(prog().LabelNames[0][1].Name, QStringLiteral("DOS"));
    EXPECT_EQ(prog().LabelCount[0], 2);
    EXPECT_EQ(sheetRecord(0, 2).Text, QStringLiteral("UNO"));

    // A label missing from the table enters it at its end, never at entry 200.
    sheetRecord(0, 1).Text = QStringLiteral("PERDIDA");
    // The record's text PERDIDA is not in the table, so the renamed label is appended at index
    // LabelCount (2) and the count rises to 3.
    d = modify<formSaltoNuevaEtiq>(sheetRecord(0, 1));
    type(d->txtEtiqueta(), QStringLiteral("HALLADA"));
    ok(d);
    EXPECT_EQ(prog().LabelNames[0][2].Name, QStringLiteral("HALLADA"));
    EXPECT_EQ(prog().LabelNames[0][200].Name, QString());
    EXPECT_EQ(prog().LabelCount[0], 3);
}

TEST_F(StructureDialogs, JumpToALabel)
{
    // Two stored labels give the combo three items: entry 0 ("Inicio"), UNO and DOS. ProgLength is
    // set by hand because storedLabel counts no blocks, so the new jump lands at index 3.
    storedLabel(1, "UNO");
    storedLabel(2, "DOS");
    prog().ProgLength = 3;
    auto *d = fromPalette<formSaltoSaltar>(6, 1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Saltar a una Etiqueta del Programa"));
    JumpTargetCombo *c = d->cmbEtiquetas();
    ASSERT_EQ(c->count(), 3);
    EXPECT_EQ(c->itemText(2), QStringLiteral("DOS"));
    // Before any pick the combo shows "Inicio", and GrafoBuffer.Text already holds it, so an
    // immediate OK would target it.
    EXPECT_EQ(c->currentText(), QStringLiteral("Inicio"));
    EXPECT_EQ(ed().GrafoBuffer.Text, QStringLiteral("Inicio"));
    EXPECT_EQ(d->lblEtiqueta()->text(), QStringLiteral("Inicio"));
    EXPECT_EQ(d->lblEtiqueta()->pos(), over(d, ed().GrafoBuffer.LblTwoTop, ed().GrafoBuffer.LblTwoLeft));

    pickTarget(c, 2);
    EXPECT_EQ(d->lblEtiqueta()->text(), QStringLiteral("DOS"));
    // A typed target is held to 8 characters and committed as typed.
    typeTarget(c, QStringLiteral("mas alla del"));
    // Typed text goes into GrafoBuffer.Text as it is entered. The later pick of item 1 replaces it
    // with UNO.
    EXPECT_EQ(c->currentText(), QStringLiteral("mas alla"));
    EXPECT_EQ(ed().GrafoBuffer.Text, QStringLiteral("mas alla"));
    pickTarget(c, 1);
    ok(d);
    EXPECT_FALSE(open());
    ASSERT_EQ(prog().ProgLength, 4);
    expectCodes(stored(3), {17, 12, 10, 1, 0, 0, "UNO"});
    EXPECT_TRUE(stored(3).Description.startsWith(QStringLiteral("Saltar a la Etiqueta UNO")));
}

// The picture in a dialog shows the name as the grid will: eight of the widest letters
// whole, in the label, jump, decision and repeat dialogs alike.
TEST_F(StructureDialogs, AWideNameShowsWholeOverTheDialogsPicture)
{
    // Each case pairs an opener with a way to type a name. The label dialog has its own text
    // field, while the jump, decision and repeat dialogs take the name through their
    // JumpTargetCombo.
    struct Case {
        const char *what;
        std::function<BlockDialog *()> open;
        std::function<void(BlockDialog *, const QString &)> type;
    };
    const auto typeInCombo = [this](BlockDialog *d, const QString &text) {
        typeTarget(d->findChild<JumpTargetCombo *>(), text);
    };
    const Case cases[] = {
        {"label", [this] { return fromPalette<formSaltoNuevaEtiq>(6, 0); },
         [this](BlockDialog *d, const QString &text) { type(static_cast<formSaltoNuevaEtiq *>(d)->txtEtiqueta(), text); }},
        {"jump", [this] { return fromPalette<formSaltoSaltar>(6, 1); }, typeInCombo},
        {"decision", [this] { return fromPalette<formDecisionComparar>(5, 4); }, typeInCombo},
        {"repeat", [this] { return fromPalette<formSaltosRepetir>(6, 5); }, typeInCombo},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        BlockDialog *d = c.open();
        ASSERT_NE(d, nullptr);
        // Each name must appear unchanged in the caption, and its advance in the caption's own
        // font must fit the caption's contents width. A name drawn wider than the label area fails
        // the check.
        for (const char *name : {"WWWWWWWW", "MMMMMMMM", "Adelante"}) {
            c.type(d, QString::fromUtf8(name));
            const auto *caption = d->findChild<QLabel *>(QStringLiteral("lblEtiqueta"));
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(caption->text(), QString::fromUtf8(name));
            EXPECT_LE(QFontMetrics(caption->font()).horizontalAdvance(caption->text()),
                      caption->contentsRect().width())
                << name;
        }
        // Each dialog is cancelled and settle() is called before the next case opens its own.
        cancel(d);
        settle();
    }
}

// "Modificar" shows a stored wide name whole too, in every dialog with a name caption.
TEST_F(StructureDialogs, AWideStoredNameShowsWholeInModify)
{
    // The rows with numeric codes are the comparison, sensor-decision and repeat blocks named in
    // their first field. modify is instantiated with BlockDialog so one loop covers whichever
    // dialog each record opens.
    const struct {
        const char *what;
        Codes stored;
    } cases[] = {
        {"label", {Saltos, Etiqueta, 10, 0, 0, 0, ""}},
        {"jump", {Saltos, SaltarEtiqueta, 10, 1, 0, 0, ""}},
        {"comparison", {15, 11, 11, 1, 2, 0, ""}},
        {"sensor decision", {15, 18, 10, 1, 0, 0, ""}},
        {"repeat", {15, 21, 11, 1, 1, 0, ""}},
    };
    for (const auto &c : cases) {
        for (const char *name : {"WWWWWWWW", "MMMMMMMM"}) {
            SCOPED_TRACE(testing::Message() << c.what << " " << name);
            GrafoRecord r = record(c.stored);
            r.Text = QString::fromUtf8(name);
            auto *d = modify<BlockDialog>(r);
            ASSERT_NE(d, nullptr);
            const auto *caption = d->findChild<QLabel *>(QStringLiteral("lblEtiqueta"));
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(caption->text(), QString::fromUtf8(name));
            EXPECT_LE(QFontMetrics(caption->font()).horizontalAdvance(caption->text()),
                      caption->contentsRect().width());
            cancel(d);
        }
    }
}

TEST_F(StructureDialogs, JumpOnAnEmptyTableOffersInicio)
{
    // With LabelCount at 0 the combo lists nothing, yet its text is "Inicio", and OK stores that
    // as the target.
    prog().LabelCount[0] = 0;
    auto *d = fromPalette<formSaltoSaltar>(6, 1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->cmbEtiquetas()->count(), 0);
    EXPECT_EQ(d->cmbEtiquetas()->currentText(), QStringLiteral("Inicio"));
    ok(d);
    EXPECT_EQ(stored().Text, QStringLiteral("Inicio"));
}

TEST_F(StructureDialogs, ModifyAJumpKeepsOrLosesNothing)
{
    // UNO, DOS and TRES take entries 1 to 3 of sheet 0.
    storedLabel(1, "UNO");
    storedLabel(2, "DOS");
    storedLabel(3, "TRES");
    // "Modificar" on a jump to the sheet's third label shows that label.
    auto *d = modify<formSaltoSaltar>(record({Saltos, SaltarEtiqueta, 10, 1, 0, 0, "DOS"}));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Saltar A... [Modificar]"));
    EXPECT_EQ(d->cmbEtiquetas()->currentText(), QStringLiteral("DOS"));
    EXPECT_EQ(d->lblEtiqueta()->text(), QStringLiteral("DOS"));
    ok(d);
    EXPECT_FALSE(open());
    EXPECT_EQ(stored().Text, QStringLiteral("DOS"));

    // An emptied target commits nothing and ends like Cancel.
    host.cleared.clear();
    // The emptied text is typed over the stored jump's target. No message is shown and the stored
    // target stays DOS.
    d = modify<formSaltoSaltar>(stored());
    typeTarget(d->cmbEtiquetas(), QString());
    ok(d);
    EXPECT_TRUE(modifyEnded());
    EXPECT_EQ(stored().Text, QStringLiteral("DOS"));
    EXPECT_TRUE(msgs.shown.isEmpty());

    // A target from a file is kept as it came unless it is retyped: typed, it is cleaned
    // as a label's name is.
    d = modify<formSaltoSaltar>(record({Saltos, SaltarEtiqueta, 10, 1, 0, 0, "A B;C"}));
    // "A B;C" holds a space and a ';' that typing would turn into '_'. Left untyped, it is stored
    // exactly as read.
    ok(d);
    EXPECT_EQ(stored().Text, QStringLiteral("A B;C"));
    d = modify<formSaltoSaltar>(stored());
    // Retyped, the text is cleaned. "A B;C:D" is seven characters, inside the 8-character limit,
    // and its space, ';' and ':' each become '_'.
    typeTarget(d->cmbEtiquetas(), QStringLiteral("A B;C:D"));
    ok(d);
    EXPECT_EQ(stored().Text, QStringLiteral("A_B_C_D"));
}

// In modify mode the jump and the call say so in their caption, as every other dialog does.
TEST_F(StructureDialogs, ModifyingAJumpOrACallSaysSoInTheCaption)
{
    // One label and one subroutine exist so that both the jump and the call have a stored target
    // to show.
    storedLabel(1, "UNO");
    prog().SubroutineCount = 1;
    prog().SubroutineNames[1].Name = QStringLiteral("GIRO");
    const struct {
        uint8_t subtype;
        const char *target;
    } cases[] = {{SaltarEtiqueta, "UNO"}, {LlamarSubrutina, "GIRO"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        // Both subtypes open formSaltoSaltar and share its modify caption, with the record's
        // target as the combo text.
        auto *d = modify<formSaltoSaltar>(record({Saltos, c.subtype, 10, 1, 0, 0, c.target}));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(title(d), QStringLiteral("Saltar A... [Modificar]"));
        EXPECT_EQ(d->cmbEtiquetas()->currentText(), QString::fromUtf8(c.target));
        cancel(d);
        EXPECT_FALSE(open());
    }
}

// A program file holds targets of up to 10 characters. One left as read, or picked
// from the list, is stored whole: cut to 8 it would name another label, here the decoy
// "ABCDEFGH". Only a typed target is held to 8.
TEST_F(StructureDialogs, ALongTargetSurvivesModificarAndAPick)
{
    // The three names follow the table's existing entry 0, at indices 1 to 3, and are copied as
    // subroutines 1 to 3. "ABCDEFGH" is the 8-character prefix of the other two.
    for (const char *name : {"ABCDEFGH", "ABCDEFGH1", "ABCDEFGH12"}) {
        prog().LabelNames[0][size_t(prog().LabelCount[0])].Name = QString::fromUtf8(name);
        prog().LabelCount[0] += 1;
    }
    prog().SubroutineCount = 3;
    for (int n = 1; n <= 3; ++n)
        prog().SubroutineNames[size_t(n)].Name = prog().LabelNames[0][size_t(n)].Name;
    // longItem differs because a label list starts with entry 0 ("Inicio") while the call list
    // starts at the first subroutine. ABCDEFGH12 therefore sits at index 3 in one and index 2 in
    // the other.
    const struct {
        const char *what;
        Codes block;
        int longItem; // the list's index of "ABCDEFGH12"
    } cases[] = {
        {"jump", {Saltos, SaltarEtiqueta, 10, 1, 0, 0, ""}, 3},
        {"call", {Saltos, LlamarSubrutina, 10, 1, 0, 0, ""}, 2},
        {"repeat", {Decision, DecisionRepetir, 11, 1, 1, 0, ""}, 3},
        {"comparison", {Decision, CompIgual, 11, 1, 1, 0, ""}, 3},
        {"sensor decision", {Decision, DecisionTacto, 10, 1, 0, 0, ""}, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // open builds a modify dialog from the case's codes with the given target text. It uses
        // EXPECT_NE because gtest's ASSERT macros can only be used in functions returning void,
        // and this lambda returns a pointer.
        const auto open = [&](const char *text) {
            Codes codes = c.block;
            codes.text = text;
            auto *d = modify<BlockDialog>(record(codes));
            EXPECT_NE(d, nullptr);
            return d;
        };
        const auto combo = [](BlockDialog *d) { return d->findChild<JumpTargetCombo *>(); };
        const auto caption = [](BlockDialog *d) { return d->findChild<QLabel *>(QStringLiteral("lblEtiqueta")); };
        // Targets of 9 and 10 characters are shown and stored whole when left as read. This
        // includes "NINGUNA012", which is in no list.
        for (const char *kept : {"ABCDEFGH1", "ABCDEFGH12", "NINGUNA012"}) {
            BlockDialog *d = open(kept);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(combo(d)->currentText(), QString::fromUtf8(kept));
            EXPECT_EQ(caption(d)->text(), QString::fromUtf8(kept));
            ok(d);
            EXPECT_EQ(stored().Text, QString::fromUtf8(kept));
        }

        // The dialog opens on the decoy, and picking the long item must replace it with the full
        // 10-character name.
        BlockDialog *d = open("ABCDEFGH");
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(combo(d)->itemText(c.longItem), QStringLiteral("ABCDEFGH12"));
        pickTarget(combo(d), c.longItem);
        EXPECT_EQ(combo(d)->currentText(), QStringLiteral("ABCDEFGH12"));
        EXPECT_EQ(caption(d)->text(), QStringLiteral("ABCDEFGH12"));
        ok(d);
        EXPECT_EQ(stored().Text, QStringLiteral("ABCDEFGH12"));

        // Typing, unlike reading or picking, cuts to 8 characters, so "ZYXWVUTS12" is stored as
        // "ZYXWVUTS".
        d = open("ABCDEFGH12");
        ASSERT_NE(d, nullptr);
        typeTarget(combo(d), QStringLiteral("ZYXWVUTS12"));
        EXPECT_EQ(combo(d)->currentText(), QStringLiteral("ZYXWVUTS"));
        ok(d);
        EXPECT_EQ(stored().Text, QStringLiteral("ZYXWVUTS"));
    }
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(StructureDialogs, CallOffersTheSubroutines)
{
    // With no subroutine nothing is offered and OK commits nothing.
    auto *d = fromPalette<formSaltoSaltar>(6, 3);
    // With no subroutines the combo is empty with empty text. OK closes the dialog, ProgLength
    // stays 1 and ToolState returns to 0.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Llamar a un Subrutina"));
    EXPECT_EQ(d->cmbEtiquetas()->count(), 0);
    EXPECT_EQ(d->cmbEtiquetas()->currentText(), QString());
    ok(d);
    EXPECT_FALSE(open());
    EXPECT_EQ(prog().ProgLength, 1);
    EXPECT_EQ(ed().ToolState, 0);

    // After subroutineGiro, GIRO is subroutine 1; AVANCE is added as subroutine 2. ActiveSheet is
    // set to 0 so the call is placed in the main sheet. The combo opens on GIRO, and picking index
    // 1 selects AVANCE.
    subroutineGiro();
    prog().SubroutineCount = 2;
    prog().SubroutineNames[2].Name = QStringLiteral("AVANCE");
    prog().ActiveSheet = 0;
    d = fromPalette<formSaltoSaltar>(6, 3);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->cmbEtiquetas()->count(), 2);
    EXPECT_EQ(d->cmbEtiquetas()->currentText(), QStringLiteral("GIRO"));
    pickTarget(d->cmbEtiquetas(), 1);
    ok(d);
    expectCodes(stored(), {17, 14, 10, 1, 0, 0, "AVANCE"});
    EXPECT_TRUE(stored().Description.startsWith(QStringLiteral("Llamar a la Subrutina AVANCE")));
}

TEST_F(StructureDialogs, NewSubroutineOpensItsSheet)
{
    // The caption shows "Subrutin" before anything is typed. The frame keeps a close button, which
    // SubroutineControlBoxCloseIsCancel relies on.
    auto *d = fromPalette<formSaltoNuevaSub>(6, 2);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Crear Nueva Subrutina"));
    EXPECT_EQ(d->lblEtiqueta()->text(), QStringLiteral("Subrutin"));
    EXPECT_TRUE(childFrame(d)->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    expectCodes(ed().GrafoBuffer, {17, 13, 10, 0, 0, 0, ""});
    // ';' becomes '_' here as in label names, so "GIRO;1" is stored as "GIRO_1".
    type(d->txtEtiqueta(), QStringLiteral("GIRO;1"));
    // OK creates subroutine 1 and makes sheet 1 active. Its start block is that sheet's first
    // record, the name also becomes entry 0 of sheet 1's label table, the main sheet keeps its
    // length of 1, and the new tab is shown and selected.
    ok(d);
    EXPECT_FALSE(open());
    const ProgramState &p = prog();
    EXPECT_EQ(p.SubroutineCount, 1);
    EXPECT_EQ(p.ActiveSheet, 1);
    ASSERT_EQ(p.SubLength[1], 1);
    expectCodes(p.SubGrafos[1][0], {17, 13, 10, 0, 0, 0, "GIRO_1"});
    EXPECT_TRUE(p.SubGrafos[1][0].Description.startsWith(QStringLiteral("Inicio de Subrutina")));
    EXPECT_EQ(p.SubroutineNames[1].Name, QStringLiteral("GIRO_1"));
    EXPECT_EQ(p.LabelNames[1][0].Name, QStringLiteral("GIRO_1"));
    EXPECT_EQ(p.LabelCount[1], 1);
    EXPECT_EQ(p.ProgLength, 1);
    EXPECT_TRUE(ed().Grid.tabs[1].visible);
    EXPECT_TRUE(ed().Grid.tabs[1].selected);
    EXPECT_FALSE(ed().Grid.tabs[0].selected);
    EXPECT_TRUE(ed().ProgramChanged);
}

TEST_F(StructureDialogs, SubroutineOkThatCreatesNothingCloses)
{
    // Each row is an OK that closes without creating a subroutine. An empty name closes silently.
    // A used name, a ninth subroutine when 8 exist, or an insert already waiting each shows one
    // message. Only the waiting case leaves ToolState at 1 and CommitDone set.
    const struct {
        const char *what, *typed;
        int count;
        bool waiting;
        const char *title;
        int toolState;
    } cases[] = {
        {"empty", "", 0, false, nullptr, 0},
        {"clash", "GIRO", 1, false, "Error: Subrutina en Uso", 0},
        {"ninth", "NUEVA", 8, false, "Error", 0},
        {"insert waiting", "NUEVA", 1, true, "Aviso:", 1},
    };
    // Every case rebuilds the same start: the message log emptied, GIRO present, the given
    // SubroutineCount and sheet 0 active. CommitDone is set false so the check shows whether OK
    // set it, and panel 7 is hidden again at the end.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        msgs.shown.clear();
        subroutineGiro();
        prog().SubroutineCount = uint8_t(c.count);
        prog().ActiveSheet = 0;
        showPanel(7, c.waiting);
        ed().CommitDone = false;
        auto *d = fromPalette<formSaltoNuevaSub>(6, 2);
        ASSERT_NE(d, nullptr);
        type(d->txtEtiqueta(), QString::fromUtf8(c.typed));
        ok(d);
        EXPECT_FALSE(open());
        ASSERT_EQ(msgs.shown.size(), c.title ? 1 : 0);
        if (c.title) {
            EXPECT_EQ(msgs.shown[0].title, QString::fromUtf8(c.title));
        }
        EXPECT_EQ(prog().SubroutineCount, c.count);
        EXPECT_EQ(prog().ActiveSheet, 0);
        EXPECT_EQ(prog().ProgLength, 1);
        EXPECT_EQ(ed().ToolState, c.toolState);
        EXPECT_EQ(ed().CommitDone, c.waiting);
        showPanel(7, false);
    }
}

TEST_F(StructureDialogs, RenameASubroutine)
{
    subroutineGiro();
    // The lambda puts the editor into modify state on subroutine 1's start block before opening
    // the dialog. The second open at 856 does not set these fields again.
    auto *d = qobject_cast<formSaltoNuevaSub *>([&] {
        ed().NewMode = false;
        ed().SelectedCell = 0;
        ed().GrafoBuffer = prog().SubGrafos[1][0];
        return openModifyDialog(DialogKind::SaltoNuevaSub, area, {3750, 2245});
    }());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Crear Nueva Subrutina [Modificar]"));
    EXPECT_EQ(d->txtEtiqueta()->text(), QStringLiteral("GIRO"));
    // Its own name is a clash; the dialog closes all the same.
    type(d->txtEtiqueta(), QStringLiteral("GIRO"));
    // A subroutine clash closes its dialog, unlike a label clash, which keeps it open;
    // host.cleared records 0.
    ok(d);
    EXPECT_FALSE(open());
    EXPECT_EQ(host.cleared, std::vector<int>{0});

    // ProgramChanged is cleared so that the rename's own change can be seen.
    ed().ProgramChanged = false;
    d = qobject_cast<formSaltoNuevaSub *>(openModifyDialog(DialogKind::SaltoNuevaSub, area, {3750, 2245}));
    type(d->txtEtiqueta(), QStringLiteral("VUELTA"));
    // The new name reaches the subroutine table, the start block's text, entry 0 of sheet 1's
    // label table and the tab caption, while the count stays at 1.
    ok(d);
    EXPECT_FALSE(open());
    EXPECT_EQ(prog().SubroutineNames[1].Name, QStringLiteral("VUELTA"));
    EXPECT_EQ(prog().SubGrafos[1][0].Text, QStringLiteral("VUELTA"));
    EXPECT_EQ(prog().LabelNames[1][0].Name, QStringLiteral("VUELTA"));
    EXPECT_EQ(ed().Grid.tabs[1].caption, QStringLiteral("VUELTA"));
    EXPECT_EQ(prog().SubroutineCount, 1);
    EXPECT_TRUE(ed().ProgramChanged);
    EXPECT_EQ(host.cleared, (std::vector<int>{0, 0}));
    // The rename held ToolState at 20000 and no block was rendered since.
    EXPECT_EQ(ed().ToolState, 0);
}

// The start block places the name as a label of the sheet: a rename onto one of its
// labels is refused as a subroutine clash, and nothing changes.
TEST_F(StructureDialogs, RenameOntoALabelOfItsSheetIsRefused)
{
    // Sheet 1's table is marked full, with OTRA at entry 1 and ULTIMA at entry 200, so both the
    // first and the last entries are tried.
    subroutineGiro();
    prog().LabelNames[1][1].Name = QStringLiteral("OTRA");
    prog().LabelNames[1][200].Name = QStringLiteral("ULTIMA");
    prog().LabelCount[1] = kLabelEntries;
    // Each taken name must be refused with the subroutine clash message. The name must stay
    // unchanged in the subroutine table, the label table and the start block.
    for (const char *taken : {"OTRA", "ULTIMA"}) {
        msgs.shown.clear();
        ed().NewMode = false;
        ed().SelectedCell = 0;
        ed().GrafoBuffer = prog().SubGrafos[1][0];
        auto *d = qobject_cast<formSaltoNuevaSub *>(openModifyDialog(DialogKind::SaltoNuevaSub, area, {3750, 2245}));
        ASSERT_NE(d, nullptr);
        type(d->txtEtiqueta(), QString::fromUtf8(taken));
        ok(d);
        EXPECT_FALSE(open());
        ASSERT_EQ(msgs.shown.size(), 1) << taken;
        EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error: Subrutina en Uso"));
        EXPECT_EQ(prog().SubroutineNames[1].Name, QStringLiteral("GIRO"));
        EXPECT_EQ(prog().LabelNames[1][0].Name, QStringLiteral("GIRO"));
        EXPECT_EQ(prog().SubGrafos[1][0].Text, QStringLiteral("GIRO"));
        EXPECT_EQ(ed().ToolState, 0);
    }
}

// A label renamed onto the 200th label of a full sheet, held in entry 200, is a clash.
TEST_F(StructureDialogs, LabelRenameOntoThe200thLabelIsAClash)
{
    // UNO takes entry 1. Every later entry up to kLabelEntries − 1 gets "E<i>", and the table is
    // marked full before UNO is renamed.
    storedLabel(1, "UNO");
    for (int i = 2; i < kLabelEntries; ++i)
        prog().LabelNames[0][size_t(i)].Name = QStringLiteral("E%1").arg(i);
    prog().LabelCount[0] = kLabelEntries;
    auto *d = modify<formSaltoNuevaEtiq>(sheetRecord(0, 1));
    ASSERT_NE(d, nullptr);
    type(d->txtEtiqueta(), QStringLiteral("E200"));
    // The clash keeps the dialog open and UNO in entry 1, and cancel then closes it.
    ok(d);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error: Etiqueta en Uso"));
    EXPECT_TRUE(open());
    EXPECT_EQ(prog().LabelNames[0][1].Name, QStringLiteral("UNO"));
    cancel(d);
}

TEST_F(StructureDialogs, SubroutineControlBoxCloseIsCancel)
{
    // GIRO is typed, and the frame is then closed with close(), as its close button would. No
    // subroutine is created and ToolState returns to 0.
    auto *d = fromPalette<formSaltoNuevaSub>(6, 2);
    ASSERT_NE(d, nullptr);
    type(d->txtEtiqueta(), QStringLiteral("GIRO"));
    childFrame(d)->close();
    settle();
    EXPECT_FALSE(open());
    EXPECT_EQ(prog().SubroutineCount, 0);
    EXPECT_EQ(ed().ToolState, 0);
}

TEST_F(StructureDialogs, EndOfProgramModes)
{
    // The end-of-program dialog opens with option 0 checked and the block's codes already in
    // GrafoBuffer.
    auto *d = fromPalette<formSaltoFinProg>(6, 6);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Modo de Terminacion de Programa"));
    expectCodes(ed().GrafoBuffer, {17, 16, 10, 0, 0, 0, ""});
    EXPECT_TRUE(d->OptMode(0)->isChecked());
    EXPECT_EQ(d->OptMode(3)->text(), QStringLiteral("Entrar en un Ciclo sin Fin (Ladrillo Bloqueado)"));
    // A click writes the Variant at once: option 3 gives 13 and option 4 gives 14. With option 0
    // matching the initial 10, option n maps to 10 + n in these cases.
    QTest::mouseClick(d->OptMode(3), Qt::LeftButton);
    EXPECT_EQ(ed().GrafoBuffer.Variant, 13);
    ok(d);
    expectCodes(stored(), {17, 16, 13, 0, 0, 0, ""});
    EXPECT_TRUE(stored().Description.contains(QStringLiteral("(Ladrillo Bloqueado)")));

    d = modify<formSaltoFinProg>(stored());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Modo de Terminacion de Programa [Modificar]"));
    EXPECT_TRUE(d->OptMode(3)->isChecked());
    QTest::mouseClick(d->OptMode(4), Qt::LeftButton);
    ok(d);
    EXPECT_EQ(stored().Variant, 14);

    // A Variant no option stands for stays in the record.
    d = modify<formSaltoFinProg>(record({Saltos, FinPrograma, 20, 0, 0, 0, ""}));
    // For Variant 20 the dialog shows option 0 checked, yet OK without a click keeps 20.
    EXPECT_TRUE(d->OptMode(0)->isChecked());
    ok(d);
    EXPECT_EQ(stored().Variant, 20);
}
