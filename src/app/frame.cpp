/*
 * Builds the main frame and wires each subsystem's seam to it: the workspace view, the grid and
 * panel callbacks, the block host and palettes, the link display, the busy indicator, the main
 * window, the application file list and the build seams. A destroyed handler undoes them when the
 * workspace widget goes, and Form_Load runs only after everything is installed.
 */
#include "app/frame.h"

#include "app/applicationfiles.h"
#include "app/libraryloader.h"
#include "app/linkport.h"
#include "app/windows.h"

#include "blocks/host.h"
#include "blocks/win/dialogs.h"
#include "blocks/win/formsaltoinicioprog.h"
#include "blocks/win/paletteform.h"
#include "common/brickbusy.h"
#include "common/win/widgetservices.h"
#include "common/win/windowkeys.h"
#include "editor/model.h"
#include "editor/win/formmain.h"
#include "brick/factory.h"
#include "brick/link.h"
#include "program/panels.h"
#include "toolchain/win/formeditsource.h"
#include "toolchain/win/formscreencompi.h"

#include <QMdiArea>

namespace app {

void installProcessSeams()
{
    common::installWidgetServices();
    common::watchHeldKeys();
    installLibraryLoader();
}

std::unique_ptr<editor::MDIForm1> createFrame()
{
    auto frame = std::make_unique<editor::MDIForm1>();
    editor::formMain *w = frame->formMain();
    QMdiArea *area = frame->mdiArea();

    editor::EditorState &s = editor::ed();
    s.View = w;
    // The lambdas hold raw pointers to w, area and f. They stay valid while the frame lives, and
    // the destroyed handler clears the callbacks that use w.
    s.Grid.changed = [w](int what) { w->showGrid(what); };
    program::setPanelView([w](int panel) { w->showPanel(panel); });
    blocks::setHost(w);
    QObject::connect(w, &editor::formMain::paletteRequested, w, [area](int k) { blocks::openPalette(k, area); });
    QObject::connect(w, &editor::formMain::startDialogRequested, w, [area] { blocks::openStartDialog(area); });
    s.closeBlockWindows = [area] { blocks::cancelBlockWindows(area); };
    brick::setLinkDisplay(frame.get());
    editor::MDIForm1 *f = frame.get();
    common::setBrickBusyView([f](bool busy) { f->showBrickBusy(busy); });
    common::setMainWindow(f);
    brick::setApplicationFiles(applicationFiles);
    toolchain::buildSeams() = {nullptr, &linkPort(),
                               {[] { return editor::ed().Config.StoreScrFile; },
                                [] { return editor::ed().ProgramTitle; }},
                               toolchain::formEditSource::giveWayToGeneration};
    frame->setWindows(frameWindows(*frame));

    const editor::WorkspaceView *view = w;
    // The pointer is only compared, never used. If another view has already taken its place,
    // nothing is reset.
    QObject::connect(w, &QObject::destroyed, [view] {
        editor::EditorState &e = editor::ed();
        if (e.View != view)
            return;
        e.View = &e.headless;
        e.Grid.changed = nullptr;
        e.closeBlockWindows = nullptr;
        program::setPanelView(nullptr);
        blocks::setHost(nullptr);
        brick::setLinkDisplay(nullptr);
        common::setBrickBusyView(nullptr);
        brick::setApplicationFiles(nullptr);
        toolchain::buildSeams() = {};
    });

    // Called last, so the load's work already sees every seam in place.
    frame->Form_Load();
    return frame;
}

} // namespace app
