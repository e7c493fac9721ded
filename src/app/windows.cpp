#include "app/windows.h"

#include "blocks/win/dialogs.h"
#include "editor/win/formabout.h"
#include "editor/win/formmain.h"
#include "editor/win/formmenuquickhelp.h"
#include "editor/win/formscreenglobalcfg.h"
#include "editor/gridedit.h"
#include "brick/win/formconnecting.h"
#include "brick/win/formfactory.h"
#include "brick/win/formscreencontrol.h"
#include "brick/win/formscreenmonitor.h"
#include "toolchain/win/formeditsource.h"
#include "toolchain/win/formscreencompi.h"

namespace app {

// Builds the frame's window table: the build, connect and source-check callbacks plus a map from
// command to opener. Each lambda captures the frame or its MDI area, so the window opens inside
// that area when the command fires.
editor::FrameWindows frameWindows(editor::MDIForm1 &frame)
{
    using editor::Command;
    // Captured as a raw pointer by the lambdas, so the frame must outlive the returned table.
    editor::MDIForm1 *f = &frame;
    QMdiArea *area = frame.mdiArea();
    editor::FrameWindows w;
    w.build = [area](int16_t request) { return toolchain::formScreenCompi::Build(area, request); };
    w.connect = [area] { brick::FullComConnect(area); };
    w.sourceMayGo = [area] { return toolchain::formEditSource::sourceMayGo(area); };
    // GrafoModify is the only entry that also passes block windows; they are built fresh from the
    // same area each time the command runs.
    w.open = {
        {Command::About, [f] { editor::formAbout::showAbout(f); }},
        {Command::Console, [area] { brick::formScreenControl::open(area); }},
        {Command::Monitor, [area] { brick::formScreenMonitor::open(area); }},
        {Command::EditSource, [area] { toolchain::formEditSource::showEditor(area); }},
        {Command::Tester, [area] { brick::formFactory::showFactory(area); }},
        {Command::GrafoDelete, [] { editor::mnuGrafoEliminar_Click(); }},
        {Command::GrafoModify, [f, area] { editor::mnuGrafoModificar_Click(*f->formMain(), blockWindows(area)); }},
        {Command::GrafoReplace, [] { editor::mnuGrafoReemplazar_Click(); }},
        {Command::GrafoInsert, [] { editor::mnuGrafoInsert_Click(); }},
        {Command::GrafoInsertSpace, [] { editor::mnuGrafoInsEsp_Click(); }},
        {Command::Settings, [f] { editor::formScreenGlobalCfg::showSettings(f); }},
        {Command::QuickHelp, [f] { editor::formMenuQuickHelp::showQuickHelp(f); }},
    };
    return w;
}

// Two callbacks, one for new and one for modify, each reporting whether a dialog actually opened.
// The open functions return nullptr for kinds that have no dialog class.
editor::BlockWindows blockWindows(QMdiArea *area)
{
    return {
        [area](blocks::DialogKind kind) { return blocks::openNewDialog(kind, area) != nullptr; },
        [area](blocks::DialogKind kind, QPointF atTw) { return blocks::openModifyDialog(kind, area, atTw) != nullptr; },
    };
}

} // namespace app
