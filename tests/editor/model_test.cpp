/*
 * Tests the program model through the editor's free functions: the start block of a new program,
 * appending with its cursor and scroll arithmetic, the capacity of each sheet, the rule for what
 * may follow a jump or an end, modifying in place, which kinds keep the buffer's Payload,
 * resetting a record, and name sanitising. Fixture tests start from resetProgramModel and add
 * blocks through commitBlock on the active sheet. Messages go to a ScriptedMessages instance, so a
 * refusal appears as one entry in shown with its title, text and icon.
 */
#include "editor/model.h"
#include "program/panels.h"

#include "commitblock.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

using namespace editor;
using namespace program;
using testing_support::ScriptedMessages;

namespace {

// Each test begins from a new program; msgs records every message shown while the test runs.
class Model : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProgramModel();
    }
    // Commits a block of the given kind to the active sheet.
    static void commit(uint8_t type, uint8_t subtype, uint8_t variant = 10)
    {
        testing_support::commitBlock(type, subtype, variant);
    }
    ScriptedMessages msgs;
};

// A record with only its type and subtype set and every other field at its default.
GrafoRecord block(uint8_t type, uint8_t subtype)
{
    GrafoRecord r;
    r.Type = type;
    r.Subtype = subtype;
    return r;
}

} // namespace

