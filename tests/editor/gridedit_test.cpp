// The block menu's commands that move blocks, on the plain model and grid: gaps,
// deleting blocks and subroutines, separators, and the insert and replace that wait
// for a block from a palette.
#include "editor/descriptions.h"
#include "editor/grid.h"
#include "editor/gridedit.h"
#include "editor/library.h"
#include "editor/model.h"
#include "editor/programfile.h"

#include "common/textfile.h"
#include "program/panels.h"
#include "support/fakes.h"

#include "qtprint.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

using namespace editor;
using namespace program;
using testing_support::ScriptedMessages;
using testing_support::TempProgramFolder;

namespace {

// A wait of a constant number of seconds; args reads that number back from Arg1.
GrafoRecord wait(int seconds)
{
    GrafoRecord r;
    r.Type = Esperas;
    r.Subtype = EsperaSegundos;
    r.Variant = TiempoConstante;
    r.Arg1 = int16_t(seconds);
    return r;
}

// Arg1 of records from..to of a sheet; -1 for an empty record.
std::vector<int> args(int sheet, int from, int to)
{
    std::vector<int> out;
    for (int k = from; k <= to; ++k)
        out.push_back(sheetRecord(sheet, k).Type == Vacio ? -1 : sheetRecord(sheet, k).Arg1);
    return out;
}

// The names in a sheet's label table in order, entry 0 first, only up to LabelCount.
QStringList labelNames(int sheet)
{
    QStringList out;
    for (int k = 0; k < prog().LabelCount[sheet]; ++k)
        out << prog().LabelNames[sheet][k].Name;
    return out;
}

// Each view must satisfy length = 7 × scroll maximum + cursor, as bottomView gives for a sheet
// shown at its end; for example, 29 blocks are one scrolled row and a cursor of 22.
void expectViewRule(int sheet)
{
    const EditorState &s = ed();
    EXPECT_EQ(sheetLength(sheet), s.SheetScrollMax[sheet] * 7 + s.SheetCursor[sheet]) << "sheet " << sheet;
}

class GridEdit : public ::testing::Test {
protected:
    // The same start as the grid tests: code size 4 for every block, so each expected tool tip
    // ends in [4], and the start block is drawn in cell 0.
    void SetUp() override
    {
        ed().View = &view;
        ed().Config.ShowEmptyIcons = false;
        setCodeSizeLookup([](int, int, int) { return 4; });
        resetProgramModel();
        clearGridCells();
        DrawAppendedGrafo();
    }

    // A block as a palette commits it, drawn when the workspace is active again.
    void append(int t, int st, int v = 10, int a1 = 1, const char *text = "")
    {
        EditorState &s = ed();
        ResetGrafoBuffer();
        s.GrafoBuffer.Type = uint8_t(t);
        s.GrafoBuffer.Subtype = uint8_t(st);
        s.GrafoBuffer.Variant = uint8_t(v);
        s.GrafoBuffer.Arg1 = int16_t(a1);
        s.GrafoBuffer.Text = QString::fromUtf8(text);
        s.NewMode = true;
        CommitGrafo();
        // The block is drawn through activateWorkspace; an insert or replace waiting in Pending
        // takes its block from this commit, as the tests below show.
        activateWorkspace();
    }
    // Waits of first, first + 1, ... seconds up to a sheet of `length` blocks.
    void appendWaitsUpTo(int length, int first = 1)
    {
        // first rises with each wait, so appendWaitsUpTo(6, 10) on a sheet of 4 adds waits of 10
        // and 11.
        while (sheetLength(prog().ActiveSheet) < length)
            append(Esperas, EsperaSegundos, TiempoConstante, first++);
    }
    // A sheet of `length` blocks written straight into the model, shown at its end.
    void fill(int sheet, int length, int first = 1)
    {
        // Record 0 is left as it is, so the start block stays, and record k gets a wait of first +
        // k - 1.
        for (int k = 1; k < length; ++k)
            sheetRecord(sheet, k) = wait(first + k - 1);
        sheetLength(sheet) = int16_t(length);
        const SheetView v = bottomView(length);
        EditorState &s = ed();
        s.SheetCursor[sheet] = v.cursor;
        s.SheetScrollMax[sheet] = v.scrollMax;
        s.ScrollOffset[sheet] = int16_t(v.scrollMax * 7);
        // Only the active sheet's scroll bar is moved, with ToolState set to kToolStateAdjusting
        // while it changes and cleared to 0 afterwards; other sheets keep their view only in the
        // arrays until they are selected.
        if (sheet == prog().ActiveSheet) {
            s.ToolState = kToolStateAdjusting;
            view.setScrollMax(v.scrollMax);
            view.setScrollValue(v.scrollMax);
            s.ToolState = 0;
        }
    }
    // A subroutine as its dialog makes one, with `length` blocks written straight in.
    int addSubroutine(const QString &name, int length, int first)
    {
        ProgramState &p = prog();
        // Subroutines are numbered from 1, so the new count is also the sheet index. The name
        // becomes label entry 0, as Inicio is entry 0 on the main sheet.
        const int n = ++p.SubroutineCount;
        p.SubroutineNames[n].Name = name;
        p.LabelNames[n][0].Name = name;
        p.LabelCount[n] = 1;
        ed().Grid.tabs[n].visible = true;
        ed().Grid.tabs[n].caption = name;
        GrafoRecord start;
        start.Type = Saltos;
        start.Subtype = InicioSubrutina;
        start.Text = name;
        sheetRecord(n, 0) = start;
        fill(n, length, first);
        return n;
    }
    // The block menu opened on the cell that shows record `pos` of the active sheet.
    void select(int pos) { ed().SelectedCell = int16_t(pos - ed().ScrollOffset[prog().ActiveSheet]); }
    // Status panel 7, clicked.
    void clickCancelPanel()
    {
        EditorState &s = ed();
        // Sets the flags a click on the panel leaves, then runs cancelPendingEdit.
        s.ToolState = kToolStateCancelled;
        s.CommitDone = true;
        s.EditorReturned = true;
        cancelPendingEdit();
    }
    void expectNormalEditor()
    {
        // The state a finished or cancelled edit must leave: no pending edit, normal mode, the
        // grid unlocked, panel 7 hidden and no cell marked.
        const EditorState &s = ed();
        EXPECT_FALSE(s.Pending.has_value());
        EXPECT_EQ(s.EditorMode, kEditorNormal);
        EXPECT_FALSE(s.GridLocked);
        EXPECT_FALSE(s.MidEditMode);
        EXPECT_EQ(panels().text[6], QStringLiteral("Editor: Normal"));
        EXPECT_FALSE(panels().visible[7]);
        for (int c = 0; c < kGridCells; ++c)
            EXPECT_FALSE(s.Grid.cells[c].border) << "cell " << c;
    }

