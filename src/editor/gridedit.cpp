/*
 * Carries out the block menu's edits on a sheet's records and keeps the sheet's length, cursor,
 * scroll maximum, label table and view in step. Deletes and separators act at once through openGap
 * and closeGap. Insert and replace happen in two steps: beginPendingEdit records a PendingEdit and
 * locks the grid, a palette appends a block at the sheet's end, and activateWorkspace draws it and
 * calls completePendingEdit, which moves it to the chosen record. endEdit is the shared exit that
 * clears the waiting edit and unlocks, and showView restores a view and redraws the grid after
 * most changes.
 */
#include "editor/gridedit.h"

#include "editor/grid.h"
#include "editor/model.h"

#include "common/services.h"
#include "program/panels.h"

namespace editor {

using namespace program;

namespace {

void showEditorNormal() { setEditorPanel(QStringLiteral("Editor: Normal")); }

// Every way out of an insert or replace.
void endEdit()
{
    EditorState &s = ed();
    // Read before the reset, so the window is told to redraw the tabs only when an edit was really
    // waiting.
    const bool waited = s.Pending.has_value();
    s.Pending.reset();
    s.EditorMode = kEditorNormal;
    s.GridLocked = false;
    s.MidEditMode = false;
    showPanel(7, false);
    showEditorNormal();
    if (waited)
        s.Grid.touch(kTabsChanged);
}

// The active sheet shown from record `offset`, with its own scroll bar.
void showView(int sheet, int16_t offset)
{
    EditorState &s = ed();
    s.ScrollOffset[sheet] = offset;
    // The previous ToolState is put back once the scroll bar is set, so the adjustment leaves the
    // tool state as it was.
    const int16_t toolState = s.ToolState;
    s.ToolState = kToolStateAdjusting;
    s.View->setScrollMax(s.SheetScrollMax[sheet]);
    // The scroll value is a row number: an offset of 14 with 7 columns gives value 2.
    s.View->setScrollValue(offset / kGridColumns);
    s.ToolState = toolState;
    RedrawGrid();
}

int selectedPosition()
{
    const EditorState &s = ed();
    // The record index of the selected cell: offset 21 and cell 3 give record 24.
    return s.ScrollOffset[prog().ActiveSheet] + s.SelectedCell;
}

bool validCell(int cell) { return cell >= 0 && cell < kGridCells; }

} // namespace

int lastIndex(int sheet) { return sheet == 0 ? kMainRecords - 1 : kSubRecords - 1; }

bool openGap(int sheet, int pos, const GrafoRecord &r)
{
    const int last = lastIndex(sheet);
    Q_ASSERT(pos >= 0 && pos <= last);
    // The search runs from pos to the first empty record. With pos 3, records 3 and 4 filled and 5
    // empty, 4 moves to 5, 3 moves to 4, and r is put at 3.
    int free = pos;
    while (free <= last && sheetRecord(sheet, free).Type != Vacio)
        ++free;
    if (free > last)
        return false;
    // The copy runs from the top down, so no record is overwritten before it has moved.
    for (int k = free; k > pos; --k)
        sheetRecord(sheet, k) = sheetRecord(sheet, k - 1);
    sheetRecord(sheet, pos) = r;
    return true;
}

void closeGap(int sheet, int pos)
{
    const int last = lastIndex(sheet);
    Q_ASSERT(pos >= 0 && pos <= last);
    int p = pos;
    // The shift stops at the first empty record after pos, so only the run of blocks that follows
    // pos moves. With 5 and 6 filled and 7 empty, removing 4 moves 5 to 4 and 6 to 5, then empties
    // 6.
    while (p < last && sheetRecord(sheet, p + 1).Type != Vacio) {
        sheetRecord(sheet, p) = sheetRecord(sheet, p + 1);
        ++p;
    }
    sheetRecord(sheet, p) = GrafoRecord{};
}

void removeLabelName(int sheet, const QString &name)
{
    ProgramState &p = prog();
    auto &names = p.LabelNames[sheet];
    // Entries past the count are unused: an empty name must not match one of them.
    const int used = std::min<int>(p.LabelCount[sheet], kLabelEntries);
    // Entry 0 is never compared. Only the first match goes, and the count drops by one.
    for (int k = 1; k < used; ++k) {
        if (names[k].Name != name)
            continue;
        for (int m = k; m < kLabelEntries - 1; ++m)
            names[m] = names[m + 1];
        names[kLabelEntries - 1] = NameEntry{};
        p.LabelCount[sheet] -= 1;
        return;
    }
}

// The main sheet never answers true here.
bool deletesSubroutine(int sheet, int pos) { return sheet != 0 && (prog().SubLength[sheet] < 2 || pos == 0); }

bool deleteBlock(int sheet, int pos)
{
    EditorState &s = ed();
    int16_t &length = sheetLength(sheet);
    // Position 0, the start block, and positions at or past the length are refused, so the main
    // start block can never be deleted.
    if (pos < 1 || pos >= length || deletesSubroutine(sheet, pos))
        return false;
    const GrafoRecord &r = sheetRecord(sheet, pos);
    // The name is removed before closeGap because r refers into the sheet, and closeGap overwrites
    // that record with the next block.
    if (r.is(Saltos, Etiqueta))
        removeLabelName(sheet, r.Text);
    closeGap(sheet, pos);
    // The cursor drops with the length, following the rule that the length equals SheetScrollMax x
    // 7 + SheetCursor.
    s.SheetCursor[sheet] -= 1;
    length -= 1;
    s.ProgramChanged = true;
    RedrawGrid();
    return true;
}

void deleteSubroutine(int n)
{
    ProgramState &p = prog();
    EditorState &s = ed();
    const int count = p.SubroutineCount;
    Q_ASSERT(n >= 1 && n <= count);
    // Q_ASSERT only fires in debug builds. This check also returns for an out-of-range n in other
    // builds.
    if (n < 1 || n > count)
        return;
    GridState &g = s.Grid;
    // Each later subroutine moves down one slot with all its per-sheet state. With three
    // subroutines and n 1, slot 2 goes to 1 and slot 3 goes to 2, and slot 3 is cleared below.
    for (int j = n; j < count; ++j) {
        p.SubLength[j] = p.SubLength[j + 1];
        s.ScrollOffset[j] = s.ScrollOffset[j + 1];
        s.SheetCursor[j] = s.SheetCursor[j + 1];
        s.SheetScrollMax[j] = s.SheetScrollMax[j + 1];
        p.LabelCount[j] = p.LabelCount[j + 1];
        p.SubroutineNames[j] = p.SubroutineNames[j + 1];
        g.tabs[j].caption = g.tabs[j + 1].caption;
        p.SubGrafos[j] = p.SubGrafos[j + 1];
        p.LabelNames[j] = p.LabelNames[j + 1];
    }
    // The last sheet is now a copy of the one before it.
    p.SubGrafos[count].fill(GrafoRecord{});
    p.LabelNames[count].fill(NameEntry{});
    p.LabelCount[count] = 0;
    p.SubLength[count] = 0;
    p.SubroutineNames[count] = NameEntry{};
    s.ScrollOffset[count] = 0;
    s.SheetCursor[count] = 0;
    s.SheetScrollMax[count] = 0;
    g.tabs[count] = SheetTab{};
    // Only the main tab stays selected, matching the switch to sheet 0 below.
    for (int i = 0; i < kSheets; ++i)
        g.tabs[i].selected = i == 0;
    g.touch(kTabsChanged);

    p.ActiveSheet = 0;
    p.SubroutineCount = uint8_t(count - 1);
    s.ProgramChanged = true;
    showView(0, s.ScrollOffset[0]);
}

bool insertSpace(int sheet, int pos)
{
    EditorState &s = ed();
    // Kept before anything changes, so the view is restored whether or not the separator was put.
    const int16_t offset = s.ScrollOffset[sheet];
    ResetGrafoBuffer();
    s.GrafoBuffer.Type = Separador;
    s.GrafoBuffer.Payload = blankPayload();
    int16_t &length = sheetLength(sheet);
    bool put = false;
    // The checks run in order: refuseFullSheet, which shows its message, runs only for a valid
    // position, and openGap runs only when the sheet is not full.
    if (length >= 2 && pos >= 1 && pos < length && !refuseFullSheet(sheet) &&
        openGap(sheet, pos, s.GrafoBuffer)) {
        s.SheetCursor[sheet] += 1;
        length += 1;
        // The sheet grew past the rows it had: one more row to scroll to, the view stays.
        if (s.SheetCursor[sheet] > kGridCells) {
            // Example: cursor 28 becomes 29, then 22 with the scroll maximum one higher, so 7 x
            // max + cursor still equals the new length.
            s.SheetCursor[sheet] -= kGridColumns;
            s.SheetScrollMax[sheet] += 1;
        }
        s.ProgramChanged = true;
        put = true;
    }
    RefreshPanelObjects();
    showView(sheet, offset);
    showEditorNormal();
    return put;
}

bool beginPendingEdit(int16_t mode)
{
    Q_ASSERT(mode == kEditorInsert || mode == kEditorReplace);
    EditorState &s = ed();
    // Only one edit can wait at a time, and a second request leaves the first untouched.
    if (s.Pending)
        return false;
    const int sheet = prog().ActiveSheet;
    const int cell = s.SelectedCell;
    if (!validCell(cell))
        return false;
    const int16_t offset = s.ScrollOffset[sheet];
    const int i = offset + cell;
    const int length = sheetLength(sheet);
    const GrafoRecord &r = recordOrEmpty(sheet, i);
    const bool start = r.is(Saltos, InicioPrograma) || r.is(Saltos, InicioSubrutina);
    // On refusal endEdit restores the normal mode. No Pending exists here, so it does not touch
    // the tabs.
    if (r.Type == Vacio || r.Type == Separador || start || length < 2 || i < 1 || i >= length ||
        refuseFullSheet(sheet)) {
        endEdit();
        return false;
    }
    const bool insert = mode == kEditorInsert;
    s.EditorMode = mode;
    s.GridLocked = true;
    s.MidEditMode = true;
    setEditorPanel(insert ? QStringLiteral("Editor: Insertar Antes") : QStringLiteral("Editor: Reemplazar"));
    setCancelPanel(insert ? QStringLiteral("Cancelar Insertar") : QStringLiteral("Cancelar Reemplazar"));
    showPanel(7, true);
    setCellMark(cell, true);
    // For an insert the buffer starts as a separator. A replace leaves GrafoBuffer as it is.
    if (insert) {
        ResetGrafoBuffer();
        s.GrafoBuffer.Type = Separador;
    }
    s.ToolState = 0;
    s.EditorReturned = false;
    if (sheet == 0)
        s.CommitDone = false;
    // The offset and cell are stored so that completePendingEdit can restore the view and unmark
    // the cell later.
    s.Pending = PendingEdit{mode, uint8_t(sheet), int16_t(i), offset, int16_t(cell)};
    s.Grid.touch(kTabsChanged);
    return true;
}

void activateWorkspace()
{
    EditorState &s = ed();
    if (!s.PendingRefresh)
        return;
    // LastAppended is set before the block is drawn. The waiting edit is completed only after the
    // drawing.
    s.LastAppended = s.GrafoBuffer;
    DrawAppendedGrafo();
    s.EditorReturned = true;
    s.PendingRefresh = false;
    RefreshPanelObjects();
    if (s.Pending)
        completePendingEdit();
}

void completePendingEdit()
{
    EditorState &s = ed();
    if (!s.Pending)
        return;
    // Copied because endEdit below resets Pending.
    const PendingEdit e = *s.Pending;
    const int sheet = e.sheet;
    int16_t &length = sheetLength(sheet);
    // The edit is cancelled when another sheet is shown, or when the target is not before the last
    // record, which holds the appended block.
    if (prog().ActiveSheet != sheet || length < 2 || e.position >= length - 1) {
        cancelPendingEdit();
        return;
    }
    const int last = length - 1;
    // The appended block as it was drawn, with its own picture and caption offsets.
    const GrafoRecord moved = sheetRecord(sheet, last);
    ResetGrafoBuffer();
    if (e.mode == kEditorInsert) {
        // Emptying the last record gives openGap an empty slot at the end. The length already
        // counted the appended block, so it stays as it is.
        sheetRecord(sheet, last) = GrafoRecord{};
        openGap(sheet, e.position, moved);
    } else {
        const GrafoRecord &old = sheetRecord(sheet, e.position);
        if (old.is(Saltos, Etiqueta))
            removeLabelName(sheet, old.Text);
        // Example: with length 10 and position 4, the length becomes 9, record 9 is emptied and
        // record 4 takes the block.
        length -= 1;
        sheetRecord(sheet, length) = GrafoRecord{};
        s.SheetCursor[sheet] -= 1;
        sheetRecord(sheet, e.position) = moved;
    }
    setCellMark(e.cell, false);
    s.ProgramChanged = true;
    endEdit();
    RefreshPanelObjects();
    // The append may have scrolled the grid; the user goes on where the edit began.
    showView(sheet, e.offset);
}

void cancelPendingEdit()
{
    EditorState &s = ed();
    if (!s.Pending)
        return;
    // The mark is cleared before endEdit, which resets Pending and with it the cell to unmark.
    setCellMark(s.Pending->cell, false);
    endEdit();
    RefreshPanelObjects();
}

bool pendingEditMarks(int cell)
{
    const EditorState &s = ed();
    return s.Pending && s.Pending->cell == cell;
}

void mnuGrafoEliminar_Click()
{
    EditorState &s = ed();
    if (s.Pending || !validCell(s.SelectedCell))
        return;
    const int sheet = prog().ActiveSheet;
    const int i = selectedPosition();
    if (recordOrEmpty(sheet, i).Type == Vacio)
        return;
    ResetGrafoBuffer();
    if (deletesSubroutine(sheet, i)) {
        const common::MsgAnswer a = common::showMessage(
            QStringLiteral("Aviso"),
            QStringLiteral("Al Borrar el Inicio de la Subrutina Perdera Todo el Contenido de la Misma!\r\n"
                           "Desea Borrar la Subrutina?"),
            common::MsgIcon::Exclamation, common::MsgButtons::YesNoDefaultNo);
        // Sheet n shows subroutine n, so the sheet number is the subroutine to delete. The
        // dialog's default answer is No.
        if (a == common::MsgAnswer::Yes)
            deleteSubroutine(sheet);
    } else {
        deleteBlock(sheet, i);
    }
    RefreshPanelObjects();
    showEditorNormal();
}

void mnuGrafoInsert_Click() { beginPendingEdit(kEditorInsert); }

void mnuGrafoReemplazar_Click() { beginPendingEdit(kEditorReplace); }

void mnuGrafoInsEsp_Click()
{
    EditorState &s = ed();
    if (s.Pending || !validCell(s.SelectedCell))
        return;
    insertSpace(prog().ActiveSheet, selectedPosition());
}

} // namespace editor
