#pragma once
// Commands of the block menu on the block in the selected grid cell.
namespace editor {

class FormMain;

// "Modificar": the selected block's dialog opens on a copy of it, below or above its
// marked cell; the dialog's OK stores it in place, its Cancel leaves it. A block kind
// without a dialog here opens nothing and keeps no mark.
void mnuGrafoModificar_Click(FormMain &workspace);

} // namespace editor