    GridScrollView view;
    ScriptedMessages msgs;
};

} // namespace

TEST(GapMoves, OpenAndCloseOnASubroutineSheet)
{
    const int last = kSubRecords - 1; // 128
    struct Case {
        const char *what;
        int length;   // waits 1.. in records 1..length-1, record 0 the start
        bool open;    // open a gap for a wait of 99, or close one
        int pos;
        bool opened;
        int from, to; // the records compared
        std::vector<int> want;
    };
    // Records 1..length-1 hold waits 1..length-1. Closing at pos shifts the later records down one
    // and empties the freed end, so 6 blocks closed at 2 give 1, 3, 4, 5. Opening shifts them up
    // one and puts the wait of 99 at pos.
    const Case cases[] = {
        {"close in the middle", 6, false, 2, true, 1, 6, {1, 3, 4, 5, -1, -1}},
        {"close the last block", 6, false, 5, true, 4, 6, {4, -1, -1}},
        {"close at the last index", last + 1, false, last, true, last - 1, last, {last - 1, -1}},
        {"open in the middle", 5, true, 2, true, 1, 6, {1, 99, 2, 3, 4, -1}},
        {"open before the last block", 5, true, 4, true, 3, 6, {3, 99, 4, -1}},
        {"open takes the last index", last, true, 1, true, last - 1, last, {last - 2, last - 1}},
        {"open on a sheet full to its last index", last + 1, true, 1, false, 1, 2, {1, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        resetProgramState();
        for (int k = 1; k < c.length; ++k)
            sheetRecord(1, k) = wait(k);
        if (c.open) {
            EXPECT_EQ(openGap(1, c.pos, wait(99)), c.opened);
        } else {
            closeGap(1, c.pos);
        }
        EXPECT_EQ(args(1, c.from, c.to), c.want);
        // A refused open leaves the last record with the wait of 128 it had; on the sheet of 128
        // the last index was empty and received wait 127 instead.
        if (!c.opened) {
            EXPECT_EQ(sheetRecord(1, last).Arg1, last); // nothing pushed out
        }
    }
}

TEST(GapMoves, LabelNameLeavesItsTable)
{
    struct Case {
        const char *what;
        QStringList names; // entries 0.. in use
        QString removed;
        QStringList want;
    };
    const Case cases[] = {
        {"a middle name", {"Inicio", "A", "B", "C"}, "B", {"Inicio", "A", "C"}},
        {"the last name", {"Inicio", "A", "B"}, "B", {"Inicio", "A"}},
        {"the first of two equal names", {"Inicio", "A", "A"}, "A", {"Inicio", "A"}},
        {"letter case counts", {"Inicio", "A"}, "a", {"Inicio", "A"}},
        {"entry 0 is not a label", {"Inicio", "A"}, "Inicio", {"Inicio", "A"}},
        {"an empty name matches no unused entry", {"Inicio", "A"}, "", {"Inicio", "A"}},
    };
    // The first matching entry from 1 on is removed, later ones move up, and the freed slot is
    // emptied, which the last check reads just past the remaining names.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        resetProgramState();
        for (int k = 0; k < c.names.size(); ++k)
            prog().LabelNames[2][k].Name = c.names[k];
        prog().LabelCount[2] = int16_t(c.names.size());
        removeLabelName(2, c.removed);
        EXPECT_EQ(labelNames(2), c.want);
        EXPECT_EQ(prog().LabelNames[2][c.want.size()].Name, QString());
    }
}

TEST_F(GridEdit, DeleteFiveOfTen)
{
    EditorState &s = ed();
    appendWaitsUpTo(10);
    const int cursor = s.SheetCursor[0];
    s.ProgramChanged = false;
    select(5);
    mnuGrafoEliminar_Click();
    // Record 5 was the wait of 5 seconds; the later waits move down one, the sheet shrinks to 9
    // and the cursor drops by one.
    EXPECT_EQ(args(0, 5, 9), (std::vector<int>{6, 7, 8, 9, -1}));
    EXPECT_EQ(prog().ProgLength, 9);
    EXPECT_EQ(s.SheetCursor[0], cursor - 1);
    expectViewRule(0);
    EXPECT_TRUE(s.ProgramChanged);
    EXPECT_EQ(s.Grid.cells[5].toolTip, QStringLiteral("Demora de 6 Segundos [4]"));
    EXPECT_TRUE(s.Grid.cells[9].picture.isNull());
    EXPECT_EQ(panels().text[4], QStringLiteral("Objetos:  9/ 9"));
    EXPECT_EQ(panels().text[6], QStringLiteral("Editor: Normal"));
    EXPECT_TRUE(msgs.shown.isEmpty());

    // The main start block stays.
    s.ProgramChanged = false;
    select(0);
    mnuGrafoEliminar_Click();
    EXPECT_EQ(prog().ProgLength, 9);
    EXPECT_TRUE(prog().ProgGrafos[0].is(Saltos, InicioPrograma));
    EXPECT_FALSE(s.ProgramChanged);
}

TEST_F(GridEdit, DeletedLabelLeavesTheTableAndTheJumpStays)
{
    // Records 1..4 are label A, label B, a jump to B and label C; the table is then given Inicio,
    // A, B and C.
    append(Saltos, Etiqueta, 10, 1, "A");
    append(Saltos, Etiqueta, 10, 1, "B");
    append(Saltos, SaltarEtiqueta, 10, 1, "B");
    append(Saltos, Etiqueta, 10, 1, "C");
    for (const char *name : {"A", "B", "C"})
        prog().LabelNames[0][prog().LabelCount[0]++].Name = QString::fromUtf8(name);
    // Removing record 2, label B, drops B from the table, while the jump to B moves down to record
    // 2 unchanged.
    select(2);
    mnuGrafoEliminar_Click();
    EXPECT_EQ(labelNames(0), (QStringList{"Inicio", "A", "C"}));
    EXPECT_EQ(prog().ProgGrafos[2].Subtype, SaltarEtiqueta);
    EXPECT_EQ(prog().ProgGrafos[2].Text, QStringLiteral("B"));
    EXPECT_EQ(prog().ProgLength, 4);
}

TEST_F(GridEdit, DeleteASubroutineFromItsStart)
{
    struct Case {
        const char *what;
        int subroutines;
        int deleted;
        int deletedLength; // 1: only its start block
        std::optional<common::MsgAnswer> answer; // none: Enter, the box's default
    };
    // Subroutine n has 10 + 12n blocks with waits from 100n, unless it is the one deleted; three
    // subroutines give 22, 34 and 46 blocks.
    const Case cases[] = {
        {"2 of 3", 3, 2, 6, common::MsgAnswer::Yes},
        {"8 of 8", 8, 8, 6, common::MsgAnswer::Yes},
        {"1 of 2, holding only its start", 2, 1, 1, common::MsgAnswer::Yes},
        {"2 of 3, answered No", 3, 2, 6, common::MsgAnswer::No},
        {"2 of 3, answered with Enter", 3, 2, 6, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        resetEditorState();
        resetProgramState();
        resetPanels();
        SetUp();
        msgs.shown.clear();
        EditorState &s = ed();
        // The main sheet scrolled to its top, each subroutine with its own length,
        // label and view.
        fill(0, 40);
        view.setScrollValue(0);
        for (int n = 1; n <= c.subroutines; ++n) {
            const int length = n == c.deleted ? c.deletedLength : 10 + 12 * n;
            addSubroutine(QStringLiteral("S%1").arg(n), length, 100 * n);
            prog().LabelNames[n][1].Name = QStringLiteral("L%1").arg(n);
            prog().LabelCount[n] = 2;
            // Only odd sheets longer than 28 get offset 7 instead of their end view; in the 2 of 3
            // case that is sheet 3 alone, at 46 blocks.
            if (length > 28 && n % 2 == 1)
                s.ScrollOffset[n] = 7; // not every sheet at its end
        }
        // Full copies of the program and of the three view arrays, so each moved sheet can be
        // compared with the one it came from.
        const auto before = std::make_unique<ProgramState>(prog());
        struct Views {
            std::array<int16_t, kSheets> offset, cursor, scrollMax;
        } const kept{s.ScrollOffset, s.SheetCursor, s.SheetScrollMax};
        selectSheet(c.deleted);
        s.ProgramChanged = false;
        select(0);
        // Without a scripted answer msgs gives the box's default, and the case expects that to
        // keep the subroutine, as No does.
        if (c.answer)
            msgs.answer(*c.answer);
        mnuGrafoEliminar_Click();

        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Aviso"));
        EXPECT_EQ(msgs.shown[0].text,
                  QStringLiteral("Al Borrar el Inicio de la Subrutina Perdera Todo el Contenido de la Misma!\r\n"
                                 "Desea Borrar la Subrutina?"));
        EXPECT_EQ(msgs.shown[0].icon, common::MsgIcon::Exclamation);
        EXPECT_EQ(msgs.shown[0].buttons, common::MsgButtons::YesNoDefaultNo);
        const ProgramState &p = prog();
        // Any answer but Yes keeps the subroutine, its length and its sheet selected.
        if (c.answer != common::MsgAnswer::Yes) {
            EXPECT_EQ(p.SubroutineCount, c.subroutines);
            EXPECT_EQ(p.ActiveSheet, c.deleted);
            EXPECT_EQ(p.SubLength[c.deleted], c.deletedLength);
            EXPECT_FALSE(s.ProgramChanged);
            continue;
        }
        EXPECT_EQ(p.SubroutineCount, c.subroutines - 1);
        EXPECT_EQ(p.ActiveSheet, 0);
        EXPECT_TRUE(s.ProgramChanged);
        // Every sheet after the deleted one moves down one index with its records, name, tab,
        // labels and view; in the 2 of 3 case sheet 3, with 46 blocks and offset 7, becomes sheet
        // 2 with the same.
        for (int j = c.deleted; j < c.subroutines; ++j) {
            SCOPED_TRACE(testing::Message() << "sheet " << j);
            EXPECT_EQ(p.SubLength[j], before->SubLength[j + 1]);
            // The loop runs to SubLength inclusive, so the empty record after the last block is
            // checked too.
            for (int k = 0; k <= p.SubLength[j]; ++k) {
                EXPECT_EQ(p.SubGrafos[j][k].Type, before->SubGrafos[j + 1][k].Type) << k;
                EXPECT_EQ(p.SubGrafos[j][k].Arg1, before->SubGrafos[j + 1][k].Arg1) << k;
            }
            EXPECT_EQ(p.SubGrafos[j][0].Text, QStringLiteral("S%1").arg(j + 1));
            EXPECT_EQ(p.SubroutineNames[j].Name, QStringLiteral("S%1").arg(j + 1));
            EXPECT_EQ(s.Grid.tabs[j].caption, QStringLiteral("S%1").arg(j + 1));
            EXPECT_TRUE(s.Grid.tabs[j].visible);
            EXPECT_EQ(labelNames(j), (QStringList{QStringLiteral("S%1").arg(j + 1), QStringLiteral("L%1").arg(j + 1)}));
            EXPECT_EQ(s.ScrollOffset[j], kept.offset[j + 1]);
            EXPECT_EQ(s.SheetCursor[j], kept.cursor[j + 1]);
            EXPECT_EQ(s.SheetScrollMax[j], kept.scrollMax[j + 1]);
            expectViewRule(j);
        }
        for (int j = 1; j < c.deleted; ++j)
            EXPECT_EQ(p.SubroutineNames[j].Name, QStringLiteral("S%1").arg(j));
        // The sheet that fell free is empty and its tab gone.
        const int gone = c.subroutines;
        EXPECT_EQ(p.SubLength[gone], 0);
        EXPECT_EQ(p.LabelCount[gone], 0);
        EXPECT_EQ(p.SubroutineNames[gone].Name, QString());
        EXPECT_EQ(p.SubGrafos[gone][0].Type, Vacio);
        EXPECT_EQ(p.LabelNames[gone][0].Name, QString());
        EXPECT_EQ(s.SheetScrollMax[gone], 0);
        EXPECT_FALSE(s.Grid.tabs[gone].visible);
        EXPECT_TRUE(s.Grid.tabs[0].selected);
        for (int j = 1; j < kSheets; ++j)
            EXPECT_FALSE(s.Grid.tabs[j].selected);
        // The main program is shown with its own scroll bar.
        EXPECT_EQ(view.scrollMax(), s.SheetScrollMax[0]);
        EXPECT_EQ(view.scrollValue(), 0);
        EXPECT_EQ(s.ScrollOffset[0], 0);
        EXPECT_EQ(s.Grid.rows[0], 1);
        // A later sheet chosen again shows its own view.
        if (c.deleted < c.subroutines) {
            selectSheet(c.deleted);
            EXPECT_EQ(view.scrollMax(), kept.scrollMax[c.deleted + 1]);
        }
    }
}

TEST_F(GridEdit, InsertSpaceOpensAGapAndKeepsTheView)
{
    EditorState &s = ed();
    appendWaitsUpTo(10);
    s.ProgramChanged = false;
    // Record 3 gets a separator with no description or picture, and waits 3..9 move to records
    // 4..10.
    select(3);
    mnuGrafoInsEsp_Click();
    const GrafoRecord &sep = prog().ProgGrafos[3];
    EXPECT_EQ(sep.Type, Separador);
    EXPECT_EQ(sep.Description, QString());
    EXPECT_EQ(sep.ImageIndex, 0);
    EXPECT_EQ(args(0, 4, 11), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, -1}));
    EXPECT_EQ(prog().ProgLength, 11);
    expectViewRule(0);
    EXPECT_TRUE(s.ProgramChanged);
    EXPECT_TRUE(s.Grid.cells[3].picture.isNull());
    EXPECT_EQ(s.Grid.cells[4].toolTip, QStringLiteral("Demora de 3 Segundos [4]"));
    EXPECT_EQ(panels().text[6], QStringLiteral("Editor: Normal"));

    // A separator before a separator.
    mnuGrafoInsEsp_Click();
    // SelectedCell still points at record 3, so the second separator goes there and pushes the
    // first one to 4.
    EXPECT_EQ(prog().ProgGrafos[4].Type, Separador);
    EXPECT_EQ(prog().ProgLength, 12);
}