TEST_F(Model, NewProgramHoldsOnlyTheStartBlock)
{
    EditorState &s = ed();
    EXPECT_EQ(prog().ProgLength, 1);
    // The cursor sits right after the start block.
    EXPECT_EQ(s.SheetCursor[0], 1);
    EXPECT_EQ(prog().LabelNames[0][0].Name, QStringLiteral("Inicio"));
    EXPECT_EQ(prog().LabelCount[0], 1);
    EXPECT_TRUE(prog().ProgGrafos[0].is(Saltos, InicioPrograma));
    EXPECT_EQ(prog().ProgGrafos[0].Variant, InicioNormal);
    EXPECT_EQ(prog().ProgGrafos[0].Text, QStringLiteral("Inicio"));
    EXPECT_EQ(prog().ProgGrafos[1].Type, Vacio);
    EXPECT_TRUE(s.NewMode);
    EXPECT_TRUE(s.PendingRefresh);
    EXPECT_FALSE(s.ProgramChanged);
    EXPECT_EQ(s.ToolState, 1);
    RefreshPanelObjects();
    // The object count as panel 4 shows it for the new program.
    EXPECT_EQ(program::panels().text[4], QStringLiteral("Objetos:  1/ 1"));
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// resetRecord clears every field except Payload, and sets Variant to 10.
TEST(Record, ResetKeepsThePayload)
{
    GrafoRecord r;
    EXPECT_EQ(r.Payload, blankPayload()); // a new record starts blank
    r.Type = 14; r.Subtype = 11; r.Variant = 12; r.Arg1 = -5; r.Arg2 = 7; r.Result = 3;
    r.Text = "x"; r.Description = "y"; r.ImageIndex = 9; r.LblOneTop = 1; r.LblOneLeft = 2;
    r.LblTwoTop = 3; r.LblTwoLeft = 4;
    r.Payload[0] = 0xFF;
    resetRecord(r);
    // A default record given the same first payload byte, so r's Payload must come out untouched.
    GrafoRecord expected;
    expected.Payload[0] = 0xFF;
    EXPECT_EQ(r.Type, 0); EXPECT_EQ(r.Subtype, 0); EXPECT_EQ(r.Variant, 10);
    EXPECT_EQ(r.Arg1, 0); EXPECT_EQ(r.Arg2, 0); EXPECT_EQ(r.Result, 0);
    EXPECT_TRUE(r.Text.isEmpty()); EXPECT_TRUE(r.Description.isEmpty());
    EXPECT_EQ(r.ImageIndex, 0); EXPECT_EQ(r.LblOneTop, 0); EXPECT_EQ(r.LblTwoLeft, 0);
    EXPECT_EQ(r.Payload, expected.Payload);
}

TEST_F(Model, AppendArithmeticAndScrolling)
{
    // After n blocks in all: cursor, offset and scroll maximum.
    struct Step { int blocks; int cursor; int offset; int scrollMax; };
    // Block totals with expected cursor, offset and scroll maximum: up to 28 blocks the cursor
    // equals the length and nothing scrolls; at 29 the view moves by one row of 7, so cursor 22
    // and offset 7; at 100, scrollMax 11 gives offset 77 and 11 * 7 + 23 = 100.
    const Step steps[] = {{2, 2, 0, 0}, {28, 28, 0, 0}, {29, 22, 7, 1}, {35, 28, 7, 1},
                          {36, 22, 14, 2}, {100, 23, 77, 11}};
    // The start block already counts as one.
    int have = 1;
    for (const Step &st : steps) {
        while (have < st.blocks) {
            commit(Esperas, EsperaSegundos);
            ++have;
        }
        SCOPED_TRACE(st.blocks);
        EXPECT_EQ(prog().ProgLength, st.blocks);
        EXPECT_EQ(ed().SheetCursor[0], st.cursor);
        EXPECT_EQ(ed().ScrollOffset[0], st.offset);
        EXPECT_EQ(ed().View->scrollMax(), st.scrollMax);
        EXPECT_EQ(ed().SheetScrollMax[0], st.scrollMax);
        // The model's relation between length and view.
        EXPECT_EQ(ed().SheetScrollMax[0] * 7 + ed().SheetCursor[0], prog().ProgLength);
    }
    // Over all the steps, the view scrolled its grid by 11 rows.
    EXPECT_EQ(ed().headless.gridRowsScrolled, 11);
    EXPECT_EQ(ed().View->scrollValue(), 11);
}

TEST_F(Model, AppendOnlyInAppendMode)
{
    // In modify mode AppendGrafo refuses and the length stays at the start block.
    ed().NewMode = false;
    ed().GrafoBuffer.Type = Esperas;
    EXPECT_FALSE(AppendGrafo());
    EXPECT_EQ(prog().ProgLength, 1);
}

TEST_F(Model, AppendToASubroutineSheet)
{
    EditorState &s = ed();
    // Sheet 2 fills SubGrafos[2] and its own cursor, while the main length stays 1.
    prog().ActiveSheet = 2;
    commit(Esperas, EsperaSegundos); // first block: compared with an empty record
    EXPECT_EQ(prog().SubLength[2], 1);
    EXPECT_EQ(prog().SubGrafos[2][0].Type, Esperas);
    EXPECT_EQ(prog().ProgLength, 1);
    EXPECT_EQ(s.SheetCursor[2], 1);
    RefreshPanelObjects();
    EXPECT_EQ(program::panels().text[4], QStringLiteral("Objetos:  1/ 2"));
}

TEST_F(Model, FullSheetRefusesFurtherBlocks)
{
    struct Case { int sheet; int capacity; };
    // The main sheet holds 600 blocks, subroutine sheet 1 holds 128; editor and model are reset
    // per case, so each sheet starts from its own empty state.
    for (const Case c : {Case{0, 600}, Case{1, 128}}) {
        resetEditorState();
        resetProgramModel();
        ScriptedMessages local;
        prog().ActiveSheet = static_cast<uint8_t>(c.sheet);
        while (sheetLength(c.sheet) < c.capacity)
            commit(Esperas, EsperaSegundos);
        // Filling up to capacity shows no message; only the next block is refused, with one
        // "Limitacion de Sistema" message, and the record at index capacity stays Vacio.
        EXPECT_TRUE(local.shown.isEmpty());
        commit(Esperas, EsperaDecimas);
        SCOPED_TRACE(c.sheet);
        EXPECT_EQ(sheetLength(c.sheet), c.capacity);
        EXPECT_EQ(sheetRecord(c.sheet, c.capacity).Type, Vacio);
        ASSERT_EQ(local.shown.size(), 1);
        EXPECT_EQ(local.shown[0].title, QStringLiteral("Error: Limitacion de Sistema"));
    }
}

TEST_F(Model, StructureCheck)
{
    const QString title = QStringLiteral("Error: Uso Invalido de Estructura");
    const QString afterJump = QStringLiteral(
        "Despues de un Salto DEBE seguir con una etiqueta para no dejar\r\nCodigo huerfano que nunca se puede acceder");
    const QString afterEnd = QStringLiteral(
        "Despues de un Fin de Programa DEBE seguir con una etiqueta para no dejar\r\nCodigo huerfano que nunca se puede acceder");
    const QString afterSubEnd = QStringLiteral("No se pueden Agregar Comandos Despues del Fin de Subrutina");
    struct Case {
        GrafoRecord previous;
        GrafoRecord next;
        bool noSintaxis;
        bool midEdit;
        bool accepted;
        QString text;
    };
    // After a label jump or a program end only a label may follow; after FinSubrutina nothing may,
    // not even a label; NoSintaxis or mid-edit mode lifts the check, and an empty record or a
    // subroutine call before accepts anything.
    const Case cases[] = {
        {block(Saltos, SaltarEtiqueta), block(Saltos, Etiqueta), false, false, true, {}},
        {block(Saltos, SaltarEtiqueta), block(Esperas, EsperaSegundos), false, false, false, afterJump},
        {block(Saltos, FinPrograma), block(Saltos, Etiqueta), false, false, true, {}},
        {block(Saltos, FinPrograma), block(Motores, MotorAvanzar), false, false, false, afterEnd},
        {block(Saltos, FinSubrutina), block(Saltos, Etiqueta), false, false, false, afterSubEnd},
        {block(Saltos, FinSubrutina), block(Esperas, EsperaSegundos), false, false, false, afterSubEnd},
        {block(Saltos, FinSubrutina), block(Esperas, EsperaSegundos), true, false, true, {}},
        {block(Saltos, SaltarEtiqueta), block(Esperas, EsperaSegundos), false, true, true, {}},
        {block(Vacio, 0), block(Esperas, EsperaSegundos), false, false, true, {}},
        {block(Saltos, LlamarSubrutina), block(Esperas, EsperaSegundos), false, false, true, {}},
        // Same subtype in another family is no jump.
        {block(Motores, SaltarEtiqueta), block(Esperas, EsperaSegundos), false, false, true, {}},
    };
    for (const Case &c : cases) {
        // A local message recorder per case, so each case sees only its own message.
        ScriptedMessages local;
        prog().NoSintaxis = c.noSintaxis ? 1 : 0;
        ed().MidEditMode = c.midEdit;
        // The candidate goes in the buffer; the block before it is passed in.
        ed().GrafoBuffer = c.next;
        SCOPED_TRACE(testing::Message() << int(c.previous.Type) << "/" << int(c.previous.Subtype) << " then "
                                        << int(c.next.Type) << "/" << int(c.next.Subtype));
        EXPECT_EQ(CheckGrafoContext(c.previous), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(local.shown.isEmpty());
        } else {
            ASSERT_EQ(local.shown.size(), 1);
            EXPECT_EQ(local.shown[0].title, title);
            EXPECT_EQ(local.shown[0].text, c.text);
            EXPECT_EQ(local.shown[0].icon, common::MsgIcon::Information);
        }
    }
}

// A wait after a label jump is refused (length stays 2, one message), yet CommitDone and
// ProgramChanged are still set.
TEST_F(Model, RefusedCommitStillMarksCommitAndChange)
{
    commit(Saltos, SaltarEtiqueta);
    ed().CommitDone = false;
    ed().ProgramChanged = false;
    commit(Esperas, EsperaSegundos);
    EXPECT_EQ(prog().ProgLength, 2);
    EXPECT_TRUE(ed().CommitDone);
    EXPECT_TRUE(ed().ProgramChanged);
    EXPECT_EQ(msgs.shown.size(), 1);
}

TEST_F(Model, ModifyStoresInPlaceButNeverTheStartBlock)
{
    commit(Esperas, EsperaSegundos);
    commit(Esperas, EsperaSegundos);
    EditorState &s = ed();
    s.NewMode = false;

    // Cell 2 is overwritten in place: the length does not change, and modifiedShown counts the
    // cell's redraw.
    s.SelectedCell = 2;
    s.GrafoBuffer = block(Calculo, CalcMas);
    CommitGrafo();
    EXPECT_EQ(prog().ProgGrafos[2].Type, Calculo);
    EXPECT_EQ(prog().ProgLength, 3);
    EXPECT_EQ(s.headless.modifiedShown, 1);

    // The start block at cell 0 of the main sheet keeps its kind.
    s.SelectedCell = 0;
    s.GrafoBuffer = block(Calculo, CalcMenos);
    CommitGrafo();
    EXPECT_TRUE(prog().ProgGrafos[0].is(Saltos, InicioPrograma));
    EXPECT_EQ(s.headless.modifiedShown, 2); // the cell is redrawn all the same

    // Cell 0 of a subroutine sheet does take a new block.
    prog().ActiveSheet = 1;
    s.SelectedCell = 0;
    s.GrafoBuffer = block(Saltos, InicioSubrutina);
    CommitGrafo();
    EXPECT_TRUE(prog().SubGrafos[1][0].is(Saltos, InicioSubrutina));
}

// The buffer keeps the last block's Payload across ResetGrafoBuffer, an open and New:
// only a kind that uses it may store it.
TEST_F(Model, OnlyKindsThatUseThePayloadStoreIt)
{
    // A recognisable nonblank pattern, so a kept Payload can't be mistaken for a blank one.
    PayloadBytes melody;
    melody.fill(0x5A);
    struct Case {
        uint8_t type, subtype, variant;
        bool kept;
    };
    // Kinds that keep the Payload: route motors, sounds loaded by constant or played as a
    // sequence, and text messages; the rest store a blank one.
    const Case cases[] = {
        {Motores, MotorRecorrido, 10, true},     {Salidas, SalidaSonido, CargarPorConstante, true},
        {Salidas, SalidaSonido, EjecutarSecuencia, true}, {Salidas, SalidaMensaje, EnviarTexto, true},
        {Motores, 10, 12, false},                {Salidas, SalidaSonido, CargarPorVariable, false},
        {Salidas, SalidaSonido, SonidoOk, false}, {Salidas, SalidaMensaje, 10, false},
        {Calculo, CalcMas, 11, false},           {Saltos, Etiqueta, 10, false},
        {Saltos, FinSubrutina, 10, false},
    };
    EditorState &s = ed();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << "/" << int(c.subtype) << "/" << int(c.variant));
        // New mode, appended.
        s.GrafoBuffer.Payload = melody;
        commit(c.type, c.subtype, c.variant);
        const int last = prog().ProgLength - 1;
        EXPECT_EQ(prog().ProgGrafos[last].Payload, c.kept ? melody : blankPayload());
        // Modify mode, stored in place.
        s.NewMode = false;
        s.SelectedCell = int16_t(last);
        s.GrafoBuffer = prog().ProgGrafos[last];
        s.GrafoBuffer.Payload = melody;
        CommitGrafo();
        EXPECT_EQ(prog().ProgGrafos[last].Payload, c.kept ? melody : blankPayload());
    }
}

