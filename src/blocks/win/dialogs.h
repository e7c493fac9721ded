#pragma once
// Opening the block dialogs: from a palette cell (new mode) or from "Modificar".
#include "blocks/kinds.h"

#include <QPointF>
#include <QString>

class QMdiArea;

namespace blocks {

class BlockDialog;

// Whether the dialog of that kind is built in this version.
bool dialogBuilt(DialogKind kind);

// Creates the dialog of `kind` (nullptr when it is not built), unloaded.
BlockDialog *createDialog(DialogKind kind);

// From a palette cell: NewMode and the presets are set. Loads the dialog, places it by
// the workspace's size (MainAreaWidth / 6, (MainAreaHeight - its height) / 2), gives it
// `caption` unless that is null, and shows it. nullptr when the dialog is not built.
BlockDialog *openNewDialog(DialogKind kind, QMdiArea *area, const QString &caption = {});

// From "Modificar": NewMode is false, GrafoBuffer holds the record, QuickHelpPhrase is set
// and the cell is marked. Loads the dialog and shows it at `atTw` (modifyDialogPlacement).
// nullptr when the dialog is not built; the caller then removes the mark.
BlockDialog *openModifyDialog(DialogKind kind, QMdiArea *area, QPointF atTw);

// Closes every palette and block dialog of the area as its Cancel does.
void cancelBlockWindows(QMdiArea *area);

} // namespace blocks