TEST_F(GridEdit, InsertSpaceThatOverflowsTheRowsAddsOneToScrollTo)
{
    EditorState &s = ed();
    struct Case {
        int length;
        int viewValue; // the scroll bar's value when the command runs
        int scrollMax; // afterwards
    };
    // 28 → 29 blocks needs a first scrolled row; 42 = 2 × 7 + 28 → 43 = 3 × 7 + 22 adds one; 40 =
    // 2 × 7 + 26 → 41 still fits in 2. The scroll value set here must stay.
    const Case cases[] = {{28, 0, 1}, {42, 0, 3}, {42, 2, 3}, {40, 1, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " blocks, view " << c.viewValue);
        resetProgramModel();
        fill(0, c.length);
        view.setScrollValue(c.viewValue);
        // The offset is read after scrolling, because select turns a record into a cell by
        // subtracting it: record offset + 3 is cell 3 of the current view.
        const int16_t offset = s.ScrollOffset[0];
        select(offset + 3);
        mnuGrafoInsEsp_Click();
        EXPECT_EQ(prog().ProgLength, c.length + 1);
        EXPECT_EQ(s.SheetScrollMax[0], c.scrollMax);
        expectViewRule(0);
        EXPECT_EQ(view.scrollMax(), c.scrollMax);
        EXPECT_EQ(view.scrollValue(), c.viewValue);
        EXPECT_EQ(s.ScrollOffset[0], offset);
        // The next block lands after the last one and is drawn where the view shows it.
        append(Motores, MotorAvanzar, MotoresAB, 1, "AB");
        EXPECT_TRUE(prog().ProgGrafos[c.length + 1].is(Motores, MotorAvanzar));
        // The new block's cell is its record minus the offset the view has after the append.
        const int cell = c.length + 1 - s.ScrollOffset[0];
        ASSERT_TRUE(cell >= 0 && cell < kGridCells);
        EXPECT_FALSE(s.Grid.cells[cell].picture.isNull());
        expectViewRule(0);
    }
}

