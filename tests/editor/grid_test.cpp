/*
 * Tests the editor's grid of 28 picture cells, four rows of seven, which shows one sheet of the
 * program. They cover the arithmetic that picks a sheet's bottom view and where captions sit in a
 * cell. They also cover how appends, modifications, scrolling, sheet switches and clicks keep the
 * cells, the shared picture store and the scroll bar in step. The Grid fixture resets the model
 * and draws its start block, and each helper append then commits a block through CommitGrafo and
 * draws it with DrawAppendedGrafo, in that order. Messages the code shows are recorded in
 * msgs.shown, which the tests count and read.
 */
#include "editor/descriptions.h"
#include "editor/grid.h"
#include "editor/model.h"
#include "editor/renderer.h"
#include "editor/programfile.h"

#include "support/fakes.h"

#include "qtprint.h"

#include <gtest/gtest.h>

#include <functional>

using namespace editor;
using namespace program;
using testing_support::ScriptedMessages;

namespace {

class Grid : public ::testing::Test {
protected:
    // Every test starts with a code size of 4 for any block, which is the [4] ending each expected
    // tool tip, and with the start block already drawn in cell 0 as picture 1.
    void SetUp() override
    {
        ed().View = &view;
        ed().Config.ShowEmptyIcons = false;
        setCodeSizeLookup([](int, int, int) { return 4; });
        resetProgramModel();
        clearGridCells();
        DrawAppendedGrafo();
    }

    // A block as a palette or dialog commits it, drawn when the workspace is active again.
    void append(int t, int st, int v = 10, int a1 = 1, int a2 = 1)
    {
        EditorState &s = ed();
        ResetGrafoBuffer();
        s.GrafoBuffer.Type = uint8_t(t);
        s.GrafoBuffer.Subtype = uint8_t(st);
        s.GrafoBuffer.Variant = uint8_t(v);
        s.GrafoBuffer.Arg1 = int16_t(a1);
        s.GrafoBuffer.Arg2 = int16_t(a2);
        s.NewMode = true;
        // With NewMode true the commit adds a block at the end; with NewMode false, as in the
        // modification tests, it changes the record at SelectedCell instead.
        CommitGrafo();
        DrawAppendedGrafo();
    }
    // Waits of 0, 1, 2, ... seconds, counted on across calls.
    void appendWaits(int n)
    {
        for (int i = 0; i < n; ++i)
            append(13, 10, 10, waits_++);
    }
    // Carried on between calls, so two calls of 3 give waits of 0..5 seconds, and record k then
    // holds a wait of k - 1 seconds.
    int waits_ = 0;
    // A cell counts as drawn when it holds a picture; a cleared cell holds a null image.
    bool drawn(int cell) const { return !ed().Grid.cells[cell].picture.isNull(); }

