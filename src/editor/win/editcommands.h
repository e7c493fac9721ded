#pragma once
// Commands of the block menu on the block in the selected grid cell.
#include "blocks/kinds.h"

#include <QPointF>

#include <functional>

namespace editor {

class formMain;

// The block windows as the edit commands open them. They belong to blocks/win, which
// the editor's windows do not include: src/app hands them over.
struct BlockWindows {
    // From a palette cell: NewMode and the presets set. False when it is not built.
    std::function<bool(blocks::DialogKind)> openNew;
    // From "Modificar", at a place in the frame's client area, in twips.
    std::function<bool(blocks::DialogKind, QPointF atTw)> openModify;
};

// "Modificar": the selected block's dialog opens on a copy of it, below or above its
// marked cell; the dialog's OK stores it in place, its Cancel leaves it. A block kind
// without a dialog here opens nothing and keeps no mark.
void mnuGrafoModificar_Click(formMain &workspace, const BlockWindows &windows);

} // namespace editor