TEST_F(GridEdit, FullSheetsRefuseASeparatorAndKeepTheirLastBlock)
{
    EditorState &s = ed();
    // Both sheets are filled to their capacity, the subroutine through addSubroutine and the main
    // sheet through fill.
    const int sub = addSubroutine(QStringLiteral("Sub"), kSubCapacity, 1);
    fill(0, kMainCapacity);
    struct Case {
        int sheet;
        const char *text;
    };
    const Case cases[] = {{0, "El Programa Principal ya tiene el Maximo de 600 Objetos!"},
                          {sub, "La Subrutina ya tiene el Maximo de 128 Objetos!"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sheet);
        msgs.shown.clear();
        selectSheet(c.sheet);
        s.ProgramChanged = false;
        const int length = sheetLength(c.sheet);
        const int lastArg = sheetRecord(c.sheet, length - 1).Arg1;
        // Record offset + 3 is cell 3 of whatever view the sheet shows after selectSheet.
        select(s.ScrollOffset[c.sheet] + 3);
        mnuGrafoInsEsp_Click();
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error: Limitacion de Sistema"));
        EXPECT_EQ(msgs.shown[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(sheetLength(c.sheet), length);
        EXPECT_EQ(sheetRecord(c.sheet, length - 1).Arg1, lastArg);
        EXPECT_EQ(sheetRecord(c.sheet, length).Type, Vacio);
        EXPECT_FALSE(s.ProgramChanged);

        // An insert is refused the same way, before anything waits.
        msgs.shown.clear();
        // beginPendingEdit returns false and shows one message, so no insert is left waiting.
        EXPECT_FALSE(beginPendingEdit(kEditorInsert));
        EXPECT_EQ(msgs.shown.size(), 1);
        expectNormalEditor();
    }
}

TEST_F(GridEdit, InsertAtThreeOfTenLandsThere)
{
    EditorState &s = ed();
    appendWaitsUpTo(10);
    s.ProgramChanged = false;
    select(3);
    // The menu command only starts a waiting insert at the selected record; the sheet changes when
    // the next block is committed.
    mnuGrafoInsert_Click();
    ASSERT_TRUE(s.Pending.has_value());
    EXPECT_EQ(s.EditorMode, kEditorInsert);
    EXPECT_TRUE(s.GridLocked);
    EXPECT_TRUE(s.MidEditMode);
    EXPECT_EQ(panels().text[6], QStringLiteral("Editor: Insertar Antes"));
    EXPECT_EQ(panels().text[7], QStringLiteral("Cancelar Insertar"));
    EXPECT_TRUE(panels().visible[7]);
    EXPECT_TRUE(s.Grid.cells[3].border);
    EXPECT_FALSE(s.CommitDone);
    EXPECT_FALSE(s.EditorReturned);

    // This commit carries out the insert: the motor lands at record 3 and waits 3..9 move to
    // 4..10.
    append(Motores, MotorAvanzar, MotoresAB, 1, "AB");
    const GrafoRecord &moved = prog().ProgGrafos[3];
    EXPECT_TRUE(moved.is(Motores, MotorAvanzar));
    EXPECT_EQ(moved.Description, QStringLiteral("Encender Motor(es) para Avanzar [4]"));
    // Its own picture, the one drawn when it was appended.
    EXPECT_EQ(moved.ImageIndex, s.NextBufferImage - 1);
    EXPECT_EQ(s.Grid.cells[3].picture, s.imlstBuffer.at(moved.ImageIndex));
    EXPECT_EQ(args(0, 4, 11), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, -1}));
    EXPECT_EQ(prog().ProgLength, 11);
    expectViewRule(0);
    EXPECT_EQ(s.ScrollOffset[0], 0);
    EXPECT_TRUE(s.ProgramChanged);
    EXPECT_EQ(panels().text[4], QStringLiteral("Objetos:  11/ 11"));
    expectNormalEditor();

    // The next block is appended at the end again.
    append(Motores, MotorApagar, MotoresAB, 1, "AB");
    EXPECT_TRUE(prog().ProgGrafos[11].is(Motores, MotorApagar));
    EXPECT_EQ(prog().ProgLength, 12);
}

