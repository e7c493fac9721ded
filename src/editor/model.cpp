/*
 * Holds the editor's process-wide state and the operations that change the program's sheets. These
 * append or store the block in GrafoBuffer, check which block may follow which, track the record a
 * modify dialog edits, and reset the whole program. Blocks reach a sheet through CommitGrafo,
 * which blanks unused payloads and then either appends through AppendGrafo or writes over the
 * modify target. The grid is reached only through EditorState::View, and ToolState is set to
 * kToolStateAdjusting around scroll changes so the scroll handler ignores them. beginModify,
 * modifyTarget, modifiedCell and endModify share EditorState::Modifying, matched by serial.
 */
#include "editor/model.h"

#include "common/processstate.h"

#include "program/panels.h"

#include "editor/descriptions.h"
#include "editor/grid.h"
#include "editor/renderer.h"

#include "common/numbers.h"
#include "common/services.h"

#include <cstdlib>

namespace editor {

using namespace program;

// A single EditorState for the process, reached through common::processState.
EditorState &ed() { return common::processState<EditorState>(); }

void resetEditorState() { common::resetState<EditorState>(); }

void ResetGrafoBuffer() { resetRecord(ed().GrafoBuffer); }

namespace {

// A block is appended after the sheet's last one, so the view goes to the sheet's
// end first: the new block then lands in the cell after the last, whatever part of
// the sheet was shown and whatever deletions left of the cursor.
void showSheetEnd(int sheet, int length)
{
    EditorState &s = ed();
    WorkspaceView &v = *s.View;
    // bottomView gives the cursor and the scroll maximum for a sheet of that length scrolled to
    // its end.
    const SheetView end = bottomView(length);
    s.SheetCursor[sheet] = end.cursor;
    s.SheetScrollMax[sheet] = end.scrollMax;
    // ScrollOffset counts records while the scroll bar counts rows, so the row maximum times
    // kGridColumns is the offset of the last shown row; for example, scrollMax 3 gives offset 21.
    const bool moved = s.ScrollOffset[sheet] != end.scrollMax * kGridColumns;
    // ToolState is saved and set to the adjusting value so that setScrollValue, which may run the
    // change handler, is not taken as the user scrolling; it is restored afterwards.
    if (moved || v.scrollMax() != end.scrollMax || v.scrollValue() != end.scrollMax) {
        const int16_t toolState = s.ToolState;
        s.ToolState = kToolStateAdjusting;
        v.setScrollMax(end.scrollMax);
        v.setScrollValue(end.scrollMax);
        s.ToolState = toolState;
    }
    s.ScrollOffset[sheet] = int16_t(end.scrollMax * kGridColumns);
    // The grid is redrawn only when the offset changed. The buffer is saved and put back because
    // the redraw passes shown records through it.
    if (moved) {
        // The redraw passes every shown record through the buffer.
        const GrafoRecord block = s.GrafoBuffer;
        v.redrawGrid();
        s.GrafoBuffer = block;
    }
}

} // namespace

bool refuseFullSheet(int sheet)
{
    // Sheet 0 is the main program; the message names its own limit.
    if (sheetLength(sheet) < sheetCapacity(sheet))
        return false;
    common::showMessage(QStringLiteral("Error: Limitacion de Sistema"),
                        sheet == 0 ? QStringLiteral("El Programa Principal ya tiene el Maximo de 600 Objetos!")
                                   : QStringLiteral("La Subrutina ya tiene el Maximo de 128 Objetos!"),
                        common::MsgIcon::Exclamation);
    return true;
}

bool AppendGrafo()
{
    EditorState &s = ed();
    // Outside append mode nothing is stored.
    if (!s.NewMode)
        return false;
    const int sheet = prog().ActiveSheet;
    int16_t &length = sheetLength(sheet);
    // Either refusal leaves the sheet and its length untouched.
    if (refuseFullSheet(sheet) || refuseUndrawable())
        return false;
    WorkspaceView &v = *s.View;
    // Only in normal mode does the view jump to the sheet's end first; in insert or replace mode
    // the view stays where it is.
    if (s.EditorMode == 0)
        showSheetEnd(sheet, length);
    // Index `length` is the slot after the last block, and the reference then raises the sheet's
    // own length.
    sheetRecord(sheet, length) = s.GrafoBuffer;
    length += 1;

    s.SheetCursor[sheet] += 1;
    // When the cursor passes the last cell, the sheet scrolls by one row: the offset grows by 7,
    // the cursor goes back by 7, the grid pictures move up, and the scroll bar gets one row
    // longer.
    if (s.SheetCursor[sheet] > kGridCells) {
        s.ScrollOffset[sheet] += kGridColumns;
        s.SheetCursor[sheet] -= kGridColumns;
        v.scrollGridRow();
        s.ToolState = kToolStateAdjusting;
        v.setScrollMax(v.scrollMax() + 1);
        if (s.EditorMode == 0)
            v.setScrollValue(v.scrollMax());
        s.SheetScrollMax[sheet] = static_cast<int16_t>(v.scrollMax());
    } else if (v.scrollMax() < 1000 && v.scrollValue() < v.scrollMax() && s.EditorMode == 0) {
        v.setScrollValue(v.scrollMax());
    }
    s.PendingRefresh = true;
    return true;
}

bool CheckGrafoContext(const GrafoRecord &previous)
{
    EditorState &s = ed();
    // When syntax checking is off for the program, or during a mid-edit, any block may follow any
    // other.
    if (prog().NoSintaxis != 0 || s.MidEditMode)
        return true;
    const QString title = QStringLiteral("Error: Uso Invalido de Estructura");
    const QString orphan = QStringLiteral("\r\nCodigo huerfano que nunca se puede acceder");
    // Nothing may follow a subroutine end, not even a label.
    if (previous.is(Saltos, FinSubrutina)) {
        common::showMessage(title,
                            QStringLiteral("No se pueden Agregar Comandos Despues del Fin de Subrutina"),
                            common::MsgIcon::Information);
        return false;
    }
    const bool jump = previous.is(Saltos, SaltarEtiqueta);
    const bool end = previous.is(Saltos, FinPrograma);
    // After a jump or a program end only a label is accepted, since any other block could never be
    // reached.
    if (jump || end) {
        if (s.GrafoBuffer.is(Saltos, Etiqueta))
            return true;
        const QString first =
            jump ? QStringLiteral("Despues de un Salto DEBE seguir con una etiqueta para no dejar")
                 : QStringLiteral("Despues de un Fin de Programa DEBE seguir con una etiqueta para no dejar");
        common::showMessage(title, first + orphan, common::MsgIcon::Information);
        return false;
    }
    return true;
}

bool usesPayload(const GrafoRecord &r)
{
    // The sound output keeps its payload only for the constant and sequence variants, and the
    // message output only for sent text.
    return r.is(Saltos, InicioPrograma) || r.is(Motores, MotorRecorrido) ||
           (r.is(Salidas, SalidaSonido) && (r.Variant == CargarPorConstante || r.Variant == EjecutarSecuencia)) ||
           (r.is(Salidas, SalidaMensaje) && r.Variant == EnviarTexto);
}

bool CommitGrafo()
{
    EditorState &s = ed();
    // The payload is blanked before either path, so a kind without a payload never carries bytes
    // left over from an earlier block.
    if (!usesPayload(s.GrafoBuffer))
        s.GrafoBuffer.Payload = blankPayload();
    s.ProgramChanged = true;
    s.CommitDone = true;
    const int sheet = prog().ActiveSheet;
    if (s.NewMode) {
        // An empty subroutine sheet compares with its record 1, an empty record.
        const int last = std::abs(sheetLength(sheet) - 1);
        if (!CheckGrafoContext(sheetRecord(sheet, last)))
            return false;
        BuildGrafoHelp(s.GrafoBuffer);
        return AppendGrafo();
    }
    BuildGrafoHelp(s.GrafoBuffer);
    // A modification that cannot be drawn clears the cell mark and ends the edit without storing
    // anything.
    if (refuseUndrawable()) {
        // The record stays as it was, drawn as it was.
        setCellMark(modifiedCell(), false);
        s.Modifying.reset();
        return false;
    }
    const ModifyEdit at = modifyTarget();
    const int i = at.position;
    bool stored = false;
    // A subroutine sheet accepts any index 0..kSubRecords-1. The main sheet accepts only
    // 1..kMainRecords-1, and only when it holds more than one block, so record 0 of the main sheet
    // is not written here.
    if (at.sheet != 0) {
        stored = i >= 0 && i < kSubRecords;
        if (stored)
            prog().SubGrafos[at.sheet][i] = s.GrafoBuffer;
    } else if (prog().ProgLength > 1 && i >= 1 && i < kMainRecords) {
        prog().ProgGrafos[i] = s.GrafoBuffer;
        stored = true;
    }
    // The view is asked to show the block even when nothing was stored, and the edit ends either
    // way.
    s.View->showModifiedBlock();
    s.Modifying.reset();
    return stored;
}

uint32_t beginModify()
{
    EditorState &s = ed();
    const int sheet = prog().ActiveSheet;
    const int cell = s.SelectedCell;
    // marked records whether the chosen cell had its border on; a cell out of range counts as
    // unmarked.
    const bool marked = cell >= 0 && cell < kGridCells && s.Grid.cells[cell].border;
    // The position is absolute within the sheet: offset 14 and cell 3 give record 17. The serial
    // rises by one for each dialog.
    s.Modifying = ModifyEdit{uint8_t(sheet), int16_t(s.ScrollOffset[sheet] + cell), ++s.ModifySerial, marked};
    return s.Modifying->serial;
}

ModifyEdit modifyTarget()
{
    const EditorState &s = ed();
    if (s.Modifying)
        return *s.Modifying;
    const int sheet = prog().ActiveSheet;
    // With no dialog open, the target comes from the current view and carries serial 0.
    return {uint8_t(sheet), int16_t(s.ScrollOffset[sheet] + s.SelectedCell), 0, false};
}

int modifiedCell()
{
    const EditorState &s = ed();
    if (!s.Modifying)
        return s.SelectedCell;
    const ModifyEdit &m = *s.Modifying;
    // Turns the stored position back into a cell of the current view: record 17 with offset 7 is
    // cell 10, and with offset 21 it would be -4, which gives -1.
    const int cell = m.position - s.ScrollOffset[m.sheet];
    return m.sheet == prog().ActiveSheet && cell >= 0 && cell < kGridCells ? cell : -1;
}

int endModify(uint32_t serial)
{
    EditorState &s = ed();
    // A later dialog's edit is its own.
    if (!s.Modifying || s.Modifying->serial != serial)
        return -1;
    // A cell is reported only when the dialog opened on a marked cell and that cell is still in
    // view.
    const int cell = s.Modifying->marked ? modifiedCell() : -1;
    s.Modifying.reset();
    return cell;
}

QString SanitizeName(QString &name)
{
    const int n = name.size();
    // Replaces each space, colon and comma in place with an underscore; the changed name is also
    // returned.
    for (int i = 0; i < n; ++i) {
        const QChar c = name[i];
        if (c == u' ' || c == u':' || c == u',')
            name[i] = u'_';
    }
    return name;
}

QString objectsPanelText()
{
    const ProgramState &p = prog();
    // TotalLength is only as current as the last RefreshPanelObjects.
    return QStringLiteral("Objetos: ") + common::spaced(sheetLength(p.ActiveSheet)) + QStringLiteral("/") +
           common::spaced(p.TotalLength);
}

void RefreshPanelObjects()
{
    ProgramState &p = prog();
    // Sheet 0 keeps its length in ProgLength, so the subroutine lengths are added from sheet 1 on.
    int total = p.ProgLength;
    for (int n = 1; n < kSheets; ++n)
        total += p.SubLength[n];
    p.TotalLength = static_cast<int16_t>(total);
    setObjectsPanel(objectsPanelText());
}

void clearSheetsAndNames(const GrafoRecord &emptied)
{
    EditorState &s = ed();
    // A copy, so the caller's record keeps its own payload.
    GrafoRecord empty = emptied;
    empty.Payload = blankPayload();
    for (GrafoRecord &r : prog().ProgGrafos)
        r = empty;
    for (int n = 1; n < kSheets; ++n) {
        for (GrafoRecord &r : prog().SubGrafos[n])
            r = empty;
        prog().SubLength[n] = 0;
    }
    for (int n = 0; n < kSheets; ++n) {
        for (NameEntry &e : prog().LabelNames[n])
            e = NameEntry{};
        prog().LabelCount[n] = 0;
    }
    // The main sheet's label table starts with one entry, Inicio.
    prog().LabelNames[0][0].Name = QStringLiteral("Inicio");
    prog().LabelCount[0] = 1;
    for (NameEntry &e : prog().SubroutineNames)
        e = NameEntry{};
    s.SheetCursor.fill(0);
    s.ScrollOffset.fill(0);
}

void programReplacing()
{
    EditorState &s = ed();
    // When no closer is installed, nothing is closed.
    if (s.closeBlockWindows)
        s.closeBlockWindows();
    s.Modifying.reset();
    ++prog().ProgramNumber;
}

void resetProgramModel()
{
    // The block windows are closed before any table is cleared.
    programReplacing();
    EditorState &s = ed();
    ResetGrafoBuffer();
    prog().Settings = ProgramSettings{};
    prog().AutoConnect = false;
    s.PendingRefresh = false;
    s.NewMode = true;
    s.ToolState = kToolStateAdjusting;
    s.View->setScrollValue(0);
    prog().ProgLength = 0;
    prog().SubroutineCount = 0;
    prog().ActiveSheet = 0;
    prog().TotalLength = 0;
    s.GridLocked = false;
    s.EditorMode = 0;
    s.imlstBuffer.clear();
    s.NextBufferImage = 1;
    s.imlstTemp.clear();
    // The buffer is blanked again, so clearSheetsAndNames copies a blank record into every slot.
    ResetGrafoBuffer();
    clearSheetsAndNames(s.GrafoBuffer);
    s.SheetScrollMax.fill(0);
    s.View->setScrollMax(0);

    // The start block is built in the buffer and appended while NewMode is true, EditorMode is 0
    // and the main length is 0, so it becomes the first record of the main sheet.
    GrafoRecord &start = s.GrafoBuffer;
    start.Type = Saltos;
    start.Subtype = InicioPrograma;
    start.Variant = InicioNormal;
    start.Arg1 = 0;
    start.Text = QStringLiteral("Inicio");
    // The settings are written into its payload when the program is saved.
    start.Payload = blankPayload();
    RenderGrafo(false);
    BuildGrafoHelp(start);
    AppendGrafo();

    // The appended start block does not count as a change, and ToolState leaves the adjusting
    // value.
    s.ProgramChanged = false;
    s.ProgramHasFile = false;
    s.programFileDigest.clear();
    s.MidEditMode = false;
    s.ToolState = 1;
}

} // namespace editor
