/*
 * Opens block dialogs by kind. createDialog makes one for the single kind that has a class,
 * MotoresBasico. openLoaded attaches it to the MDI area and loads it. The new path then places it
 * from the main area's size; the modify path places it at a given spot.
 */
#include "dialogs.h"

#include "blockdialog.h"
#include "formmotoresbasico.h"
#include "host.h"
#include "palettes.h"

#include <QMdiArea>

namespace blocks {

bool dialogBuilt(DialogKind kind)
{
    switch (kind) {
    // Kept in step with createDialog below, which builds the same single kind.
    case DialogKind::MotoresBasico: return true;
    default: return false;
    }
}

BlockDialog *createDialog(DialogKind kind)
{
    switch (kind) {
    case DialogKind::MotoresBasico: return new formMotoresBasico;
    default: return nullptr;
    }
}

namespace {

BlockDialog *openLoaded(DialogKind kind, QMdiArea *area)
{
    BlockDialog *d = createDialog(kind);
    if (!d)
        return nullptr;
    d->attach(area);
    d->load();
    return d;
}

} // namespace

BlockDialog *openNewDialog(DialogKind kind, QMdiArea *area, const QString &caption)
{
    BlockDialog *d = openLoaded(kind, area);
    if (!d)
        return nullptr;
    const QSizeF main = host().mainAreaTw();
    const QPointF at = newDialogPlacement(main.width(), main.height(), d->heightTw());
    // A null caption keeps the dialog's own title; an empty but non-null one sets an empty title.
    if (!caption.isNull())
        d->setWindowTitle(caption);
    d->showAt(at);
    return d;
}

BlockDialog *openModifyDialog(DialogKind kind, QMdiArea *area, QPointF atTw)
{
    BlockDialog *d = openLoaded(kind, area);
    if (d)
        d->showAt(atTw);
    return d;
}

} // namespace blocks