TEST_F(GridEdit, InsertWhoseAppendScrollsTheGridComesBackToItsView)
{
    EditorState &s = ed();
    // 28 blocks fill the grid with cursor 28, so the insert makes 29 and needs a scrolled row.
    appendWaitsUpTo(28);
    ASSERT_EQ(s.SheetCursor[0], 28);
    select(3);
    ASSERT_TRUE(beginPendingEdit(kEditorInsert));
    append(Motores, MotorAvanzar, MotoresAB, 1, "AB");
    EXPECT_TRUE(prog().ProgGrafos[3].is(Motores, MotorAvanzar));
    EXPECT_EQ(prog().ProgLength, 29);
    // The view stays at the top, where the insert was chosen, now with a scroll maximum of 1; cell
    // 4 shows the wait of 3 pushed there from record 3.
    EXPECT_EQ(s.ScrollOffset[0], 0);
    EXPECT_EQ(view.scrollValue(), 0);
    EXPECT_EQ(view.scrollMax(), 1);
    EXPECT_EQ(s.Grid.rows[0], 1);
    EXPECT_EQ(s.Grid.cells[4].toolTip, QStringLiteral("Demora de 3 Segundos [4]"));
    expectViewRule(0);
    // The view follows the scroll bar again.
    view.setScrollValue(1);
    EXPECT_EQ(s.ScrollOffset[0], 7);
}