    GridScrollView view;
    ScriptedMessages msgs;
};

TEST(GridArithmetic, BottomViewOfASheet)
{
    // Each pair keeps length = 7 × first + second, the rule the edit tests check, e.g. 130 = 7 ×
    // 15 + 25 and 600 = 7 × 82 + 26. Up to 28 blocks nothing scrolls; past that the second number
    // stays in 22..28, so 29 blocks move one row and 36 move two.
    const std::pair<int, SheetView> cases[] = {{0, {0, 0}},   {1, {0, 1}},    {28, {0, 28}},
                                               {29, {1, 22}}, {35, {1, 28}},  {36, {2, 22}},
                                               {130, {15, 25}}, {600, {82, 26}}};
    for (const auto &[length, v] : cases)
        EXPECT_EQ(bottomView(length), v) << length;
}

TEST(GridArithmetic, TagFollowValue)
{
    struct Case { int record, scrollMax, value; };
    // In every case the result lies in 0..scrollMax; a record of 100 with scrollMax 5 gives 5, the
    // top of that range.
    const Case cases[] = {{30, 5, 1}, {15, 5, 2}, {27, 0, 0}, {3, 5, 0}, {100, 5, 5}, {70, 20, 7}};
    for (const Case &c : cases)
        EXPECT_EQ(tagFollowValue(c.record, c.scrollMax), c.value) << c.record;
}

TEST(GridCaptions, Layouts)
{
    auto rec = [](int t, int st, int v, const char *text, int a1, int a2) {
        GrafoRecord r;
        r.Type = uint8_t(t); r.Subtype = uint8_t(st); r.Variant = uint8_t(v);
        r.Text = QString::fromUtf8(text); r.Arg1 = int16_t(a1); r.Arg2 = int16_t(a2);
        // The offsets come from captionOffsets and are stored in the record, so captionLayout
        // places the captions from the same numbers a stored record carries.
        const CaptionOffsets o = captionOffsets(r);
        r.LblOneTop = o.oneTop; r.LblOneLeft = o.oneLeft; r.LblTwoTop = o.twoTop; r.LblTwoLeft = o.twoLeft;
        return r;
    };
    struct Case { const char *what; GrafoRecord r; const char *two; int w, h; bool border; uint32_t back; };
    const Case cases[] = {
        {"constant tone", rec(11, 12, 11, "", 100, 440), "440Hz", 850, 255, true, 0xFFFFFF},
        {"calculation constant", rec(14, 10, 11, "", 1, -7), "-7", 375, 195, false, 0xFFFFFF},
        {"motor set", rec(10, 10, 10, "AB", 0, 0), "AB", 450, 240, true, 0xFFFFFF},
        {"display pattern", rec(11, 11, 11, "10101", 0, 0), "10101", 660, 240, false, 0xFFFFFF},
        // Name tags hold eight wide letters, within the picture's band or slot.
        {"jump", rec(17, 12, 10, "fin", 0, 0), "fin", 1155, 255, true, 0xFFFFFF},
        {"call", rec(17, 14, 10, "Sub", 0, 0), "Sub", 1155, 255, true, 0xFFFFFF},
        {"label", rec(17, 11, 10, "fin", 0, 0), "fin", 1245, 255, false, 0xC0FFFF},
        {"subroutine start", rec(17, 13, 10, "Sub", 0, 0), "Sub", 1245, 255, false, 0xC0FFC0},
        {"decision", rec(15, 12, 10, "fin", 1, 100), "fin", 915, 255, true, 0xFFFFFF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Cell 8 is used so the left and top checks test the cell's position plus the record's own
        // offset, not the offset alone.
        const CellCaptions l = captionLayout(c.r, 8);
        EXPECT_TRUE(l.two.visible);
        EXPECT_EQ(l.two.text, QString::fromUtf8(c.two));
        EXPECT_EQ(l.two.width, c.w);
        EXPECT_EQ(l.two.height, c.h);
        EXPECT_EQ(l.two.border, c.border);
        EXPECT_EQ(l.two.background, c.back);
        EXPECT_EQ(l.two.left, cellLeft(8) + c.r.LblTwoLeft);
        EXPECT_EQ(l.two.top, cellTop(8) + c.r.LblTwoTop);
        // The last two checks keep each caption inside the picture area of its cell.
        EXPECT_LE(l.two.left + l.two.width, cellLeft(8) + kPictureWidth * 15);
        EXPECT_LE(l.two.top + l.two.height, cellTop(8) + kPictureHeight * 15);
    }
    const CellCaptions d = captionLayout(rec(15, 12, 10, "L", 1, 100), 0);
    EXPECT_TRUE(d.one.visible);
    EXPECT_EQ(d.one.text, QStringLiteral("100")); // a decision compares with Arg2
    // A separator record gets no second caption.
    EXPECT_FALSE(captionLayout(rec(100, 0, 10, "x", 0, 0), 0).two.visible);
}

TEST_F(Grid, AppendsFillTheGridThenScrollIt)
{
    EditorState &s = ed();
    EXPECT_TRUE(drawn(0));
    EXPECT_EQ(s.Grid.cells[0].toolTip, QStringLiteral("Inicio del Programa  [4]"));
    EXPECT_EQ(prog().ProgGrafos[0].ImageIndex, 1);
    // 27 waits and the start block fill the 28 cells exactly, so nothing scrolls yet.
    appendWaits(27);
    for (int c = 0; c < 28; ++c)
        EXPECT_TRUE(drawn(c)) << c;
    EXPECT_EQ(s.Grid.rows, (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(s.Grid.cells[27].toolTip, QStringLiteral("Demora de 26 Segundos [4]"));

    appendWaits(1); // the 29th block shifts the grid up a row
    EXPECT_EQ(s.Grid.rows, (std::array<int, 4>{2, 3, 4, 5}));
    // Cell 0 now shows record 7, a wait of 6 seconds, and cell 21 shows record 28; the six cells
    // after it must be fully cleared of picture, tool tip and caption.
    EXPECT_EQ(s.Grid.cells[0].toolTip, QStringLiteral("Demora de 6 Segundos [4]"));
    EXPECT_EQ(s.Grid.cells[21].toolTip, QStringLiteral("Demora de 27 Segundos [4]"));
    for (int c = 22; c < 28; ++c) {
        EXPECT_FALSE(drawn(c)) << c;
        EXPECT_TRUE(s.Grid.cells[c].toolTip.isEmpty()) << c;
        EXPECT_FALSE(s.Grid.cells[c].one.visible) << c;
    }
    EXPECT_TRUE(s.Grid.cells[21].one.visible);
    EXPECT_EQ(s.Grid.cells[21].one.text, QStringLiteral("27"));
    // Twenty-eight waits of one look share one picture; their times are captions.
    EXPECT_EQ(s.NextBufferImage, 3);
    // Picture 1 is the start block and 2 the picture all waits share, so the next free index is 3.
    for (int i = 1; i < 29; ++i)
        EXPECT_EQ(prog().ProgGrafos[i].ImageIndex, 2) << i;
}

TEST_F(Grid, AppendingWhileScrolledUpDrawsTheNewBlockAtTheEnd)
{
    EditorState &s = ed();
    // 35 blocks give a bottom view of one scrolled row and cursor 28, so the 36th block has to
    // scroll.
    appendWaits(34); // 35 blocks
    view.setScrollValue(0); // the user looks at the top of the sheet
    EXPECT_EQ(s.ScrollOffset[0], 0);
    const int16_t olderPicture = prog().ProgGrafos[28].ImageIndex;
    // 36 = 2 × 7 + 22: the append moves the view back to the end, at offset 14 with scroll value
    // and maximum 2 and cursor 22, and draws the new wait in cell 21, which is record 35.
    append(13, 10, 10, 99);
    EXPECT_EQ(prog().ProgLength, 36);
    EXPECT_EQ(s.ScrollOffset[0], 14);
    EXPECT_EQ(view.scrollValue(), 2);
    EXPECT_EQ(view.scrollMax(), 2);
    EXPECT_EQ(s.SheetCursor[0], 22);
    // A wait of a new length reuses the wait picture, and earlier records keep their picture
    // index.
    EXPECT_EQ(prog().ProgGrafos[35].ImageIndex, prog().ProgGrafos[1].ImageIndex);
    EXPECT_EQ(prog().ProgGrafos[28].ImageIndex, olderPicture);
    EXPECT_EQ(s.Grid.cells[21].toolTip, QStringLiteral("Demora de 99 Segundos [4]"));
    EXPECT_EQ(s.Grid.cells[0].toolTip, prog().ProgGrafos[14].Description);
    EXPECT_EQ(s.Grid.rows[0], 3);

    // Scrolled up without the grid having to move.
    view.setScrollValue(0);
    // 37 blocks still fit in two scrolled rows, so the offset returns to 14 and the new block goes
    // in cell 22.
    append(13, 10, 10, 98);
    EXPECT_EQ(s.ScrollOffset[0], 14);
    EXPECT_EQ(s.Grid.cells[22].toolTip, QStringLiteral("Demora de 98 Segundos [4]"));
}

TEST_F(Grid, SeparatorsAndModificationsUseNoStorePosition)
{
    EditorState &s = ed();
    // A separator takes no picture index and leaves its cell blank with no tool tip.
    append(100, 0);
    EXPECT_EQ(s.NextBufferImage, 2);
    EXPECT_FALSE(drawn(1));
    EXPECT_TRUE(s.Grid.cells[1].toolTip.isEmpty());
    append(14, 10, 11, 1, 5);
    EXPECT_EQ(s.NextBufferImage, 3);
    // 100 modifications that change only Arg2 of record 2 keep its look, so the store does not
    // grow, and the caption shows the last value, 99.
    for (int i = 0; i < 100; ++i) {
        s.NewMode = false;
        s.SelectedCell = 2;
        s.GrafoBuffer = prog().ProgGrafos[2];
        s.GrafoBuffer.Arg2 = int16_t(i);
        CommitGrafo();
    }
    EXPECT_EQ(s.NextBufferImage, 3);
    EXPECT_EQ(s.Grid.cells[2].two.text, QStringLiteral("99"));
}

// The store holds a picture for every block a program file holds and 50 more; equal
// blocks share one. Once it is full a block that needs a new picture is refused, by an
// append or a modification alike, and one of a stored look is still taken and drawn.
TEST_F(Grid, StoreWarningAndCapacity)
{
    EditorState &s = ed();
    ASSERT_EQ(kStorePictures, 600 + 8 * 128 + 50);
    appendWaits(1);
    ASSERT_EQ(s.NextBufferImage, 3);
    // Pictures no block has, up to one before the warning.
    const auto fillTo = [&](int next) {
        // Each filler is a 1×1 image coloured from its own index, so no two fillers match, and
        // NextBufferImage rises by one for each.
        while (s.NextBufferImage < next) {
            QImage other(1, 1, QImage::Format_ARGB32_Premultiplied);
            other.fill(0xFF000000u | uint(s.NextBufferImage));
            s.imlstBuffer.put(s.NextBufferImage++, other);
        }
    };
    fillTo(kStoreLimit - 51);
    // Taking index kStoreLimit - 51 leaves 50 free, which brings up the warning once.
    append(10, 10, 10); // a motor, a look of its own
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(s.NextBufferImage, kStoreLimit - 50);
    EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Aviso"));
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("Solo Queda Espacio para 50 Instrucciones Graficas, Es Recomendable\r\n"
                                                 "Guardar el Programa y Volver a Abrirlo para Recuperar Espacio."));
    EXPECT_EQ(msgs.shown[0].icon, common::MsgIcon::Information);
    // Waits reuse their stored picture, so no index is taken and the warning is not shown again.
    appendWaits(3);
    EXPECT_EQ(msgs.shown.size(), 1);

    fillTo(kStoreLimit - 1);
    append(10, 11, 10); // the last free picture
    EXPECT_EQ(s.NextBufferImage, kStoreLimit);
    // Seven records: the start block, the first wait, a motor, three waits, and the last motor.
    EXPECT_EQ(prog().ProgLength, 7);
    EXPECT_EQ(msgs.shown.size(), 1);

    struct Case {
        const char *what;
        std::function<void()> edit;
        bool refused;
    };
    // Builds an edit that marks the cell and commits record pos, changed to another type, subtype
    // and variant, with NewMode false, so the sheet keeps its length.
    const auto modifyTo = [&](int pos, int t, int st, int v) {
        return [&s, pos, t, st, v] {
            s.NewMode = false;
            s.SelectedCell = int16_t(pos);
            setCellMark(pos, true);
            s.GrafoBuffer = prog().ProgGrafos[pos];
            s.GrafoBuffer.Type = uint8_t(t);
            s.GrafoBuffer.Subtype = uint8_t(st);
            s.GrafoBuffer.Variant = uint8_t(v);
            CommitGrafo();
        };
    };
    const Case cases[] = {
        {"a wait, drawn from its stored picture", [&] { appendWaits(1); }, false},
        {"a calculation of a new look", [&] { append(14, 10, 11); }, true},
        {"an end of subroutine from its palette", [&] {
             ResetGrafoBuffer();
             s.GrafoBuffer.Type = 17;
             s.GrafoBuffer.Subtype = 15;
             s.NewMode = true;
             BuildGrafoHelp(s.GrafoBuffer);
             AppendGrafo();
             DrawAppendedGrafo();
         }, true},
        {"a wait modified into a new look", modifyTo(2, 13, 11, 10), true},
        {"a wait modified into a motor", modifyTo(3, 10, 10, 10), false},
        {"a separator, which needs no picture", [&] { append(100, 0); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        msgs.shown.clear();
        // After a refused edit, the serialized program must match these bytes exactly.
        const QByteArray before = serializeProgram();
        const int length = prog().ProgLength;
        c.edit();
        EXPECT_EQ(s.NextBufferImage, kStoreLimit);
        if (c.refused) {
            ASSERT_EQ(msgs.shown.size(), 1);
            EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error"));
            EXPECT_EQ(msgs.shown[0].text, QStringLiteral("Capacidad del Sistema Excedido (600 Instrucciones)"));
            EXPECT_EQ(msgs.shown[0].icon, common::MsgIcon::Critical);
            EXPECT_EQ(serializeProgram(), before);
        } else {
            EXPECT_TRUE(msgs.shown.isEmpty());
        }
        // Only an accepted append grows the program; the modifications leave NewMode false, so the
        // length they expect stays the same.
        EXPECT_EQ(prog().ProgLength, length + (c.refused || !s.NewMode ? 0 : 1));
        // No cell is left marked, not even the one setCellMark marked for a modification.
        for (int c2 = 0; c2 < kGridCells; ++c2)
            EXPECT_FALSE(s.Grid.cells[c2].border) << c2;
        // Every block in the program is drawn.
        for (int i = 0; i < prog().ProgLength; ++i) {
            const GrafoRecord &r = prog().ProgGrafos[i];
            if (r.Type != Separador) {
                EXPECT_TRUE(s.imlstBuffer.has(r.ImageIndex)) << i;
            }
        }
    }
    // Record 3, a wait turned into a motor, shares record 2's motor picture, which is why that
    // modification needed no new index.
    EXPECT_TRUE(prog().ProgGrafos[3].is(Motores, 10));
    EXPECT_EQ(prog().ProgGrafos[3].ImageIndex, prog().ProgGrafos[2].ImageIndex);
}

TEST_F(Grid, NoCodeWarningsExceptDuringARedraw)
{
    EditorState &s = ed();
    s.Config.ShowEmptyIcons = true;
    // The code size is 0 only for type 13, the waits; with ShowEmptyIcons on, drawing such a block
    // shows a warning.
    setCodeSizeLookup([](int t, int, int) { return t == 13 ? 0 : 4; });
    append(13, 10, 10, 5);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("Esta funcion no Genera Codigo para este Ladrillo!"));
    // A full redraw draws the wait again without a second warning, and its tool tip shows the size
    // 0 in brackets.
    RedrawGrid();
    EXPECT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(s.Grid.cells[1].toolTip, QStringLiteral("Demora de 5 Segundos [0]"));
    EXPECT_TRUE(s.Grid.cells[1].one.visible);
}

TEST_F(Grid, ARowMovedWarnsOnceForItsBlocksWithoutCode)
{
    EditorState &s = ed();
    appendWaits(27); // the grid full
    s.Config.ShowEmptyIcons = true;
    setCodeSizeLookup([](int t, int, int) { return t == 13 ? 0 : 4; });
    msgs.shown.clear();
    // 29 blocks no longer fit, so two warnings in all are expected: one for the moved rows and one
    // for the new block.
    append(13, 10, 10, 99); // moves the 27 waits up a row, then draws itself
    ASSERT_EQ(view.scrollMax(), 1);
    ASSERT_EQ(msgs.shown.size(), 2);
    for (const auto &m : msgs.shown)
        EXPECT_EQ(m.text, QStringLiteral("Esta funcion no Genera Codigo para este Ladrillo!"));
    // Outside a pass every block drawn warns again.
    append(13, 10, 10, 100);
    EXPECT_EQ(msgs.shown.size(), 3);
}

TEST_F(Grid, SheetSwitchAndClicks)
{
    EditorState &s = ed();
    // 41 blocks: 41 = 2 × 7 + 27, so the main sheet scrolls by two rows.
    appendWaits(40);
    prog().SubroutineCount = 1;
    selectSheet(1);
    EXPECT_EQ(prog().ActiveSheet, 1);
    EXPECT_TRUE(s.Grid.tabs[1].selected);
    EXPECT_FALSE(s.Grid.tabs[0].selected);
    // The empty subroutine sheet has nothing to scroll, and a click on its blank cell does nothing
    // until its start block is added.
    EXPECT_EQ(view.scrollMax(), 0);
    EXPECT_FALSE(drawn(0));
    EXPECT_EQ(cellClick(0), CellAction::Nothing);
    append(17, 13, 10);
    EXPECT_EQ(cellClick(0), CellAction::BlockMenu);

    // Coming back restores the main sheet's own view at scroll value 2, where cell 0 shows record
    // 14.
    selectSheet(0);
    EXPECT_EQ(view.scrollMax(), 2);
    EXPECT_EQ(view.scrollValue(), 2);
    EXPECT_EQ(s.Grid.cells[0].toolTip, prog().ProgGrafos[14].Description);
    EXPECT_EQ(cellClick(0), CellAction::BlockMenu); // cell 0 of a scrolled view
    view.setScrollValue(0);
    // At the top, cell 0 is the start block, which opens its dialog; any other block opens the
    // block menu.
    EXPECT_EQ(cellClick(0), CellAction::StartDialog);
    EXPECT_EQ(cellClick(27), CellAction::BlockMenu);

    // A long sheet seen at its very end reads no record past the sheet.
    prog().ProgLength = 600;
    // Cell 27 would map to record 622, past the 600 records of the sheet.
    s.ScrollOffset[0] = 595;
    EXPECT_EQ(cellClick(27), CellAction::Nothing);
    RedrawGrid();
    EXPECT_FALSE(drawn(27));
}

} // namespace