// After a new program every record of every sheet is blank, including records filled beforehand.
TEST_F(Model, NewProgramEmptiesEveryRecordToBlanks)
{
    ed().GrafoBuffer.Payload.fill(0x5A);
    prog().SubGrafos[3][7].Payload.fill(0x5A);
    resetProgramModel();
    for (int i = 0; i < kMainRecords; ++i)
        ASSERT_EQ(prog().ProgGrafos[i].Payload, blankPayload()) << i;
    for (int n = 1; n < kSheets; ++n)
        for (int i = 0; i < kSubRecords; ++i)
            ASSERT_EQ(prog().SubGrafos[n][i].Payload, blankPayload()) << n << " " << i;
}

// SanitizeName changes the string in place and returns the result; only blanks, colons and commas
// become underscores, an empty name stays empty, and semicolons and dots are kept.
TEST(Names, SanitizeReplacesBlanksColonsAndCommas)
{
    struct Case { const char *in; const char *out; };
    const Case cases[] = {{"a b:c,d", "a_b_c_d"}, {"ok", "ok"}, {"", ""}, {" :,", "___"},
                          {"x;y.z", "x;y.z"}};
    for (const Case &c : cases) {
        QString name = QString::fromUtf8(c.in);
        const QString r = SanitizeName(name);
        EXPECT_EQ(name, QString::fromUtf8(c.out));
        EXPECT_EQ(r, name);
    }
}
