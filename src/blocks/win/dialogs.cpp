/*
 * Maps each DialogKind to a factory and opens the dialogs it creates. factoryFor is the single
 * switch behind both dialogBuilt and createDialog, so a kind reports built exactly when a dialog
 * can be created for it. openLoaded creates a dialog, attaches it to the MDI area and loads it.
 * openNewDialog then places it from the host's main area size and an optional caption, while
 * openModifyDialog shows it at a given point. cancelBlockWindows walks the area's subwindows,
 * cancelling block dialogs and closing palettes.
 */
#include "blocks/win/dialogs.h"

#include "blocks/win/blockdialog.h"
#include "blocks/win/calculationdialogs.h"
#include "blocks/win/decisiondialogs.h"
#include "blocks/win/formmotoresbasico.h"
#include "blocks/win/formmotortour.h"
#include "blocks/win/paletteform.h"
#include "blocks/win/inputdialogs.h"
#include "blocks/win/lightdialogs.h"
#include "blocks/win/structuredialogs.h"
#include "blocks/win/formsalidamensaje.h"
#include "blocks/win/formsalidasonido.h"
#include "blocks/win/formsalidasonidotour.h"
#include "blocks/win/waitdialogs.h"
#include "blocks/host.h"
#include "blocks/inputs.h"
#include "blocks/palettes.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace blocks {

using namespace program;

namespace {

using Factory = BlockDialog *(*)();

template <typename Dialog>
BlockDialog *make()
{
    return new Dialog;
}

// The arithmetic and logic dialogs are one window with two tables.
template <const CalculationTable &(*table)()>
BlockDialog *makeCalculation()
{
    return new CalculationDialog(table());
}

// The five inputs are one window with a row of the family table each.
template <DialogKind kind>
BlockDialog *makeInput()
{
    // Every input kind builds the same InputDialog class from its row of inputDialog.
    return new InputDialog(inputDialog(kind));
}

// The one list of built dialogs: what exists and what creates it cannot disagree.
Factory factoryFor(DialogKind kind)
{
    switch (kind) {
    case DialogKind::MotoresBasico: return make<formMotoresBasico>;
    case DialogKind::MotorTour: return make<formMotorTour>;
    case DialogKind::SalidaSonido: return make<formSalidaSonido>;
    case DialogKind::SalidaSonidoTour: return make<formSalidaSonidoTour>;
    case DialogKind::SalidaMensaje: return make<formSalidaMensaje>;
    case DialogKind::CalculoMatematico: return makeCalculation<calculoMatematico>;
    case DialogKind::CalculoLogico: return makeCalculation<calculoLogico>;
    case DialogKind::CalculoCarga: return make<formCalculoCarga>;
    case DialogKind::DecisionComparar: return make<formDecisionComparar>;
    case DialogKind::DecisionDirecta: return make<formDecisionDirecta>;
    case DialogKind::SaltosRepetir: return make<formSaltosRepetir>;
    case DialogKind::EsperaTiempo: return make<formEsperaTiempo>;
    case DialogKind::EsperaDirecta: return make<formEsperaDirecta>;
    case DialogKind::SaltoNuevaEtiq: return make<formSaltoNuevaEtiq>;
    case DialogKind::SaltoSaltar: return make<formSaltoSaltar>;
    case DialogKind::SaltoNuevaSub: return make<formSaltoNuevaSub>;
    case DialogKind::SaltoFinProg: return make<formSaltoFinProg>;
    case DialogKind::EntradaLuz: return makeInput<DialogKind::EntradaLuz>;
    case DialogKind::EntradaTacto: return makeInput<DialogKind::EntradaTacto>;
    case DialogKind::EntradaControl: return makeInput<DialogKind::EntradaControl>;
    case DialogKind::EntradaSonido: return makeInput<DialogKind::EntradaSonido>;
    case DialogKind::EntradaMensaje: return makeInput<DialogKind::EntradaMensaje>;
    case DialogKind::SalidaLuces: return make<formSalidaLuces>;
    case DialogKind::SalidaPantalla: return make<formSalidaPantalla>;
    // Kinds without a case fall here, and both dialogBuilt and createDialog then report nothing.
    default: return nullptr;
    }
}

} // namespace

bool dialogBuilt(DialogKind kind) { return factoryFor(kind) != nullptr; }

BlockDialog *createDialog(DialogKind kind)
{
    const Factory f = factoryFor(kind);
    // The factory is called only when found; an unbuilt kind gives nullptr, not a crash.
    return f ? f() : nullptr;
}

namespace {

BlockDialog *openLoaded(DialogKind kind, QMdiArea *area)
{
    BlockDialog *d = createDialog(kind);
    if (!d)
        return nullptr;
    // The dialog is attached to the area before load runs, and loaded before either caller shows
    // it.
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
    // The placement uses the dialog's own height, known only once it is created.
    const QPointF at = newDialogPlacement(main.width(), main.height(), d->heightTw());
    // isNull rather than isEmpty: the default {} is null and leaves the title from loading, while
    // an explicit empty string still replaces it.
    if (!caption.isNull())
        d->setWindowTitle(caption);
    d->showAt(at);
    return d;
}

BlockDialog *openModifyDialog(DialogKind kind, QMdiArea *area, QPointF atTw)
{
    BlockDialog *d = openLoaded(kind, area);
    // Without a dialog nothing is shown, and the nullptr reaches the caller.
    if (d)
        d->showAt(atTw);
    return d;
}

void cancelBlockWindows(QMdiArea *area)
{
    // qobject_cast gives nullptr on a type mismatch, so subwindows holding anything else are
    // passed over.
    for (QMdiSubWindow *sub : area->subWindowList()) {
        if (auto *d = qobject_cast<BlockDialog *>(sub->widget()))
            d->cancel();
        else if (auto *p = qobject_cast<BlockPalette *>(sub->widget()))
            p->closePalette();
    }
}

} // namespace blocks
