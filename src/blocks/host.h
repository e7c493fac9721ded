#pragma once
// What the palettes and block dialogs need of the workspace. The workspace installs
// its own; the default stands alone (no buttons, no marks, an empty preview).
#include <QImage>
#include <QRectF>
#include <QSizeF>

namespace blocks {

class BlocksHost {
public:
    virtual ~BlocksHost() = default;
    // MainAreaWidth and MainAreaHeight, in twips.
    virtual QSizeF mainAreaTw() const { return {}; }
    // Tool button k within the workspace window, in twips.
    virtual QRectF toolButtonTw(int k) const { (void)k; return {}; }
    // Shows picture `index` of palette k's list (palette(k).imageList) on tool button k.
    virtual void showToolPicture(int k, int index) { (void)k; (void)index; }
    // Removes the mark that "Modificar" put on a grid cell.
    virtual void clearCellMark(int cell) { (void)cell; }
    // Renders GrafoBuffer for a preview (RenderGrafo(False)): sets its caption offsets
    // and ToolState and gives the picture; a null image when it cannot be drawn.
    virtual QImage renderPreview() { return {}; }
};

BlocksHost &host();
// Installs another host; nullptr puts the default back. Returns the previous one.
BlocksHost *setHost(BlocksHost *h);

} // namespace blocks
