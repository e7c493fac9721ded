/*
 * Opens the edit dialog for the block in the selected grid cell. mnuGrafoModificar_Click turns the
 * cell into a record through the sheet's scroll offset and refuses separators, subroutine ends
 * outside sheet 0, and the first record of sheet 0. It then copies the record into GrafoBuffer.
 * Recorded paths and melodies instead ask whether to record anew and open the recorder; every
 * other kind opens its modify dialog, placed from the cell's rectangle. The cell mark is cleared
 * whenever no modify dialog ends up open.
 */
#include "editor/win/editcommands.h"

#include "editor/win/formmain.h"
#include "editor/grid.h"
#include "editor/win/mdiform1.h"
#include "editor/model.h"

#include "blocks/kinds.h"
#include "blocks/palettes.h"
#include "common/services.h"
#include "common/units.h"

namespace editor {

using namespace program;

namespace {

// Recorded paths and melodies are recorded anew, never edited: the user is asked first.
bool askToRecordAnew(blocks::ModifyQuestion q)
{
    const QString text =
        q == blocks::ModifyQuestion::Path
            ? QStringLiteral("El Recorrido contenido en este objeto no es editable, si desea\n\r"
                             "crear un nuevo recorrido para este Objeto Presione Aceptar")
            : QStringLiteral("La Melodia contenida en este objeto no es editable, si desea\n\r"
                             "crear una nueva Melodia para este Objeto Presione Aceptar");
    // Only Ok counts as consent; Cancel gives false and nothing opens.
    return common::showMessage(QStringLiteral("Aviso"), text, common::MsgIcon::Information,
                               common::MsgButtons::OkCancel) == common::MsgAnswer::Ok;
}

} // namespace

void mnuGrafoModificar_Click(formMain &w, const BlockWindows &windows)
{
    EditorState &s = ed();
    const int sheet = prog().ActiveSheet;
    const int cell = s.SelectedCell;
    // A waiting insert or replace owns the buffer and the mark.
    if (s.Pending || cell < 0 || cell >= kGridCells)
        return;
    // The record index is the cell plus the sheet's scroll offset: offset 14 and cell 3 give
    // record 17.
    const int i = s.ScrollOffset[sheet] + cell;
    const GrafoRecord &r = recordOrEmpty(sheet, i);
    if (sheet != 0 && r.is(Saltos, FinSubrutina))
        return;
    // On sheet 0, position 0 is never edited, and a program of one record or fewer offers nothing
    // to modify.
    if (r.Type == Separador || (sheet == 0 && (prog().ProgLength <= 1 || i <= 0)))
        return;

    s.PendingRefresh = false;
    // With NewMode off, the dialog's OK replaces the record at its place instead of adding a new
    // one.
    s.NewMode = false;
    if (!r.is(Saltos, InicioPrograma))
        w.markCell(cell);
    const QRectF c = w.cellTw(cell);
    // The dialog goes below or above the cell, decided from the frame width in twips, the cell's
    // top and height, and the cell index.
    const QPointF at = blocks::modifyDialogPlacement(common::pxToTwips(w.frame()->frameGeometry().width()), c.top(),
                                                     c.height(), cell);
    // The dialog edits this copy; the sheet's record stays as it was until OK stores the buffer.
    s.GrafoBuffer = r;

    const blocks::ModifyTarget t = blocks::modifyDialogFor(s.GrafoBuffer);
    if (t.question != blocks::ModifyQuestion::None) {
        // The recorder opens as from its palette cell, and stores in place of the block.
        if (askToRecordAnew(t.question))
            windows.openNew(t.dialog);
        // The mark goes whether or not the recorder opened, since the modify dialog never shows.
        w.clearCellMark(cell);
        return;
    }
    if (!t.phrase.isNull())
        blocks::QuickHelpPhrase() = t.phrase;
    // A dialog that is not built gives false, and the mark is taken back.
    if (!windows.openModify(t.dialog, at))
        w.clearCellMark(cell);
}

} // namespace editor