// With the picture store full, a block that would need a new picture is not taken:
// the insert goes on waiting and the program stays as it was.
TEST_F(GridEdit, AnInsertWhoseBlockCannotBeDrawnIsNotMade)
{
    EditorState &s = ed();
    appendWaitsUpTo(10);
    select(3);
    ASSERT_TRUE(beginPendingEdit(kEditorInsert));
    // With the store counter at its limit, a motor would need a new picture, so it is refused with
    // one message and the insert keeps waiting.
    s.NextBufferImage = kStoreLimit; // no motor was drawn before
    append(Motores, MotorAvanzar, MotoresAB, 1, "AB");
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("Capacidad del Sistema Excedido (600 Instrucciones)"));
    EXPECT_EQ(prog().ProgLength, 10);
    EXPECT_TRUE(prog().ProgGrafos[3].is(Esperas, EsperaSegundos));
    EXPECT_FALSE(prog().ProgGrafos[10].is(Motores, MotorAvanzar));
    EXPECT_TRUE(s.Pending.has_value());
    // A block of a look the store holds is still taken, with its picture.
    append(Esperas, EsperaSegundos, TiempoConstante, 42);
    EXPECT_EQ(prog().ProgLength, 11);
    EXPECT_EQ(prog().ProgGrafos[3].Arg1, 42);
    // Record 4, the wait pushed from 3, shares the stored wait picture with the wait just
    // inserted.
    EXPECT_EQ(prog().ProgGrafos[3].ImageIndex, prog().ProgGrafos[4].ImageIndex);
    EXPECT_FALSE(s.Grid.cells[3].picture.isNull());
    EXPECT_EQ(msgs.shown.size(), 1);
}

TEST_F(GridEdit, ReplaceALabel)
{
    EditorState &s = ed();
    // Records: the start block, waits 1 and 2, label A at 3, and waits 10 and 11 at 4 and 5.
    appendWaitsUpTo(3);
    append(Saltos, Etiqueta, 10, 1, "A");
    prog().LabelNames[0][prog().LabelCount[0]++].Name = QStringLiteral("A");
    appendWaitsUpTo(6, 10);
    const int cursor = s.SheetCursor[0];
    select(3);
    mnuGrafoReemplazar_Click();
    ASSERT_TRUE(s.Pending.has_value());
    EXPECT_EQ(s.EditorMode, kEditorReplace);
    EXPECT_EQ(panels().text[6], QStringLiteral("Editor: Reemplazar"));
    EXPECT_EQ(panels().text[7], QStringLiteral("Cancelar Reemplazar"));
    EXPECT_TRUE(s.Grid.cells[3].border);

    // Replacing keeps the length and the cursor, and label A leaves the table because its record
    // is gone.
    append(Motores, MotorApagar, MotoresAB, 1, "AB");
    EXPECT_TRUE(prog().ProgGrafos[3].is(Motores, MotorApagar));
    EXPECT_EQ(prog().ProgGrafos[3].ImageIndex, s.NextBufferImage - 1);
    EXPECT_EQ(args(0, 4, 6), (std::vector<int>{10, 11, -1}));
    EXPECT_EQ(prog().ProgLength, 6);
    EXPECT_EQ(s.SheetCursor[0], cursor);
    expectViewRule(0);
    EXPECT_EQ(labelNames(0), QStringList{QStringLiteral("Inicio")});
    EXPECT_EQ(panels().text[4], QStringLiteral("Objetos:  6/ 6"));
    EXPECT_EQ(s.Grid.cells[3].toolTip, QStringLiteral("Apagar Motor(es) [4]"));
    expectNormalEditor();
}

