#pragma once
// The block menu's commands that move blocks: delete a block or a whole subroutine,
// a separator before a block, and the insert and replace that wait for a block taken
// from a palette. New blocks only enter a sheet at its end, so a block is moved into
// place by opening a gap for it or closing the gap behind it. Every command keeps a
// sheet's length equal to SheetScrollMax x 7 + SheetCursor, marks the program changed
// once it changed it and leaves status panel 6 at "Editor: Normal".
#include "program/grafo.h"

#include <QString>

#include <cstdint>

namespace editor {

// The last index of a sheet: 600 on the main sheet, 128 on a subroutine sheet.
int lastIndex(int sheet);

// Records `pos` and after move up by one and `r` takes `pos`; the first empty record
// after them is consumed. False, with nothing moved, when no empty record is left up
// to the sheet's last index.
bool openGap(int sheet, int pos, const program::GrafoRecord &r);
// Record `pos` leaves the sheet; the blocks after it move down by one and the last
// position they left is emptied.
void closeGap(int sheet, int pos);
// The first label of the sheet's table (entries 1 on) named exactly `name` leaves it;
// the later entries move down. Jumps that name it are left as they are.
void removeLabelName(int sheet, const QString &name);

// Eliminar of record `pos` when it is not a subroutine's start: the block leaves the
// sheet (a label its name in the table too). The main start block stays. True when a
// block went.
bool deleteBlock(int sheet, int pos);
// Eliminar of record `pos` deletes the whole subroutine: its start block, or a sheet
// holding nothing else.
bool deletesSubroutine(int sheet, int pos);
// Subroutine n goes with its sheet; the later subroutines move down one number with
// their blocks, names, tabs, labels and views, and the main program is shown.
void deleteSubroutine(int n);
// Insertar Espacio: a separator before record `pos`, the view left where it was. A
// full sheet refuses it with a message. True when the separator was put.
bool insertSpace(int sheet, int pos);

// Insertar (kEditorInsert) or Reemplazar (kEditorReplace) on the selected cell: the
// cell is marked, panel 7 offers the cancel, and the edit waits for a block appended
// from a palette. False when it does not wait: a separator or a start block, a full
// sheet (shown), or another edit already waiting.
bool beginPendingEdit(int16_t mode);
// The workspace became active again: a block appended meanwhile is drawn, and a
// waiting edit takes it.
void activateWorkspace();
// The workspace drew a block appended while the edit waited: it moves to the chosen
// record of the sheet the edit was started on, and the view is the one it was then.
void completePendingEdit();
// Panel 7, New and Open: a waiting edit ends and nothing moves.
void cancelPendingEdit();
// The waiting edit marks this cell.
bool pendingEditMarks(int cell);

// The commands on the block in the selected cell. None acts while an insert or
// replace waits.
void mnuGrafoEliminar_Click();
void mnuGrafoInsert_Click();
void mnuGrafoReemplazar_Click();
void mnuGrafoInsEsp_Click();

} // namespace editor