TEST_F(GridEdit, CancelFromPanelSevenChangesNothing)
{
    EditorState &s = ed();
    // Each mode runs on 40 blocks seen from the top; cancelling must clear the waiting state and
    // leave the program untouched.
    for (int16_t mode : {kEditorInsert, kEditorReplace}) {
        SCOPED_TRACE(mode);
        resetProgramModel();
        fill(0, 40);
        view.setScrollValue(0);
        s.ProgramChanged = false;
        select(5);
        ASSERT_TRUE(beginPendingEdit(mode));
        clickCancelPanel();
        expectNormalEditor();
        EXPECT_EQ(prog().ProgLength, 40);
        EXPECT_EQ(args(0, 4, 6), (std::vector<int>{4, 5, 6}));
        EXPECT_FALSE(s.ProgramChanged);
        // The grid scrolls again, and a block goes to the end.
        view.setScrollValue(1);
        // Scroll value 1 is offset 7, one row of seven.
        EXPECT_EQ(s.ScrollOffset[0], 7);
        append(Motores, MotorAvanzar, MotoresAB, 1, "AB");
        // After the cancel the block goes to the end, record 40, not to record 5.
        EXPECT_TRUE(prog().ProgGrafos[40].is(Motores, MotorAvanzar));
    }
}

TEST_F(GridEdit, InsertAndReplaceRefuseSeparatorsAndStartBlocks)
{
    EditorState &s = ed();
    const int sub = addSubroutine(QStringLiteral("Sub"), 4, 1);
    sheetRecord(0, 1) = GrafoRecord{};
    appendWaitsUpTo(4);
    select(2);
    mnuGrafoInsEsp_Click();
    ASSERT_EQ(prog().ProgGrafos[2].Type, Separador);
    struct Case {
        const char *what;
        int sheet, pos;
    };
    // A separator on the main sheet and the subroutine's start block: neither can be replaced or
    // take an insert before it, and no message is shown for either.
    const Case cases[] = {{"separator", 0, 2}, {"subroutine start", sub, 0}};
    for (const Case &c : cases) {
        for (int16_t mode : {kEditorInsert, kEditorReplace}) {
            SCOPED_TRACE(testing::Message() << c.what << " " << mode);
            selectSheet(c.sheet);
            select(c.pos);
            EXPECT_FALSE(beginPendingEdit(mode));
            expectNormalEditor();
            // The refusal keeps the selection where it was.
            EXPECT_EQ(s.SelectedCell, c.pos);
        }
    }
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(GridEdit, NothingElseMovesBlocksWhileAnEditWaits)
{
    EditorState &s = ed();
    addSubroutine(QStringLiteral("Sub"), 5, 50);
    appendWaitsUpTo(10);
    select(3);
    ASSERT_TRUE(beginPendingEdit(kEditorInsert));
    // Another block chosen in the grid: no command acts on it.
    select(6);
    // While an insert waits, delete, insert space and replace all do nothing on the newly chosen
    // record.
    mnuGrafoEliminar_Click();
    mnuGrafoInsEsp_Click();
    EXPECT_FALSE(beginPendingEdit(kEditorReplace));
    EXPECT_EQ(prog().ProgLength, 10);
    EXPECT_EQ(args(0, 1, 9), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The sheet stays.
    selectSheet(1);
    EXPECT_EQ(prog().ActiveSheet, 0);
    EXPECT_EQ(s.Pending->mode, kEditorInsert);

    // The edit lands on the record it was chosen on.
    append(Motores, MotorAvanzar, MotoresAB, 1, "AB");
    EXPECT_TRUE(prog().ProgGrafos[3].is(Motores, MotorAvanzar));
    // Record 6 holds wait 5, pushed there from record 5 by the insert at 3.
    EXPECT_EQ(prog().ProgGrafos[6].Arg1, 5);
    expectNormalEditor();
}

TEST_F(GridEdit, OpenCancelsAWaitingEdit)
{
    EditorState &s = ed();
    TempProgramFolder folder;
    appendWaitsUpTo(5);
    s.ProgramChanged = false;
    // The file holds this same 5-block program, so after the open, record 3 is still the wait of 3
    // and the next block is appended at 5.
    ASSERT_TRUE(common::writeWholeFile(folder.file(QStringLiteral("otro.gtf")), serializeProgram()).ok());
    select(3);
    ASSERT_TRUE(beginPendingEdit(kEditorReplace));
    // Opening a program ends the waiting replace.
    ASSERT_TRUE(OpenProgram(QStringLiteral("otro.gtf")));
    expectNormalEditor();
    append(Motores, MotorAvanzar, MotoresAB, 1, "AB");
    EXPECT_EQ(prog().ProgLength, 6);
    EXPECT_TRUE(prog().ProgGrafos[5].is(Motores, MotorAvanzar));
    EXPECT_EQ(prog().ProgGrafos[3].Arg1, 3);
}

TEST_F(GridEdit, EditedProgramSurvivesASaveAndAnOpen)
{
    EditorState &s = ed();
    TempProgramFolder folder;
    // 12 blocks; deleting record 5 gives 11, a separator at 2 gives 12, an insert at 4 gives 13,
    // and the replace at 8 keeps 13.
    appendWaitsUpTo(12);
    addSubroutine(QStringLiteral("Sub"), 6, 70);
    selectSheet(0);
    select(5);
    mnuGrafoEliminar_Click();
    select(2);
    mnuGrafoInsEsp_Click();
    select(4);
    ASSERT_TRUE(beginPendingEdit(kEditorInsert));
    append(Motores, MotorAvanzar, MotoresAB, 1, "AB");
    select(8);
    ASSERT_TRUE(beginPendingEdit(kEditorReplace));
    append(Motores, MotorApagar, MotorSoloA, 1, "A-");
    // The open must read back exactly the bytes saved, the subroutine included.
    const QByteArray saved = serializeProgram();
    ASSERT_TRUE(common::writeWholeFile(folder.file(QStringLiteral("editado.gtf")), saved).ok());
    s.ProgramChanged = false;
    ASSERT_TRUE(OpenProgram(QStringLiteral("editado.gtf")));
    EXPECT_EQ(serializeProgram(), saved);
    EXPECT_EQ(prog().ProgLength, 13);
    EXPECT_EQ(prog().ProgGrafos[2].Type, Separador);
    EXPECT_TRUE(prog().ProgGrafos[4].is(Motores, MotorAvanzar));
    EXPECT_TRUE(prog().ProgGrafos[8].is(Motores, MotorApagar));
    EXPECT_EQ(prog().SubLength[1], 6);
}

namespace {

// Help positions of a library: 7 for 10/10/10, 900 for 10/11/10, which lies past
// the library's end; every other key has none.
class HelpLibrary final : public LibraryLoader {
public:
    // Installs itself as the library loader for its lifetime and puts the previous one back when
    // destroyed; every other member returns an empty or fixed value.
    HelpLibrary() { previous_ = setLibraryLoader(this); }
    ~HelpLibrary() override { setLibraryLoader(previous_); }
    void setStartValues() override {}
    void clearControlCode() override {}
    common::FileResult<void> open(QString &) override { return {}; }
    common::FileResult<void> readLines() override { return {}; }
    bool checkControlCode() override { return true; }
    QString model() const override { return {}; }
    int memory() const override { return 0; }
    QString setVersion() const override { return {}; }
    QString version() const override { return {}; }
    QString controlCode() const override { return {}; }
    int32_t helpPosition(int type, int subtype, int variant) const override
    {
        // Each key asked for is recorded, so a test can tell whether quickHelpText asked the
        // library at all.
        asked << QStringLiteral("%1/%2/%3").arg(type).arg(subtype).arg(variant);
        if (type == 10 && subtype == 10 && variant == 10)
            return 7;
        return type == 10 && subtype == 11 ? 900 : 0;
    }
    QString helpText(int32_t position) const override
    {
        return position == 7 ? QStringLiteral("Avanzar\r\nMueve los motores.") : QString();
    }
    mutable QStringList asked;

private:
    LibraryLoader *previous_;
};

} // namespace

TEST(QuickHelp, TextOfABlock)
{
    HelpLibrary lib;
    const QString none = QStringLiteral("No Hay Ayuda Disponible para este Grafo");
    struct Case {
        const char *what;
        int type, subtype, variant;
        QString text;
        bool asks; // the library is asked for a position
    };
    // Only keys whose three numbers all lie in 9..26 reach the library; a key with no position, or
    // one past the library's end, gives the same text as a key never asked.
    const Case cases[] = {
        {"help at its position", 10, 10, 10, QStringLiteral("Avanzar\r\nMueve los motores."), true},
        {"no help for the key", 10, 12, 13, none, true},
        {"help past the library's end", 10, 11, 10, none, true},
        {"empty record", 0, 0, 10, none, false},
        {"separator", 100, 0, 10, none, false},
        {"subtype 0", 10, 0, 10, none, false},
        {"type outside 9..26", 30, 10, 10, none, false},
        {"subtype outside 9..26", 13, 40, 10, none, false},
        {"variant outside 9..26", 10, 10, 200, none, false},
        {"variant 9", 10, 10, 9, none, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        lib.asked.clear();
        GrafoRecord r;
        r.Type = uint8_t(c.type);
        r.Subtype = uint8_t(c.subtype);
        r.Variant = uint8_t(c.variant);
        EXPECT_EQ(quickHelpText(r), c.text);
        EXPECT_EQ(lib.asked.size(), c.asks ? 1 : 0);
    }
}
